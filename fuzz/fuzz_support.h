#pragma once
// Shared by the fuzz targets: quiet logs, a scratch folder of their own, and a game set up the way
// the content validator sets it up, to load fuzzed scene, prefab and form files beside the real
// content.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class ContentRoot;
class Engine;
class SceneLoader;
}  // namespace engine

namespace fuzz {

/// Silences the engine and framework logs: a fuzz run would spend its time printing faults.
void QuietLogs();

/// An empty folder for this process under /dev/shm (or the temporary folder), named after `what`.
std::filesystem::path ScratchDir(std::string_view what);

void WriteFile(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size);

/// The game's text content (every file but images, sounds and fonts) copied under a scratch
/// folder, all components registered, the layers loaded and an engine made. Check writes the input
/// to `asset` and validates it as the content validator does, three times (later builds replay what
/// earlier ones read, and must end as the first); a ContentError is an expected outcome, anything
/// else escapes to the fuzzer.
class ContentFuzzer {
public:
    explicit ContentFuzzer(std::string asset);
    ~ContentFuzzer();

    void Check(const std::uint8_t* data, std::size_t size);

private:
    std::string asset_;
    std::filesystem::path root_;
    std::unique_ptr<engine::ContentRoot> content_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::SceneLoader> loader_;
};

/// Stops the run with a message: a property the fuzzed code promises does not hold.
[[noreturn]] void Broken(std::string_view what);

}  // namespace fuzz
