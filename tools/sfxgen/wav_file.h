#pragma once
// 16-bit mono PCM WAV files: written from samples, read back for checks, and measured.

#include <string>
#include <vector>

namespace sfxgen {

struct WavSound {
    int sampleRate = 0;
    /// From -1 to 1.
    std::vector<float> samples;
};

struct SoundLevels {
    double seconds = 0.0;
    /// Largest sample size, 0 to 1.
    double peak = 0.0;
    double rms = 0.0;
};

/// The whole file's bytes; samples beyond -1 .. 1 are clipped.
std::string EncodeWav(const std::vector<float>& samples, int sampleRate);
/// Reads what EncodeWav writes (a RIFF file with a 16-bit mono PCM "fmt " chunk and a "data"
/// chunk); throws std::runtime_error for anything else.
WavSound DecodeWav(const std::string& bytes);
SoundLevels Measure(const WavSound& sound);

}  // namespace sfxgen
