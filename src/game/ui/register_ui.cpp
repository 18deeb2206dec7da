#include "engine/core/component_registry.h"
#include "game/game_registry.h"
#include "game/ui/common_button.h"
#include "game/ui/fail_form.h"
#include "game/ui/game_form.h"
#include "game/ui/home_form.h"
#include "game/ui/success_form.h"

namespace ZorSpace {

void RegisterUiTypes() {
    auto& components = engine::ComponentRegistry::Instance();
    components.Register<HomeForm>("HomeForm");
    components.Register<GameForm>("GameForm");
    components.Register<SuccessForm>("SuccessForm");
    components.Register<FailForm>("FailForm");
    components.Register<CommonButton>("CommonButton", [](CommonButton& b, engine::FieldReader& f) {
        f.Reference("face", b.Face);
        b.PressDepth = f.Float("pressDepth", b.PressDepth);
        b.ClickSound = f.Int("clickSound", b.ClickSound);
    });
}

}  // namespace ZorSpace
