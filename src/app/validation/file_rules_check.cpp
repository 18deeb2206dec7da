#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/validation/content_checks.h"
#include "app/validation/log_collector.h"
#include "app/validation/validation_context.h"
#include "engine/core/component_registry.h"
#include "engine/core/content_root.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace app::validation {
namespace {

constexpr const char* kScenes = "Assets/GameMain/Scenes/";
constexpr const char* kMonsters = "Assets/GameMain/Prefabs/Monsters/";

bool Under(const std::string& path, const char* folder) {
    return path.rfind(folder, 0) == 0;
}

// The rules the physics of the game needs from one loaded file. Layers are not inherited, so each
// object is checked on its own.
class RuleCheck {
public:
    RuleCheck(const std::string& file, FaultReport& out)
        : file_(file), out_(out), scene_(Under(file, kScenes)), monster_(Under(file, kMonsters)) {}

    void Walk(const engine::GameObject& go, const std::string& parentPath) {
        std::string path = parentPath.empty() ? go.name() : parentPath + "/" + go.name();
        bool collider = false, trigger = false, body = false;
        std::string receiver;
        for (const auto& c : go.components()) {
            if (const auto* col = dynamic_cast<const engine::Collider*>(c.get())) {
                collider = true;
                trigger = trigger || col->isTrigger();
            }
            body = body || dynamic_cast<const engine::Rigidbody*>(c.get()) != nullptr;
            if (receiver.empty() && engine::ComponentRegistry::Instance().ReceivesTriggers(*c))
                receiver = engine::ComponentRegistry::Instance().NameOf(*c);
        }
        const std::string& layer = engine::Layers::LayerToName(go.layer());
        // The gun's ray sees "Default" and "Monster" and hits triggers: a level trigger on "Default"
        // would catch the shots meant for the monsters behind it.
        if (scene_ && trigger && go.layer() == engine::Layers::NameToLayer("Default"))
            Fault(path, "trigger collider on layer 'Default' stops the gun's ray (use layer 'Trigger')");
        if (monster_ && collider && layer != "Monster")
            Fault(path,
                  "collider on layer '" + layer + "' in a monster: the gun's ray needs layer 'Monster'");
        // Trigger contacts reach only a collider's own object and the object of its rigid body.
        if (!receiver.empty() && !collider && !body)
            Fault(path,
                  "'" + receiver +
                      "' reacts to triggers, but this object has no collider or rigid body to get them");
        for (const engine::Transform* child : go.transform().children())
            Walk(child->gameObject(), path);
    }

    int faults() const { return faults_; }

private:
    void Fault(const std::string& path, const std::string& message) {
        out_.Fault(file_, path, message);
        ++faults_;
    }

    const std::string& file_;
    FaultReport& out_;
    bool scene_;
    bool monster_;
    int faults_ = 0;
};

// Loads the file again, this time keeping its objects long enough to check the rules.
int CheckRules(engine::SceneLoader& loader, engine::World& world, const std::string& file, FaultReport& out) {
    const nlohmann::json& doc = loader.Document(file);
    bool sceneFile = doc.is_object() && doc.contains("roots");
    engine::Scene& scratch = world.CreateScene("(rules)");
    struct Unload {
        engine::World& world;
        engine::Scene& scene;
        ~Unload() {
            world.UnloadScene(scene);
            world.FlushDestroyed();
        }
    } unload{world, scratch};
    if (sceneFile)
        loader.LoadInto(file, scratch);
    else
        loader.Instantiate(file, world, nullptr, &scratch);
    RuleCheck check(file, out);
    for (const engine::GameObject* root : scratch.roots())
        check.Walk(*root, "");
    return check.faults();
}

}  // namespace

void CheckFiles(ValidationContext& context) {
    for (const char* folder : {"Assets/GameMain/Scenes", "Assets/GameMain/Prefabs", "Assets/GameMain/UI"}) {
        // Sorted, by the names the content uses, without following links to folders: a link loop
        // or a link out of the root is reported when its file is read.
        std::vector<std::string> paths;
        try {
            paths = context.content.List(folder, ".json");
        } catch (const engine::ContentError& e) {
            context.report.FaultText(folder, e.what());
            continue;
        }
        for (const std::string& rel : paths) {
            context.report.Checked(rel);
            LogCollector log;
            try {
                context.loader.Validate(rel, context.world);
                const nlohmann::json& doc = context.loader.Document(rel);
                if (Under(rel, kScenes) && !(doc.is_object() && doc.contains("roots"))) {
                    context.report.Fault(rel, "", "not a scene: a scene file is {\"roots\": [...]}");
                    continue;
                }
                CheckRules(context.loader, context.world, rel, context.report);
            } catch (const engine::ContentError& e) {
                context.report.FaultText(rel, e.what());
            }
            ReportLoadLog(context, rel, log.messages());
        }
    }
}

}  // namespace app::validation
