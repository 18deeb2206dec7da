#include <string>

#include "app/game_runtime.h"
#include "app/validation/content_checks.h"
#include "app/validation/scratch_copy.h"
#include "app/validation/validation_context.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/camera/camerafollow.h"
#include "game/camera/custom_view_port.h"
#include "game/data/content_names.h"
#include "game/flow/game.h"

namespace app::validation {

void CheckStartScene(ValidationContext& context) {
    namespace names = ZorSpace::ContentNames;
    const std::string scene = GameRuntime::kStartScene;
    if (!context.report.WasChecked(scene) || context.report.LoadFailed(scene)) {
        if (!context.report.WasChecked(scene))
            context.report.Fault(scene, "", "missing: the game starts in this scene");
        return;
    }
    ScratchCopy copy(context, scene);
    if (!copy.loaded())
        return;
    for (std::string_view name : {names::kGameEntry, names::kCameraRender})
        if (!context.world.Find(name))
            context.report.Fault(scene, name, "no active node of that name: the game looks it up");
    engine::GameObject* driver = context.world.Find(names::kGameDriver);
    if (!driver || !driver->GetComponent<ZorSpace::Game>())
        context.report.Fault(
            scene, names::kGameDriver,
            "no active node of that name with a Game: the game driver reads the start scene");
    // The game takes the object tagged "Splash", or else the one named so (with a warning).
    engine::GameObject* splash = context.world.FindWithTag(names::kSplash);
    if (!splash) {
        splash = context.world.Find(names::kSplash);
        if (splash)
            context.report.Fault(scene, NodePath(splash->transform()),
                                 "not tagged 'Splash': the game finds the loading overlay by its tag");
        else
            context.report.Fault(scene, names::kSplash,
                                 "no object tagged 'Splash' and none of that name: no loading overlay");
    }
    if (splash) {
        engine::Transform* label = splash->transform().FindDeep(names::kLoadingText);
        if (!label)
            context.report.Fault(scene,
                                 NodePath(splash->transform()) + "/" + std::string(names::kLoadingText),
                                 "no such node: the load progress is written in it");
        else if (!label->gameObject().GetComponent<engine::Text>())
            context.report.Fault(scene, NodePath(*label), "no Text: the load progress is written in it");
    }
    engine::GameObject* fade = context.world.Find(names::kFadeCanvas);
    if (!fade || fade->transform().childCount() == 0)
        context.report.Fault(scene, names::kFadeCanvas,
                             "no active node of that name with a child: the fade flash is its first child");
    engine::GameObject* desk = context.world.Find(names::kDeskView);
    if (!desk || !desk->GetComponent<ZorSpace::CustomViewPort>())
        context.report.Fault(
            scene, names::kDeskView,
            "no active node of that name with a CustomViewPort: the home form frames the desk by it");
    engine::GameObject* camera = context.world.FindWithTag(names::kMainCameraTag);
    if (!camera || !camera->GetComponentInParent<ZorSpace::Camerafollow>())
        context.report.Fault(
            scene, "", "no object tagged 'MainCamera' below a Camerafollow rig: the camera follows nothing");
}

}  // namespace app::validation
