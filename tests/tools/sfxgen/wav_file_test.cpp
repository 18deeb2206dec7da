/*
 * Sends samples through WAV bytes and back, then checks the measured levels and that cut-off input
 * throws.
 */
#include "sfxgen/wav_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace sfxgen {
namespace {

TEST(WavFile, WritesAndReadsSixteenBitMono) {
    std::vector<float> samples = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 2.0f, -3.0f};
    std::string bytes = EncodeWav(samples, 22050);
    // A 44-byte header, then two bytes a sample: 44 + 14 = 58.
    EXPECT_EQ(bytes.size(), 44u + 2 * samples.size());
    WavSound back = DecodeWav(bytes);
    EXPECT_EQ(back.sampleRate, 22050);
    ASSERT_EQ(back.samples.size(), samples.size());
    EXPECT_NEAR(back.samples[1], 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(back.samples[5], 1.0f) << "clipped";
    EXPECT_FLOAT_EQ(back.samples[6], -1.0f) << "clipped";

    SoundLevels levels = Measure(back);
    EXPECT_NEAR(levels.seconds, 7.0 / 22050.0, 1e-12);
    EXPECT_FLOAT_EQ(static_cast<float>(levels.peak), 1.0f);
    // Two samples square to 0.25; four sit at full scale, as 2 and -3 were clipped.
    EXPECT_NEAR(levels.rms, std::sqrt((0.25 * 2 + 1.0 * 4) / 7.0), 1e-4);

    EXPECT_THROW(DecodeWav("RIFF"), std::runtime_error);
    // Forty bytes end inside the header.
    EXPECT_THROW(DecodeWav(bytes.substr(0, 40)), std::runtime_error);
}

}  // namespace
}  // namespace sfxgen
