/*
 * Tells the engine's component registry which UI types exist, under which names, and how some of
 * them read their settings. A type with tunable fields comes with a function that copies named
 * fields into the new component's members; the others are registered by name alone. The field
 * names are keys of the content data, so renaming one here means renaming it there.
 */
#include "engine/core/component_registry.h"
#include "game/game_registry.h"
#include "game/ui/combo_component.h"
#include "game/ui/combo_item.h"
#include "game/ui/common_button.h"
#include "game/ui/fail_form.h"
#include "game/ui/game_form.h"
#include "game/ui/home_form.h"
#include "game/ui/hp_bar_component.h"
#include "game/ui/hp_bar_item.h"
#include "game/ui/level_bar_component.h"
#include "game/ui/level_bar_item.h"
#include "game/ui/success_form.h"
#include "game/ui/ui_pulse.h"
#include "game/ui/ui_slide_in.h"

namespace ZorSpace {

void RegisterUiTypes() {
    auto& components = engine::ComponentRegistry::Instance();
    components.Register<HomeForm>("HomeForm");
    components.Register<GameForm>("GameForm");
    components.Register<SuccessForm>("SuccessForm");
    components.Register<FailForm>("FailForm");
    // The member's present value is passed along as the fallback, so the defaults stay in the
    // class and are not repeated here.
    components.Register<CommonButton>("CommonButton", [](CommonButton& b, engine::FieldReader& f) {
        f.Reference("face", b.Face);
        b.PressDepth = f.Float("pressDepth", b.PressDepth);
        b.ClickSound = f.Int("clickSound", b.ClickSound);
    });
    components.Register<ComboItem>("ComboItem");
    components.Register<ComboComponent>("ComboComponent", [](ComboComponent& c, engine::FieldReader& f) {
        f.Reference("template", c.m_ComboItemTemplate);
        f.Reference("instanceRoot", c.m_ComboInstanceRoot);
        c.m_InstancePoolCapacity = f.Int("instancePoolCapacity", c.m_InstancePoolCapacity);
    });
    // The marker needs no field reader: it finds its images among its own children in Awake.
    components.Register<LevelBarItem>("LevelBarItem");
    components.Register<LevelBarComponent>(
        "LevelBarComponent", [](LevelBarComponent& c, engine::FieldReader& f) {
            f.Reference("template", c.m_LevelBarItemTemplate);
            f.Reference("instanceRoot", c.m_LevelBarInstanceRoot);
            // The class default of 16 is the fallback for the capacity. It has to be set before
            // the component's Start, which opens the pool with it.
            c.m_InstancePoolCapacity = f.Int("instancePoolCapacity", c.m_InstancePoolCapacity);
        });
    components.Register<UIPulse>("UIPulse", [](UIPulse& p, engine::FieldReader& f) {
        p.Amplitude = f.Float("amplitude", p.Amplitude);
        p.Period = f.Float("period", p.Period);
    });
    components.Register<UISlideIn>("UISlideIn", [](UISlideIn& s, engine::FieldReader& f) {
        s.Offset = f.Vector2("offset", s.Offset);
        s.Duration = f.Float("duration", s.Duration);
    });
    // The bar likewise finds its slider by child name, so there are no fields to read.
    components.Register<HPBarItem>("HPBarItem");
    components.Register<HPBarComponent>("HPBarComponent", [](HPBarComponent& c, engine::FieldReader& f) {
        f.Reference("template", c.m_HPBarItemTemplate);
        f.Reference("instanceRoot", c.m_HPBarInstanceRoot);
        c.m_InstancePoolCapacity = f.Int("instancePoolCapacity", c.m_InstancePoolCapacity);
    });
}

}  // namespace ZorSpace
