// rw_sfxgen: renders every sound description under the content root into its WAV file, and lists
// each sound's length, peak and RMS level. With --check it writes nothing and fails when a
// committed WAV differs from what its description renders to.

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <cmath>
#include <exception>
#include <iostream>

#include "sfxgen/sound_batch.h"

int main(int argc, char** argv) {
    CLI::App cli{"Renders the game's sounds from their JSON descriptions into WAV files.", "rw_sfxgen"};
    std::string content = "content";
    std::string out;
    bool check = false;
    cli.add_option("--content", content,
                   "The content root holding " + std::string(sfxgen::kDescriptionFolder))
        ->check(CLI::ExistingDirectory);
    cli.add_option("--out", out, "Write the WAVs under this folder instead of the content root");
    cli.add_flag("--check", check, "Write nothing; fail when a WAV under the content root is not current");
    CLI11_PARSE(cli, argc, argv);

    try {
        std::vector<sfxgen::RenderedSound> sounds = sfxgen::RenderContentSounds(content);
        for (const auto& s : sounds) {
            double peakDb = 20.0 * std::log10(std::max(s.levels.peak, 1e-9));
            double rmsDb = 20.0 * std::log10(std::max(s.levels.rms, 1e-9));
            std::cout << fmt::format(
                "{:<45} {:6.3f} s  peak {:5.3f} ({:5.1f} dB)  rms {:5.3f} ({:5.1f} dB)\n", s.output,
                s.levels.seconds, s.levels.peak, peakDb, s.levels.rms, rmsDb);
        }
        if (check) {
            std::vector<std::string> stale = sfxgen::StaleSounds(sounds, content);
            for (const auto& name : stale)
                std::cerr << name
                          << ": differs from what its description renders (run scripts/make_sounds.sh)\n";
            return stale.empty() ? 0 : 1;
        }
        sfxgen::WriteSounds(sounds, out.empty() ? content : out);
        std::cout << sounds.size() << " sounds written\n";
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 2;
    }
    return 0;
}
