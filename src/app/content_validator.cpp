/*
 * Runs the content checks in a fixed order over one shared context, which ties together the
 * content, an engine's world, a scene loader and the fault report. Layer settings load first, and
 * a failure there ends the run before the checks and the summary. Otherwise the report's count of
 * faulty files decides the exit code.
 */
#include "app/content_validator.h"

#include <ostream>

#include "app/game_runtime.h"
#include "app/validation/content_checks.h"
#include "app/validation/fault_report.h"
#include "app/validation/validation_context.h"
#include "engine/anim/animator_system.h"
#include "engine/core/component_registry.h"
#include "engine/core/content_root.h"
#include "engine/core/engine.h"
#include "engine/core/scene_loader.h"
#include "engine/physics/layer_settings.h"
#include "libs/tween/tween_manager.h"

namespace app {

int ValidateContent(const engine::ContentRoot& content, std::ostream& summary, std::ostream& faults) {
    // The loader below is handed the component registry, so registration comes before it.
    RegisterAllComponents();
    try {
        engine::LayerSettings::Load(content);
    } catch (const engine::ContentError& e) {
        faults << e.what() << "\n";
        return 2;
    }
    engine::Engine engine;
    // The systems that components register with when their objects load, as in the game; without
    // them each kind warns that it does nothing.
    engine::InstallAnimators(engine);
    tween::Install(engine);
    engine::SceneLoader loader(content, engine::ComponentRegistry::Instance());
    validation::FaultReport report(faults);
    validation::ValidationContext context(content, engine.world(), loader, report);
    validation::CheckFiles(context);
    validation::LoadTables(context);
    validation::CheckConfig(context);
    validation::CheckReferences(context);
    validation::CheckStartScene(context);
    validation::CheckLevelScenes(context);
    validation::CheckPrefabs(context);
    validation::CheckFormNodes(context);
    validation::CheckDictionaries(context);
    summary << "content: " << report.files() << " files checked, " << report.faultyFiles()
            << " with faults\n";
    // One faulty file is enough for 2, the code a layer settings failure also gives.
    return report.faultyFiles() == 0 ? 0 : 2;
}

}  // namespace app
