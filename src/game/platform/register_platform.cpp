/*
 * Registers the platform bridges in the component registry, with readers for the fields that
 * content may set. RegisterPlatformComponents holds the same three registrations, so a field added
 * here must be added there too.
 */
#include "engine/core/component_registry.h"
#include "game/game_registry.h"
#include "game/platform/face_book_component.h"
#include "game/platform/native_component.h"
#include "game/platform/zor_game_analytics.h"

namespace ZorSpace {

// Content places the bridges and sets their fields: "NativeComponent" (NomalVibartePat),
// "FaceBookComponent" (UseFaceBookSDK) and "ZorGameAnalytics" (no fields).
void RegisterPlatformTypes() {
    auto& components = engine::ComponentRegistry::Instance();
    components.Register<NativeComponent>("NativeComponent", [](NativeComponent& c, engine::FieldReader& f) {
        // Passing the member's own value as the default keeps that default in one place, the class
        // declaration.
        c.NomalVibartePat = f.Int("NomalVibartePat", static_cast<int>(c.NomalVibartePat));
    });
    components.Register<FaceBookComponent>("FaceBookComponent",
                                           [](FaceBookComponent& c, engine::FieldReader& f) {
                                               c.UseFaceBookSDK = f.Bool("UseFaceBookSDK", c.UseFaceBookSDK);
                                           });
    components.Register<ZorGameAnalytics>("ZorGameAnalytics");
}

}  // namespace ZorSpace
