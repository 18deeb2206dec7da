/*
 * Plays sounds by data row id through SoundExtension and checks what the silent backend ends up
 * holding. Each test first starts the framework, either over a temp folder with small tables
 * written in place or over the shipped content. It then calls the static play functions, which
 * work on the framework bound to GameEntry, and steps a frame before looking at the backend. The
 * serial a play call returns is what StopSound and IsPlayingSound take later; 0 means nothing was
 * played.
 */
#include "game/entity/sound_extension.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/core/component_registry.h"
#include "engine/core/content_root.h"
#include "engine/core/engine.h"
#include "engine/core/scene_loader.h"
#include "framework/data_table_manager.h"
#include "framework/framework.h"
#include "framework/null_sound_backend.h"
#include "framework/sound_manager.h"
#include "game/data/dr_music.h"
#include "game/data/dr_sound.h"
#include "game/data/dr_ui_sound.h"
#include "game/game_entry.h"
#include "support/test_files_and_logs.h"

namespace ZorSpace {
namespace {

namespace fs = std::filesystem;
using testing_support::LogCapture;
using testing_support::TempDir;

/// A framework on the silent backend with the game's three sound groups, bound to GameEntry, over
/// a content root given by the test.
class SoundExtensionTest : public ::testing::Test {
protected:
    // The order matters: the loader is built from the content root, and the framework from both,
    // so each must exist before the next line uses it.
    void Start(const fs::path& contentRoot) {
        content = std::make_unique<engine::ContentRoot>(contentRoot);
        engine::ContentRoot::SetCurrent(content.get());
        loader = std::make_unique<engine::SceneLoader>(*content, engine::ComponentRegistry::Instance());
        // The save folder is under the temp folder even when the content root is the shipped one,
        // so a test run keeps its saves out of the source tree.
        fw = std::make_unique<framework::Framework>(
            framework::FrameworkContext{engine.world(), *content, *loader, dir.path() / "save", &backend});
        fw->HookInto(engine);
        // The number is how many agents the group gets; the first test reads the 8 back through
        // AgentCount.
        fw->sound().AddSoundGroup("Sound", 8);
        fw->sound().AddSoundGroup("UISound", 4);
        fw->sound().AddSoundGroup("Music", 1);
        GameEntry::Bind(*fw);
    }
    // Returns void because the ASSERT macros leave the function they stand in with a plain return.
    void StartWithTables() {
        // Four bytes per file are enough, since the tests compare asset names and playback
        // settings and not audio.
        for (const char* asset : {"Sounds/Hit.wav", "Sounds/Gun.wav", "Sounds/Click.wav", "Music/Rotor.wav"})
            dir.Write(std::string("content/") + asset, "RIFF");
        Start(dir.path() / "content");
        auto& tables = fw->dataTables();
        // Rows are tab-separated and begin with an empty column. For 1001 the tests read back the
        // asset, loop False, volume 0.5, spatial blend 0.25 and maximum distance 40 from the last
        // columns.
        ASSERT_TRUE(tables.ParseDataTable<DRSound>("Sound",
                                                   "\t1001\thit\tSounds/Hit.wav\t3\tFalse\t0.5\t0.25\t40\n"
                                                   "\t1002\tgun\tSounds/Gun.wav\t10\tTrue\t0.8\t0\t100\n",
                                                   "Sound.txt"));
        ASSERT_TRUE(tables.ParseDataTable<DRUISound>("UISound", "\t2001\tclick\tSounds/Click.wav\t2\t0.6\n",
                                                     "UISound.txt"));
        // A music row has no loop or volume column, so the loop flag that the music test sees does
        // not come from this table.
        ASSERT_TRUE(tables.ParseDataTable<DRMusic>("Music", "\t1003\trotor\tMusic/Rotor.wav\n", "Music.txt"));
    }
    // The static GameEntry pointers are cleared before the framework they refer to is destroyed,
    // and the current content root is unset while the root itself is still alive.
    ~SoundExtensionTest() override {
        GameEntry::Clear();
        fw.reset();
        engine::ContentRoot::SetCurrent(nullptr);
    }
    void Frame() { engine.Frame(1.0f / 60.0f); }
    /// What the backend plays of this asset, or null.
    const framework::NullSoundBackend::Playing* Played(const std::string& asset) const {
        // Takes the first match if an asset plays more than once. The pointer refers to the
        // backend's own entry, so look it up again after a stop instead of keeping it.
        for (auto& [handle, p] : backend.playing()) {
            if (p.asset == asset)
                return &p;
        }
        return nullptr;
    }

    // Members are destroyed from the bottom up: the loader, content root, backend and engine
    // outlive the framework that was built from them, and the temp folder goes last.
    TempDir dir;
    LogCapture log;
    engine::Engine engine;
    framework::NullSoundBackend backend;
    std::unique_ptr<engine::ContentRoot> content;
    std::unique_ptr<engine::SceneLoader> loader;
    std::unique_ptr<framework::Framework> fw;
};

TEST_F(SoundExtensionTest, PlaysARowWithItsGroupAndSettings) {
    StartWithTables();
    // Row 1001 has volume 0.5, so with the group at 0.5 the backend should get 0.5 * 0.5 = 0.25.
    fw->sound().SetGroupVolume("Sound", 0.5f);
    int hit = SoundExtension::PlaySound(1001, engine::Vec3(1, 2, 3));
    EXPECT_GT(hit, 0);
    Frame();
    const auto* p = Played("Sounds/Hit.wav");
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p->playback.volume, 0.25f) << "the row's volume times the Sound group's";
    EXPECT_FALSE(p->playback.loop);
    EXPECT_FLOAT_EQ(p->playback.spatialBlend, 0.25f);
    EXPECT_FLOAT_EQ(p->playback.maxDistance, 40.0f);
    EXPECT_TRUE(p->playback.hasPosition);
    EXPECT_FLOAT_EQ(p->playback.position.y, 2.0f);
    EXPECT_EQ(fw->sound().GetSoundGroup("Sound")->AgentCount(), 8);

    int click = SoundExtension::PlayUISound(2001);
    Frame();
    ASSERT_NE(Played("Sounds/Click.wav"), nullptr);
    EXPECT_FLOAT_EQ(Played("Sounds/Click.wav")->playback.volume, 0.6f) << "the UISound group is untouched";
    // Muting reaches a sound that is already playing, with no frame in between. The volume drops
    // from 0.6 to 0, but the sound is not stopped, so its serial still counts as playing below.
    fw->sound().SetGroupMute("UISound", true);
    EXPECT_FLOAT_EQ(Played("Sounds/Click.wav")->playback.volume, 0.0f);
    EXPECT_FLOAT_EQ(Played("Sounds/Hit.wav")->playback.volume, 0.25f) << "muting one group leaves the others";
    EXPECT_TRUE(SoundExtension::IsPlayingSound(click));
}

TEST_F(SoundExtensionTest, ALoopingRowPlaysUntilItsSerialIsStopped) {
    StartWithTables();
    int gun = SoundExtension::PlaySound(1002);
    // 120 frames of 1/60 s are two seconds, twice as long as the silent backend lets a sound play
    // that does not loop.
    for (int i = 0; i < 120; ++i)
        Frame();
    ASSERT_NE(Played("Sounds/Gun.wav"), nullptr);
    EXPECT_TRUE(Played("Sounds/Gun.wav")->playback.loop);
    EXPECT_TRUE(SoundExtension::IsPlayingSound(gun)) << "a loop outlasts the silent backend's second";
    // The stop takes effect at once, without a frame. The result tells whether the serial was
    // still playing, so the second call returns false.
    EXPECT_TRUE(SoundExtension::StopSound(gun));
    EXPECT_FALSE(SoundExtension::IsPlayingSound(gun));
    EXPECT_EQ(Played("Sounds/Gun.wav"), nullptr);
    EXPECT_FALSE(SoundExtension::StopSound(gun)) << "already stopped";
}

TEST_F(SoundExtensionTest, MusicReplacesTheLastAndStops) {
    StartWithTables();
    int first = SoundExtension::PlayMusic(1003);
    Frame();
    // The same row again still starts a new play with its own serial; the first serial ends and
    // only one entry is left in the backend.
    int second = SoundExtension::PlayMusic(1003);
    Frame();
    EXPECT_FALSE(SoundExtension::IsPlayingSound(first));
    EXPECT_TRUE(SoundExtension::IsPlayingSound(second));
    EXPECT_EQ(backend.playing().size(), 1u);
    EXPECT_TRUE(backend.playing().begin()->second.playback.loop);

    // No row has id 4040. The lookup must fail before the current music is stopped, or the next
    // check would find silence.
    EXPECT_EQ(SoundExtension::PlayMusic(4040), 0);
    EXPECT_TRUE(SoundExtension::IsPlayingSound(second)) << "a missing row leaves the music playing";
    SoundExtension::StopMusic();
    EXPECT_TRUE(backend.playing().empty());
}

TEST_F(SoundExtensionTest, AMissingRowWarnsAndPlaysNothing) {
    StartWithTables();
    // Three different ids, so that each warning in the log can be matched to the call that caused
    // it.
    EXPECT_EQ(SoundExtension::PlaySound(999), 0);
    EXPECT_EQ(SoundExtension::PlayUISound(998), 0);
    EXPECT_EQ(SoundExtension::PlayMusic(997), 0);
    Frame();
    EXPECT_TRUE(backend.playing().empty());
    EXPECT_TRUE(log.Contains("warning: Can not load sound '999' from data table.")) << log.All();
    EXPECT_TRUE(log.Contains("warning: Can not load UI sound '998' from data table.")) << log.All();
    EXPECT_TRUE(log.Contains("warning: Can not load music '997' from data table.")) << log.All();
    EXPECT_EQ(SoundExtension::PlaySound(999), 0);
    EXPECT_EQ(log.Count("warning: Can not load sound '999' from data table."), 1) << "one warning per row";

    // Row 1001 was valid until here and has not been warned about yet, so its warning is a new
    // one.
    fw->dataTables().DestroyDataTable<DRSound>();
    EXPECT_EQ(SoundExtension::PlaySound(1001), 0) << "no table is no row";
    EXPECT_TRUE(log.Contains("Can not load sound '1001'"));
}

TEST_F(SoundExtensionTest, TheShippedRowsPlayTheirGeneratedFiles) {
    const fs::path shipped = fs::path(RW_SOURCE_DIR) / "content";
    Start(shipped);
    auto& tables = fw->dataTables();
    ASSERT_TRUE(tables.LoadDataTable<DRSound>("Sound"));
    ASSERT_TRUE(tables.LoadDataTable<DRUISound>("UISound"));
    ASSERT_TRUE(tables.LoadDataTable<DRMusic>("Music"));
    std::vector<std::string> assets;
    for (const DRSound* r : tables.GetDataTable<DRSound>()->GetAllDataRows())
        assets.push_back(r->AssetName());
    for (const DRUISound* r : tables.GetDataTable<DRUISound>()->GetAllDataRows())
        assets.push_back(r->AssetName());
    for (const DRMusic* r : tables.GetDataTable<DRMusic>()->GetAllDataRows())
        assets.push_back(r->AssetName());
    for (const std::string& asset : assets) {
        std::string bytes = testing_support::ReadFile(shipped / asset);
        // A WAV file starts with the four characters RIFF.
        EXPECT_EQ(bytes.substr(0, 4), "RIFF") << asset << " is a WAV file";
        // Only the file's stem counts: an asset ending in Hit.wav needs Hit.json in this one
        // folder, for sounds and music alike.
        EXPECT_TRUE(
            fs::exists(shipped / "Assets/GameMain/Sounds/src" / (fs::path(asset).stem().string() + ".json")))
            << asset << " has a description to remake it from";
    }
    // These ids are fixed here, so renumbering a shipped row means changing this test too.
    EXPECT_GT(SoundExtension::PlaySound(1001), 0);
    EXPECT_GT(SoundExtension::PlaySound(1002), 0);
    EXPECT_GT(SoundExtension::PlayMusic(1003), 0);
    EXPECT_GT(SoundExtension::PlayUISound(2001), 0);
    EXPECT_GT(SoundExtension::PlayUISound(2002), 0);
    Frame();
    // Five plays give five entries, because one frame is too short for any of them to end.
    EXPECT_EQ(backend.playing().size(), 5u) << log.All();
    // The log has been captured since the fixture was built, so this covers loading the tables as
    // well as playing.
    EXPECT_FALSE(log.Contains("warning")) << log.All();
}

}  // namespace
}  // namespace ZorSpace
