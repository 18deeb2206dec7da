// The WAV files the content ships (made by rw_sfxgen) are files the mixer reads and plays.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/audio/audio.h"
#include "engine/core/content_root.h"
#include "support/test_files_and_logs.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(ContentSounds, EveryShippedWavPlaysOnTheDummyDevice) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Opened before the root and the audio, so warnings logged while either is set up are caught
    // by the check at the end.
    testing_support::LogCapture log;
    ContentRoot content(fs::path(RW_SOURCE_DIR) / "content");
    ContentRoot::SetCurrent(&content);
    {
        // The inner block destroys the audio before the current root is cleared and `content` goes
        // away.
        auto audio = Audio::Create();
        ASSERT_FALSE(audio->isNull());
        int files = 0;
        for (const auto& entry : fs::recursive_directory_iterator(content.Resolve("Assets"))) {
            if (!entry.is_regular_file() || entry.path().extension() != ".wav")
                continue;
            // Sounds are asked for by their path from the root, with forward slashes, not by the
            // path on disk.
            std::string asset = fs::relative(entry.path(), content.root()).generic_string();
            SCOPED_TRACE(asset);
            ++files;
            int looped = audio->PlaySound(asset, {1.0f, true, "Sound"});
            EXPECT_GT(looped, 0);
            EXPECT_TRUE(audio->IsPlaying(looped));
            audio->StopSound(looped);
            EXPECT_TRUE(audio->PlayMusic(asset));
            audio->StopMusic();
        }
        // Without a lower bound the test would pass when the walk finds no sounds at all.
        EXPECT_GE(files, 5);
        EXPECT_FALSE(log.Contains("warning")) << log.All();
    }
    ContentRoot::SetCurrent(nullptr);
}

}  // namespace
}  // namespace engine
