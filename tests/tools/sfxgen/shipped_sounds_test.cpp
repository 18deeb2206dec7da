// The game's generated sounds: what the committed descriptions render to is what is committed,
// and each file has a sensible length and level.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/content_root.h"
#include "sfxgen/sound_batch.h"
#include "support/test_files_and_logs.h"

namespace sfxgen {
namespace {

namespace fs = std::filesystem;
// Points into the source tree, so the checks read the committed files themselves.
const fs::path kContent = fs::path(RW_SOURCE_DIR) / "content";

TEST(ShippedSounds, RegeneratedFilesAreByteIdenticalToTheCommittedOnes) {
    // Fresh files go to a temporary folder, so the committed ones are not overwritten.
    testing_support::TempDir out;
    std::vector<RenderedSound> sounds = RenderContentSounds(kContent);
    // Stops the test on a short list: an empty one would skip the loop below without a check and
    // leave no element 0 for the last line.
    ASSERT_GE(sounds.size(), 5u);
    WriteSounds(sounds, out.path());
    for (const RenderedSound& s : sounds) {
        SCOPED_TRACE(s.output);
        std::string fresh = testing_support::ReadFile(out.path() / s.output);
        std::string committed = testing_support::ReadFile(kContent / s.output);
        // ReadFile returns an empty string for a file it cannot open, so an empty result also
        // means a missing file.
        ASSERT_FALSE(committed.empty()) << "not committed: run scripts/make_sounds.sh";
        // Comparing inside EXPECT_TRUE keeps a failure from printing two whole binary files.
        EXPECT_TRUE(fresh == committed) << "stale: run scripts/make_sounds.sh";
    }
    EXPECT_TRUE(StaleSounds(sounds, kContent).empty());
    EXPECT_EQ(RenderContentSounds(kContent)[0].wav, sounds[0].wav) << "rendering is deterministic";
}

TEST(ShippedSounds, LengthsAndLevelsAreSensible) {
    for (const RenderedSound& s : RenderContentSounds(kContent)) {
        SCOPED_TRACE(s.output);
        EXPECT_GT(s.levels.seconds, 0.03);
        EXPECT_LE(s.levels.seconds, 3.0) << "short sounds keep the content small";
        EXPECT_GE(s.levels.peak, 0.5);
        EXPECT_LT(s.levels.peak, 1.0) << "no clipping";
        EXPECT_GT(s.levels.rms, 0.05) << "audible, not a lone click";
        // Wants peaks well above the average level: with a peak of 0.8 the rms must stay below
        // 0.4.
        EXPECT_LT(s.levels.rms, 0.5 * s.levels.peak);
    }
}

TEST(ShippedSounds, TheLoopsJoinSmoothly) {
    for (const char* loop : {"Assets/GameMain/Sounds/GunFire.wav", "Assets/GameMain/Music/Helicopter.wav"}) {
        SCOPED_TRACE(loop);
        WavSound sound = DecodeWav(testing_support::ReadFile(kContent / loop));
        const auto& s = sound.samples;
        // Also keeps the index below in range, since at least 100 steps exist.
        ASSERT_GT(s.size(), 100u);
        std::vector<float> steps;
        for (size_t i = 1; i < s.size(); ++i)
            steps.push_back(std::abs(s[i] - s[i - 1]));
        std::sort(steps.begin(), steps.end());
        // The 99th percentile of the jumps between neighbouring samples: of 1000 sorted steps, the
        // one at index 990. Going from the last sample back to the first may not jump further than
        // that.
        float usual = steps[steps.size() * 99 / 100];
        EXPECT_LE(std::abs(s.front() - s.back()), usual)
            << "the join is no larger a step than the sound's own";
    }
}

TEST(ShippedSounds, TwoDescriptionsCannotMakeOneFile) {
    testing_support::TempDir dir;
    const std::string one = R"({"output": "Assets/GameMain/Sounds/Same.wav",
        "layers": [{"oscillator": "noise", "length": 0.1}]})";
    dir.Write(std::string(kDescriptionFolder) + "/A.json", one);
    dir.Write(std::string(kDescriptionFolder) + "/B.json", one);
    // Lies in the same folder but is not JSON, so it has to be skipped for the expected message to
    // appear.
    dir.Write(std::string(kDescriptionFolder) + "/notes.txt", "not a description");
    try {
        RenderContentSounds(dir.path());
        FAIL() << "two descriptions made one file";
    } catch (const engine::ContentError& e) {
        // The fault names B.json, the second file by name, because A.json has already claimed the
        // output.
        EXPECT_NE(std::string(e.what()).find("Assets/GameMain/Sounds/src/B.json: /output: "
                                             "'Assets/GameMain/Sounds/Same.wav' is already made"),
                  std::string::npos)
            << e.what();
    }
    // Replaces the clashing B.json. A.json is valid alone, so the output path that climbs out of
    // the content folder is what has to throw.
    dir.Write(std::string(kDescriptionFolder) + "/B.json",
              R"({"output": "../Outside.wav", "layers": [{"oscillator": "noise", "length": 0.1}]})");
    EXPECT_THROW(RenderContentSounds(dir.path()), engine::ContentError) << "outputs stay in the content";
}

}  // namespace
}  // namespace sfxgen
