#pragma once
// Every sound description of a content folder rendered at once, so the tool, the script and the
// tests all make the same files from the same place.

#include <filesystem>
#include <string>
#include <vector>

#include "sfxgen/wav_file.h"

namespace sfxgen {

/// Where the descriptions live, relative to the content root.
inline constexpr const char* kDescriptionFolder = "Assets/GameMain/Sounds/src";

struct RenderedSound {
    /// The description, relative to the content root.
    std::string source;
    /// The WAV's path relative to the content root.
    std::string output;
    /// The WAV file's bytes.
    std::string wav;
    SoundLevels levels;
};

/// Renders one description file; `name` is how messages call it.
RenderedSound RenderDescriptionFile(const std::filesystem::path& file, const std::string& name);

/// Renders every .json description under the content root's description folder, in name order.
/// Throws engine::ContentError at the first fault, also when two descriptions name the same output.
std::vector<RenderedSound> RenderContentSounds(const std::filesystem::path& contentRoot);

/// Writes each sound's WAV under `outputRoot` at its output path, making folders as needed.
void WriteSounds(const std::vector<RenderedSound>& sounds, const std::filesystem::path& outputRoot);

/// The sounds whose file under `root` is missing or differs from what was rendered.
std::vector<std::string> StaleSounds(const std::vector<RenderedSound>& sounds,
                                     const std::filesystem::path& root);

}  // namespace sfxgen
