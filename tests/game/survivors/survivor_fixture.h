/*
 * Sets up the whole stack in the fixture's constructor: it writes the content files, registers
 * component and game types, installs the engine systems, then creates the framework on top of them
 * and binds it for the game code. Tests advance time only by running whole frames, and show
 * entities through helpers that run enough frames for the entity to exist before returning it. The
 * destructor takes the framework down first and then clears the global pointers that refer to this
 * fixture's members.
 */
#pragma once
// A small world for the survivor tests: engine, physics, tweens and the framework over a content
// folder of its own (the game's layers and groups, a group prefab with three markers, a survivor with
// its trigger volume, a corpse, a helicopter and the effects), and a game driver in a running level.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/animator_system.h"
#include "engine/core/component_registry.h"
#include "engine/core/content_root.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world.h"
#include "engine/physics/layer_settings.h"
#include "engine/physics/physics_components.h"
#include "engine/physics/physics_world.h"
#include "framework/config_manager.h"
#include "framework/data_table_manager.h"
#include "framework/entity_manager.h"
#include "framework/framework.h"
#include "game/data/dr_entity.h"
#include "game/entity/entity_extension.h"
#include "game/entity/npc_root_entity_data.h"
#include "game/entity/plane_entity_data.h"
#include "game/flow/game.h"
#include "game/flow/normal_game.h"
#include "game/game_entry.h"
#include "game/game_registry.h"
#include "game/survivors/npc_entity.h"
#include "game/survivors/npc_root_entity.h"
#include "game/weapons/plane_entity.h"
#include "libs/spline/spline.h"
#include "libs/spline/spline_follower.h"
#include "libs/tween/tween_manager.h"
#include "support/test_files_and_logs.h"

namespace ZorSpace::testing_survivors {

using ::testing_support::LogCapture;
using ::testing_support::TempDir;

class SurvivorWorld : public ::testing::Test {
protected:
    // A binary fraction, so waits end on the frame their time is reached rather than one later.
    static constexpr float kDt = 1.0f / 64.0f;

    SurvivorWorld() : content(WriteContent(dir)), loader(content, engine::ComponentRegistry::Instance()) {
        engine::ContentRoot::SetCurrent(&content);
        engine::RegisterPhysicsComponents();
        engine::RegisterAnimComponents();
        spline::RegisterSplineComponents();
        RegisterGameTypes();
        // Layer names and physics come from the content folder set above, so the layers are loaded
        // before physics is installed and before any prefab names one.
        engine::LayerSettings::Load(content);
        engine::InstallPhysics(engine);
        engine::InstallAnimators(engine);
        tween::Install(engine);
        // The framework is handed the world, content and loader of this fixture, and its save path
        // lies in the test's own folder beside the content.
        fw = std::make_unique<framework::Framework>(
            framework::FrameworkContext{engine.world(), content, loader, dir.path() / "save"});
        EXPECT_TRUE(fw->LoadGroups());
        fw->HookInto(engine);
        GameEntry::Bind(*fw);
        // Maps the type ids used below to prefab files, for example 30000 to
        // Assets/T/NpcRoot.json. Showing an entity by id depends on these rows.
        EXPECT_TRUE(fw->dataTables().LoadDataTable<DREntity>("Entity"));
        // A fixed seed makes random choices, such as which fear clip a survivor plays, come out
        // the same on every run.
        engine::Random::Seed(7);
        game = Game::Instance();
        // A level in play: results are counted by the driver.
        game->CurrentGame = std::make_unique<NormalGame>();
        game->GameStart = true;
        Frames(1);
    }
    ~SurvivorWorld() override {
        // Members are destroyed after this body, so the framework shuts down while the world,
        // content and loader it was given still exist.
        fw->Shutdown();
        fw.reset();
        GameEntry::Clear();
        // The current root points at this fixture's content member, so it must be cleared before
        // that member is destroyed.
        engine::ContentRoot::SetCurrent(nullptr);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(kDt);
    }
    // Rounds to the nearest whole frame: 1.05 s is 67.2 frames, so 67 run, which is about 1.047 s.
    // A test waiting for a deadline needs a margin larger than half a frame.
    void Seconds(float s) { Frames(static_cast<int>(s / kDt + 0.5f)); }

    /// Shows the group (and with it its starting survivors) and waits until they stand.
    NpcRootEntity* ShowGroup(int survivors = 3) {
        // The starting count is parsed once per test. A test may show several groups, but a later
        // call with another count does not change it and fails the check below.
        if (!fw->config().HasConfig("Game.NPCStart")) {
            EXPECT_TRUE(fw->config().ParseConfig("Game.NPCStart = " + std::to_string(survivors), "test"));
        }
        EXPECT_EQ(fw->config().GetInt("Game.NPCStart"), survivors);
        auto data = std::make_shared<NpcRootEntityData>(30000);
        data->SetPosition({0.0f, 0.0f, 10.0f});
        EntityExtension::ShowNpcRoot(GameEntry::Entity, data);
        // The group has to be shown before its survivors can be, so several frames pass before the
        // caller looks at the crowd.
        Frames(3);
        auto* root = dynamic_cast<NpcRootEntity*>(fw->entities().GetEntity(data->Id()));
        // A fatal gtest assertion cannot be used in a function that returns a value, so a missing
        // group is reported here and the null pointer is still returned.
        EXPECT_NE(root, nullptr);
        return root;
    }
    PlaneEntity* ShowPlane() {
        auto data = std::make_shared<PlaneEntityData>(60001);
        data->SetPosition({0.0f, 3.0f, 20.0f});
        EntityExtension::ShowPlane(GameEntry::Entity, data);
        Frames(2);
        auto* plane = dynamic_cast<PlaneEntity*>(fw->entities().GetEntity(data->Id()));
        EXPECT_NE(plane, nullptr);
        // The driver has to know the helicopter before survivors are evacuated, because the
        // jumpers become children of its transform. Evacuation tests therefore call this helper
        // before NpcLive.
        game->SetPlanEntity(plane);
        return plane;
    }
    /// Entities of logic type T now shown.
    template <typename T>
    int CountShown() const {
        // The cast also matches classes derived from T, so asking for a base type counts its
        // subclasses too.
        int n = 0;
        for (framework::EntityLogic* e : fw->entities().GetAllLoadedEntities())
            n += dynamic_cast<T*>(e) != nullptr;
        return n;
    }
    // Counts by table id rather than by class. This tells apart entities that share a prefab, such
    // as the effects 80008 and 80013. Entities of another logic type or without data are skipped.
    int ShownOfType(int typeId) const {
        int n = 0;
        for (framework::EntityLogic* e : fw->entities().GetAllLoadedEntities()) {
            auto* entity = dynamic_cast<Entity*>(e);
            n += entity && entity->Data() && entity->Data()->TypeId() == typeId;
        }
        return n;
    }

    // Declaration order matters here: content is built from files written into dir, and loader
    // takes content. Destruction runs in reverse, so the folder outlives everything that reads
    // from it.
    TempDir dir;
    LogCapture log;
    engine::ContentRoot content;
    engine::Engine engine;
    engine::SceneLoader loader;
    std::unique_ptr<framework::Framework> fw;
    Game* game = nullptr;

private:
    // Runs inside the constructor's initializer list, before the members after content exist. That
    // is why it is static and gets the folder as an argument. The files are on disk before the
    // returned root is opened.
    static std::filesystem::path WriteContent(const TempDir& d) {
        // Layers and groups are copied from the game's own content, so layer names and the
        // collisions between them match the real game.
        const std::filesystem::path shipped = std::filesystem::path(RW_SOURCE_DIR) / "content";
        d.Write("content/Assets/GameMain/Configs/Layers.json",
                ::testing_support::ReadFile(shipped / "Assets/GameMain/Configs/Layers.json"));
        d.Write("content/Assets/GameMain/Configs/Groups.json",
                ::testing_support::ReadFile(shipped / "Assets/GameMain/Configs/Groups.json"));
        // Columns are separated by tabs. Heading rows begin with a hash sign, while data rows
        // begin with a tab, which leaves that first column empty.
        std::string table =
            "#\tEntity types\n#\tId\tNote\tAssetName\n#\tint\t\tstring\n"
            "\t30000\tgroup\tAssets/T/NpcRoot.json\n"
            "\t30001\tsurvivor\tAssets/T/Npc.json\n"
            "\t30002\tcorpse\tAssets/T/DeathNpc.json\n"
            "\t60001\thelicopter\tAssets/T/Plane.json\n";
        for (int effect : {80007, 80008, 80013})
            table += "\t" + std::to_string(effect) + "\teffect\tAssets/T/Effect.json\n";
        d.Write("content/Assets/GameMain/DataTables/Entity.txt", table);
        // Eight markers: the first three place the usual crowd of three, and a crowd of ten runs
        // past the last one. Positions are relative to the group, so NpcPos3 lands at (-1, 0, 9)
        // when the group is shown at (0, 0, 10).
        d.Write("content/Assets/T/NpcRoot.json", R"({"name": "NpcRoot", "layer": "NpcRoot",
            "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 1, 2]}],
            "children": [{"name": "NpcPos1", "position": [0, 0, 0]},
                         {"name": "NpcPos2", "position": [1, 0, 0]},
                         {"name": "NpcPos3", "position": [-1, 0, -1]},
                         {"name": "NpcPos4", "position": [2, 0, -1]},
                         {"name": "NpcPos5", "position": [-2, 0, -2]},
                         {"name": "NpcPos6", "position": [3, 0, -2]},
                         {"name": "NpcPos7", "position": [-3, 0, -3]},
                         {"name": "NpcPos8", "position": [4, 0, -3]}]})");
        std::string clips;
        // The clips hold a single scale key, so playing one never moves a survivor. Tests can
        // check positions and clip names independently.
        for (const char* clip : {"Ani_People_Dance", "Ani_PeopleRun", "Ani_PeopleRun1", "Ani_People_Jump",
                                 "Ani_People_fallflat", "Ani_People_runback", "Ani_PeopleIdle1"}) {
            d.Write(
                std::string("content/Assets/T/") + clip + ".json",
                std::string(R"({"name": ")") + clip +
                    R"(", "length": 1, "loop": true, "tracks": [{"node": "", "property": "scale", "keys": [[0, 1, 1, 1]]}]})");
            // The comma goes before every entry but the first, because JSON allows none after the
            // last.
            clips += std::string(clips.empty() ? "" : ", ") + "\"Assets/T/" + clip + ".json\"";
        }
        const std::string animator = R"({"type": "Animator", "defaultState": "", "clips": [)" + clips + "]}";
        for (const char* clip : {"Ani_Npc_Idle", "Ani_Npc_RookIdle", "Ani_Npc_Rap", "Ani_Npc_Rook"})
            d.Write(std::string("content/Assets/T/") + clip + ".json",
                    std::string(R"({"name": ")") + clip + R"(", "length": 1, "loop": true, "tracks": []})");
        // The capsule is centred at half its height, 0.36 of 0.72, so its foot is at the
        // survivor's origin. It is a trigger, so touching it reports contact without pushing
        // anything.
        d.Write("content/Assets/T/Npc.json", R"({"name": "Npc", "layer": "Npc",
            "components": [{"type": "CapsuleCollider", "isTrigger": true, "center": [0, 0.36, 0],
                            "radius": 0.17, "height": 0.72}, )" +
                                                 animator + "]}");
        d.Write("content/Assets/T/DeathNpc.json",
                R"({"name": "DeathNpc", "components": [)" + animator + "]}");
        d.Write("content/Assets/T/Plane.json", R"({"name": "Plane"})");
        d.Write("content/Assets/T/Effect.json", R"({"name": "Effect"})");
        return d.path() / "content";
    }
};

}  // namespace ZorSpace::testing_survivors
