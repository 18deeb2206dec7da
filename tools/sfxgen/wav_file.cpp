/*
 * Turns float samples into the bytes of a WAV file and parses such bytes back. Put and Get handle
 * integers lowest byte first by shifting, so the host's byte order doesn't matter. DecodeWav walks
 * the chunks in file order, needs the format before the data and returns at the first data chunk;
 * Measure takes its result.
 */
#include "sfxgen/wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace sfxgen {
namespace {

void Put(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

std::uint32_t Get(const std::string& in, size_t at, int bytes) {
    if (at + bytes > in.size())
        throw std::runtime_error("the WAV file is cut short");
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
    return v;
}

}  // namespace

std::string EncodeWav(const std::vector<float>& samples, int sampleRate) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // Counts everything after the first eight bytes: 100 samples make 200 data bytes, so 236 here
    // and 244 in the file.
    Put(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    Put(out, 16, 4);
    Put(out, 1, 2);  // PCM
    Put(out, 1, 2);  // mono
    Put(out, static_cast<std::uint32_t>(sampleRate), 4);
    // Bytes per second, followed by bytes per sample and bits per sample.
    Put(out, static_cast<std::uint32_t>(sampleRate) * 2, 4);
    Put(out, 2, 2);
    Put(out, 16, 2);
    out += "data";
    Put(out, dataBytes, 4);
    for (float s : samples) {
        // Clamping first keeps the value within 16 bits; the ends become 32767 and -32767.
        long v = std::lround(std::clamp(static_cast<double>(s), -1.0, 1.0) * 32767.0);
        Put(out, static_cast<std::uint32_t>(static_cast<std::uint16_t>(static_cast<std::int16_t>(v))), 2);
    }
    return out;
}

WavSound DecodeWav(const std::string& in) {
    if (in.size() < 12 || in.compare(0, 4, "RIFF") != 0 || in.compare(8, 4, "WAVE") != 0)
        throw std::runtime_error("not a RIFF WAVE file");
    WavSound sound;
    bool format = false;
    size_t at = 12;
    // A tail too short for a chunk header ends the walk.
    while (at + 8 <= in.size()) {
        std::string id = in.substr(at, 4);
        std::uint32_t size = Get(in, at + 4, 4);
        size_t body = at + 8;
        // Checked before the body is used, so the sample loop below stays inside the string.
        if (body + size > in.size())
            throw std::runtime_error("the chunk '" + id + "' runs past the end of the file");
        if (id == "fmt ") {
            if (size < 16 || Get(in, body, 2) != 1 || Get(in, body + 2, 2) != 1 ||
                Get(in, body + 14, 2) != 16)
                throw std::runtime_error("not 16-bit mono PCM");
            sound.sampleRate = static_cast<int>(Get(in, body + 4, 4));
            format = true;
        } else if (id == "data") {
            if (!format)
                throw std::runtime_error("the data chunk comes before the format");
            sound.samples.reserve(size / 2);
            // An odd last byte is ignored, as it can't form a sample.
            for (size_t i = 0; i + 1 < size; i += 2) {
                auto v = static_cast<std::int16_t>(static_cast<std::uint16_t>(Get(in, body + i, 2)));
                // Same divisor as the encoder's factor, so full scale comes back as exactly 1.
                sound.samples.push_back(static_cast<float>(v / 32767.0));
            }
            return sound;
        }
        // Chunks are padded to an even length: a size of 5 moves on by 6. Unknown chunks are
        // skipped this way.
        at = body + size + (size & 1);
    }
    throw std::runtime_error("no data chunk");
}

SoundLevels Measure(const WavSound& sound) {
    SoundLevels levels;
    if (sound.sampleRate > 0)
        levels.seconds = static_cast<double>(sound.samples.size()) / sound.sampleRate;
    double sum = 0.0;
    for (float s : sound.samples) {
        levels.peak = std::max(levels.peak, static_cast<double>(std::abs(s)));
        sum += static_cast<double>(s) * s;
    }
    // With no samples the division would be 0 / 0, so rms keeps its default of 0.
    if (!sound.samples.empty())
        levels.rms = std::sqrt(sum / static_cast<double>(sound.samples.size()));
    return levels;
}

}  // namespace sfxgen
