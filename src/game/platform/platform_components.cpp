/*
 * Registers the platform components, giving two of them a reader that copies content fields into
 * the new component.
 */
#include "game/platform/platform_components.h"

#include "engine/core/component_registry.h"
#include "game/platform/face_book_component.h"
#include "game/platform/native_component.h"
#include "game/platform/zor_game_analytics.h"

namespace ZorSpace {

void RegisterPlatformComponents() {
    auto& registry = engine::ComponentRegistry::Instance();
    // The current value, 50 unless changed, is handed over as the default. It is cast because the
    // field is 64-bit, so a default must fit in an int.
    registry.Register<NativeComponent>("NativeComponent", [](NativeComponent& c, engine::FieldReader& f) {
        c.NomalVibartePat = f.Int("NomalVibartePat", static_cast<int>(c.NomalVibartePat));
    });
    registry.Register<FaceBookComponent>("FaceBookComponent",
                                         [](FaceBookComponent& c, engine::FieldReader& f) {
                                             c.UseFaceBookSDK = f.Bool("UseFaceBookSDK", c.UseFaceBookSDK);
                                         });
    registry.Register<ZorGameAnalytics>("ZorGameAnalytics");
}

}  // namespace ZorSpace
