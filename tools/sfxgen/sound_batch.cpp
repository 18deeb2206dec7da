/*
 * Takes descriptions from disk to finished WAV bytes in memory, and then either writes those bytes
 * out or compares them with existing files. Rendering is separate from both uses, so a fault in
 * one description throws before anything is written. Output paths stay relative throughout, which
 * lets the same results be written under one root and compared under another.
 */
#include "sfxgen/sound_batch.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/content_root.h"
#include "sfxgen/sound_description.h"
#include "sfxgen/synthesizer.h"

namespace sfxgen {
namespace fs = std::filesystem;

namespace {

// An unreadable file gives an empty string, which cannot equal a rendered WAV, so StaleSounds
// lists a missing file without a case of its own.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return {};
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

RenderedSound RenderDescriptionFile(const fs::path& file, const std::string& name) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw engine::ContentError(name + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    SoundDescription description = ReadSoundDescription(text.str(), name);
    RenderedSound sound;
    sound.source = name;
    sound.output = description.output;
    sound.wav = EncodeWav(Render(description), description.sampleRate);
    // Measured from the encoded bytes, so the levels include the clipping and rounding of the
    // 16-bit format.
    sound.levels = Measure(DecodeWav(sound.wav));
    return sound;
}

std::vector<RenderedSound> RenderContentSounds(const fs::path& contentRoot) {
    const engine::ContentRoot content(contentRoot);
    fs::path folder = content.Resolve(kDescriptionFolder);
    if (!fs::is_directory(folder))
        throw engine::ContentError(std::string(kDescriptionFolder) + ": no such folder under " +
                                   contentRoot.string());
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(entry.path());
    }
    // Directory order is unspecified; sorting fixes the order of the results and which fault is
    // met first.
    std::sort(files.begin(), files.end());
    std::vector<RenderedSound> sounds;
    std::set<std::string> outputs;
    for (const fs::path& file : files) {
        std::string name = std::string(kDescriptionFolder) + "/" + file.filename().string();
        RenderedSound sound = RenderDescriptionFile(file, name);
        try {
            // Called only for its exception, which is thrown again below with the description's
            // name in front.
            content.Resolve(sound.output);
        } catch (const engine::ContentError& e) {
            throw engine::ContentError(name + ": /output: " + e.what());
        }
        // insert reports false when the path is already in the set; without this, the later sound
        // would overwrite the earlier one.
        if (!outputs.insert(sound.output).second)
            throw engine::ContentError(name + ": /output: '" + sound.output +
                                       "' is already made by another description");
        sounds.push_back(std::move(sound));
    }
    return sounds;
}

void WriteSounds(const std::vector<RenderedSound>& sounds, const fs::path& outputRoot) {
    for (const RenderedSound& sound : sounds) {
        fs::path path = outputRoot / sound.output;
        fs::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(sound.wav.data(), static_cast<std::streamsize>(sound.wav.size()));
        // A failed open shows up here too, since writing to a failed stream leaves it failed.
        if (!out)
            throw std::runtime_error(path.string() + ": cannot be written");
    }
}

std::vector<std::string> StaleSounds(const std::vector<RenderedSound>& sounds, const fs::path& root) {
    std::vector<std::string> stale;
    for (const RenderedSound& sound : sounds) {
        if (ReadBytes(root / sound.output) != sound.wav)
            stale.push_back(sound.output);
    }
    return stale;
}

}  // namespace sfxgen
