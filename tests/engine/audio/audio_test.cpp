/*
 * Exercises sound and music playback through two backends: the one Audio::Create opens on SDL's
 * dummy driver, and NullAudio, which plays nothing but keeps the books. A fixture writes a real
 * tone and a file that is not a sound into a temporary content root and makes that root the
 * current one, so the tests can name sounds by their path within it. Tests of refused files run
 * the same checks on both backends through the Audio interface. A refused sound gives the handle
 * 0, an accepted one a handle that is not 0.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/audio/audio.h"
#include "engine/audio/null_audio.h"
#include "engine/core/content_root.h"
#include "support/test_files_and_logs.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

/// A content folder with a short tone as "Sounds/beep.wav" (16-bit mono PCM).
class AudioTest : public ::testing::Test {
protected:
    // The process id in the folder's name keeps test processes running at the same time apart. The
    // files are written before the root is made current, so a test body finds everything in place.
    void SetUp() override {
        dir = fs::temp_directory_path() / ("rw_audio_" + std::to_string(::getpid()));
        fs::create_directories(dir / "Sounds");
        WriteTone(dir / "Sounds/beep.wav", 0.5);
        std::ofstream(dir / "Sounds/broken.wav") << "not a sound";
        root = std::make_unique<ContentRoot>(dir);
        ContentRoot::SetCurrent(root.get());
    }
    // The current root is a plain pointer to the object that `root` owns, so it is cleared here,
    // before the fixture's members are destroyed.
    void TearDown() override {
        ContentRoot::SetCurrent(nullptr);
        fs::remove_all(dir);
    }
    // Writes a 44-byte header and then 16-bit samples of a sine wave. Half a second gives 22050 *
    // 0.5 = 11025 samples, so the data chunk is 22050 bytes and the RIFF size is 36 more, 22086,
    // as it leaves out its own first 8 bytes.
    static void WriteTone(const fs::path& path, double seconds) {
        const int rate = 22050;
        auto samples = static_cast<std::uint32_t>(rate * seconds);
        std::ofstream out(path, std::ios::binary);
        auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        out.write("RIFF", 4);
        u32(36 + samples * 2);
        out.write("WAVEfmt ", 8);
        u32(16);
        u16(1);
        u16(1);
        u32(rate);
        u32(rate * 2);
        u16(2);
        u16(16);
        out.write("data", 4);
        u32(samples * 2);
        for (std::uint32_t i = 0; i < samples; ++i)
            u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(i * 0.1))));
    }
    fs::path dir;
    std::unique_ptr<ContentRoot> root;
};

TEST_F(AudioTest, PlaysAndStopsOnTheDummyDevice) {
    // The last argument 0 leaves a driver already chosen in the environment as it is.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto audio = Audio::Create();
    ASSERT_FALSE(audio->isNull()) << "the dummy driver should open";
    int once = audio->PlaySound("Sounds/beep.wav", {0.8f, false, "Sound"});
    int looped = audio->PlaySound("Sounds/beep.wav", {1.0f, true, "UISound"});
    ASSERT_NE(once, 0);
    ASSERT_NE(looped, 0);
    EXPECT_NE(once, looped);
    EXPECT_TRUE(audio->IsPlaying(once));
    EXPECT_TRUE(audio->IsPlaying(looped));
    EXPECT_NEAR(audio->PlayingVolume(once), 0.8f, 0.01f);
    // Stopping one handle must leave the other alone, though both play the same file.
    audio->StopSound(once);
    EXPECT_FALSE(audio->IsPlaying(once));
    EXPECT_TRUE(audio->IsPlaying(looped));

    EXPECT_TRUE(audio->PlayMusic("Sounds/beep.wav"));
    EXPECT_TRUE(audio->musicPlaying());
    audio->StopMusic();
    EXPECT_FALSE(audio->musicPlaying());
    audio->StopAllSounds();
    EXPECT_FALSE(audio->IsPlaying(looped));
}

TEST_F(AudioTest, GroupMuteAndVolumeReachSoundsAlreadyPlaying) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto audio = Audio::Create();
    ASSERT_FALSE(audio->isNull());
    int s = audio->PlaySound("Sounds/beep.wav", {0.5f, true, "Sound"});
    int ui = audio->PlaySound("Sounds/beep.wav", {1.0f, true, "UISound"});
    audio->SetGroupVolume("Sound", 0.5f);
    // The sound's own volume times its group's: 0.5 * 0.5 = 0.25.
    EXPECT_NEAR(audio->PlayingVolume(s), 0.25f, 0.01f);
    EXPECT_NEAR(audio->PlayingVolume(ui), 1.0f, 0.01f);  // other groups keep theirs
    audio->SetGroupMuted("Sound", true);
    EXPECT_NEAR(audio->PlayingVolume(s), 0.0f, 0.01f);
    EXPECT_TRUE(audio->IsPlaying(s));  // muted, still running
    audio->SetGroupMuted("Sound", false);
    // Unmuting brings back 0.25 and not 0.5, so muting must leave the group's volume untouched.
    EXPECT_NEAR(audio->PlayingVolume(s), 0.25f, 0.01f);
    // A sound started in a muted group starts silent.
    audio->SetGroupMuted("UISound", true);
    int later = audio->PlaySound("Sounds/beep.wav", {1.0f, false, "UISound"});
    EXPECT_NEAR(audio->PlayingVolume(later), 0.0f, 0.01f);
    // A volume above 1 is held at 1.
    audio->SetGroupVolume("Music", 3.0f);
    EXPECT_FLOAT_EQ(audio->groupVolume("Music"), 1.0f);
}

TEST_F(AudioTest, MissingOrBrokenFilesPlayNothing) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto audio = Audio::Create();
    NullAudio silent;
    // The casts give both entries the type Audio*, which the braced list needs for its element
    // type to be deduced.
    for (Audio* a : {static_cast<Audio*>(audio.get()), static_cast<Audio*>(&silent)}) {
        SCOPED_TRACE(a->name());
        EXPECT_EQ(a->PlaySound("Sounds/missing.wav"), 0);
        EXPECT_EQ(a->PlaySound("../outside.wav"), 0);
        EXPECT_EQ(a->PlaySound("/etc/passwd"), 0);
        EXPECT_FALSE(a->PlayMusic("Sounds/missing.ogg"));
    }
    // Asked only of the opened device: this file exists inside the root, and only its contents
    // make it unplayable.
    EXPECT_EQ(audio->PlaySound("Sounds/broken.wav"), 0);
    EXPECT_EQ(audio->PlaySound("Sounds/broken.wav"), 0);  // reported once, still refused
}

// Each backend checks a sound when it is first asked for and remembers the answer: a missing one
// is reported once however often it is asked for, and still refused every time.
TEST_F(AudioTest, AMissingSoundIsReportedOnceAndRefusedEveryTime) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto audio = Audio::Create();
    NullAudio silent;
    for (Audio* a : {static_cast<Audio*>(audio.get()), static_cast<Audio*>(&silent)}) {
        SCOPED_TRACE(a->name());
        // Made afresh for each backend, so the count of 1 below is that backend's own.
        testing_support::LogCapture log;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(a->PlaySound("Sounds/missing.wav"), 0);
        EXPECT_EQ(log.Count("Sounds/missing.wav"), 1) << log.All();
    }
    EXPECT_NE(silent.PlaySound("Sounds/beep.wav"), 0);
    EXPECT_NE(silent.PlaySound("Sounds/beep.wav"), 0);
    // The three refused requests above are not counted; the two for the same existing file are.
    EXPECT_EQ(silent.soundsPlayed(), 2);
}

// Sound files are read only as regular files inside the root: a link out of it, a device, a pipe
// or a link loop is refused by name without being opened (a pipe would hang the read).
TEST_F(AudioTest, SpecialFilesAndLinksOutOfTheRootPlayNothing) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Lies beside the fixture's folder, not in it, so TearDown does not remove it and the test
    // does so at its end.
    const fs::path outside =
        fs::temp_directory_path() / ("rw_audio_outside_" + std::to_string(::getpid()) + ".wav");
    WriteTone(outside, 0.1);
    fs::create_symlink(outside, dir / "Sounds/out.wav");
    fs::create_symlink("/dev/zero", dir / "Sounds/zero.wav");
    ASSERT_EQ(::mkfifo((dir / "Sounds/pipe.wav").c_str(), 0644), 0);
    // A link may be made before its target exists, which lets the two point at each other.
    fs::create_symlink(dir / "Sounds/loop2.wav", dir / "Sounds/loop1.wav");
    fs::create_symlink(dir / "Sounds/loop1.wav", dir / "Sounds/loop2.wav");
    fs::create_symlink(dir / "Sounds/beep.wav", dir / "Sounds/inside.wav");
    auto audio = Audio::Create();
    NullAudio silent;
    for (Audio* a : {static_cast<Audio*>(audio.get()), static_cast<Audio*>(&silent)}) {
        SCOPED_TRACE(a->name());
        for (const char* bad : {"Sounds/out.wav", "Sounds/zero.wav", "Sounds/pipe.wav", "Sounds/loop1.wav"}) {
            SCOPED_TRACE(bad);
            EXPECT_EQ(a->PlaySound(bad), 0);
            EXPECT_FALSE(a->PlayMusic(bad));
        }
        EXPECT_NE(a->PlaySound("Sounds/inside.wav"), 0) << "a link that stays inside the root is fine";
    }
    fs::remove(outside);
}

TEST_F(AudioTest, FallsBackToSilenceWhenNoDeviceOpens) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    // Copied into a string because a later setenv may invalidate the pointer getenv returned.
    std::string saved = before ? before : "";
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    // The environment is put back straight after this call and before the checks, so a failed
    // check cannot leave the bad driver set for other tests.
    auto audio = Audio::Create();
    if (before)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    ASSERT_TRUE(audio->isNull());
    EXPECT_STREQ(audio->name(), "null");
    // The bookkeeping still works, so settings survive a silent run.
    audio->SetGroupMuted("Music", true);
    audio->SetGroupVolume("Sound", 0.3f);
    EXPECT_TRUE(audio->groupMuted("Music"));
    EXPECT_FLOAT_EQ(audio->EffectiveVolume("Music", 1.0f), 0.0f);
    // 0.5 * 0.3 = 0.15, while the muted group above gives 0 whatever volume is asked for.
    EXPECT_FLOAT_EQ(audio->EffectiveVolume("Sound", 0.5f), 0.15f);
    EXPECT_NE(audio->PlaySound("Sounds/beep.wav"), 0);
    // The request was accepted and counted, yet nothing is reported as playing.
    EXPECT_FALSE(audio->IsPlaying(1));
    EXPECT_EQ(static_cast<NullAudio*>(audio.get())->soundsPlayed(), 1);
}

}  // namespace
}  // namespace engine
