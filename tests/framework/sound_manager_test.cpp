/*
 * Checks SoundManager against a backend that keeps a list of what it was told to play, so volume,
 * loop flag and position can be read back. PlaySound and PlayMusic return an id at once, the sound
 * counts as loading, and a later Frame() starts it on the backend. Stop, mute and volume calls
 * must reach the playing entries without another frame. The fixture's groups set the limits the
 * tests rely on: two sounds at a time in "Sound" and one in "Music".
 */
#include "framework/sound_manager.h"

#include <gtest/gtest.h>

#include "fixture.h"
#include "framework/null_sound_backend.h"

namespace framework {
namespace {

class SoundManagerTest : public testing_support::FrameworkTest {
protected:
    SoundManagerTest() {
        WriteContent("Sounds/hit.wav", "RIFF");
        WriteContent("Sounds/shot.wav", "RIFF");
        WriteContent("Music/theme.ogg", "OggS");
        fw = std::make_unique<Framework>(
            FrameworkContext{engine.world(), content, loader, dir.path() / "save", &backend});
        fw->HookInto(engine);
        // The last argument keeps a playing sound from being replaced by a new one of the same
        // priority; the test of busy agents depends on it.
        sound().AddSoundGroup("Sound", 2, true);
        sound().AddSoundGroup("Music", 1);
        Frame();
    }
    // The framework is held by the base class, whose members outlive those of this class. Without
    // the reset it would be destroyed after the backend.
    ~SoundManagerTest() override { fw.reset(); }  // before the backend it plays on
    SoundManager& sound() { return fw->sound(); }
    std::vector<std::string> Playing() const {
        std::vector<std::string> out;
        for (auto& [h, p] : backend.playing())
            out.push_back(p.asset);
        return out;
    }
    NullSoundBackend backend;
};

TEST_F(SoundManagerTest, PlaysOnALaterFrameWithItsParameters) {
    PlaySoundParams params;
    params.volumeInSoundGroup = 0.5f;
    params.spatialBlend = 1.0f;
    params.maxDistance = 30.0f;
    params.worldPosition = engine::Vec3(1, 2, 3);
    int id = sound().PlaySound("Sounds/hit.wav", "Sound", 10, params);
    EXPECT_GT(id, 0);
    // Still loading in the frame of the call, so the backend must have nothing yet.
    EXPECT_TRUE(sound().IsLoadingSound(id));
    EXPECT_TRUE(backend.playing().empty());
    Frame();
    ASSERT_EQ(backend.playing().size(), 1u);
    const auto& p = backend.playing().begin()->second;
    EXPECT_EQ(p.asset, "Sounds/hit.wav");
    EXPECT_FLOAT_EQ(p.playback.volume, 0.5f);
    EXPECT_FLOAT_EQ(p.playback.spatialBlend, 1.0f);
    EXPECT_FLOAT_EQ(p.playback.maxDistance, 30.0f);
    EXPECT_TRUE(p.playback.hasPosition);
    EXPECT_FLOAT_EQ(p.playback.position.z, 3.0f);
    EXPECT_TRUE(sound().IsPlayingSound(id));

    sound().SetGroupMute("Sound", true);
    // Muting sets the volume of the playing entry to 0 at once; the entry itself stays.
    EXPECT_FLOAT_EQ(backend.playing().begin()->second.playback.volume, 0.0f);
    // An unknown group gives 0, which is why a real id has to be greater than 0.
    EXPECT_EQ(sound().PlaySound("Sounds/hit.wav", "Nowhere", 0), 0);
}

TEST_F(SoundManagerTest, StopsLoadingAndPlayingSounds) {
    sound().PlaySound("Sounds/hit.wav", "Sound", 0);
    Frame();
    // One sound plays and one is loading, so each stop call can be seen to touch only its own
    // kind.
    int loading = sound().PlaySound("Sounds/shot.wav", "Sound", 0);
    sound().StopAllLoadingSounds();
    EXPECT_FALSE(sound().IsLoadingSound(loading));
    Frame();
    EXPECT_EQ(Playing(), std::vector<std::string>{"Sounds/hit.wav"});
    sound().StopAllLoadedSounds();
    EXPECT_TRUE(backend.playing().empty());
}

// Two sounds of priority 1 and 5 fill the group. A third of priority 1 only equals the lowest and
// is refused; one of priority 9 beats it and takes the place of the 1, not of the 5.
TEST_F(SoundManagerTest, BusyAgentsGiveWayToHigherPriorities) {
    int low = sound().PlaySound("Sounds/hit.wav", "Sound", 1);
    int mid = sound().PlaySound("Sounds/hit.wav", "Sound", 5);
    Frame();
    int same = sound().PlaySound("Sounds/shot.wav", "Sound", 1);
    Frame();
    EXPECT_FALSE(sound().IsPlayingSound(same)) << "this group avoids being replaced by the same priority";
    int high = sound().PlaySound("Sounds/shot.wav", "Sound", 9);
    Frame();
    EXPECT_TRUE(sound().IsPlayingSound(high));
    EXPECT_FALSE(sound().IsPlayingSound(low)) << "the lowest priority gave way";
    EXPECT_TRUE(sound().IsPlayingSound(mid));
}

TEST_F(SoundManagerTest, MusicLoopsAndReplacesTheLastOne) {
    int first = sound().PlayMusic("Music/theme.ogg");
    Frame();
    EXPECT_TRUE(sound().IsPlayingSound(first));
    EXPECT_TRUE(backend.playing().begin()->second.playback.loop);
    int second = sound().PlayMusic("Music/theme.ogg", 0.4f);
    // The old music stops during the call, before the new one has loaded, so there is a short gap
    // and never two at once.
    EXPECT_FALSE(sound().IsPlayingSound(first));
    Frame();
    EXPECT_TRUE(sound().IsPlayingSound(second));
    EXPECT_EQ(backend.playing().size(), 1u);
    sound().StopMusic();
    EXPECT_TRUE(backend.playing().empty());
    EXPECT_EQ(sound().MusicSerialId(), 0);
}

TEST_F(SoundManagerTest, GroupVolumeScalesItsSoundsAndMuteKeepsIt) {
    sound().AddSoundGroup("UISound", 2);
    PlaySoundParams half;
    half.volumeInSoundGroup = 0.5f;
    int shot = sound().PlaySound("Sounds/shot.wav", "Sound", 0, half);
    int click = sound().PlaySound("Sounds/hit.wav", "UISound", 0, half);
    // A sound's level is its own volume times the group's: 0.5 * 0.6 = 0.3 once it starts.
    sound().SetGroupVolume("Sound", 0.6f);  // before the sound starts: it starts at the new level
    Frame();
    auto volumeOf = [&](const std::string& asset) {
        for (auto& [h, p] : backend.playing()) {
            if (p.asset == asset)
                return p.playback.volume;
        }
        // Below any real volume, so a sound that is not playing can not be mistaken for a muted
        // one at 0.
        return -1.0f;
    };
    ASSERT_TRUE(sound().IsPlayingSound(shot));
    ASSERT_TRUE(sound().IsPlayingSound(click));
    EXPECT_FLOAT_EQ(volumeOf("Sounds/shot.wav"), 0.3f);
    EXPECT_FLOAT_EQ(volumeOf("Sounds/hit.wav"), 0.5f);

    sound().SetGroupVolume("Sound", 0.5f);
    EXPECT_FLOAT_EQ(volumeOf("Sounds/shot.wav"), 0.25f) << "a playing sound follows its group";
    sound().SetGroupMute("Sound", true);
    EXPECT_FLOAT_EQ(volumeOf("Sounds/shot.wav"), 0.0f);
    EXPECT_FLOAT_EQ(volumeOf("Sounds/hit.wav"), 0.5f) << "other groups are not muted";
    EXPECT_TRUE(sound().IsPlayingSound(shot)) << "a muted sound goes on, silently";
    // The volume set while muted is remembered: nothing is heard now, and unmuting gives 0.5 * 0.8
    // = 0.4.
    sound().SetGroupVolume("Sound", 0.8f);
    EXPECT_FLOAT_EQ(volumeOf("Sounds/shot.wav"), 0.0f) << "a volume change does not unmute";
    sound().SetGroupMute("Sound", false);
    EXPECT_FLOAT_EQ(volumeOf("Sounds/shot.wav"), 0.4f) << "unmuting gives back the group's volume";
    // A volume above the range is cut to 1.
    sound().SetGroupVolume("Sound", 3.0f);
    EXPECT_FLOAT_EQ(sound().GetSoundGroup("Sound")->Volume(), 1.0f);
}

}  // namespace
}  // namespace framework
