#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/game_runtime.h"
#include "engine/core/component_registry.h"
#include "engine/core/content_root.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_loader.h"
#include "engine/physics/layer_settings.h"
#include "framework/log.h"

namespace fs = std::filesystem;

namespace fuzz {

void QuietLogs() {
    engine::Log::SetStderrLevel(engine::LogLevel::Off);
    framework::Log::SetLevel(engine::LogLevel::Off);
}

namespace {

std::vector<fs::path>& ScratchDirs() {
    static std::vector<fs::path> dirs;
    return dirs;
}

void RemoveScratchDirs() {
    std::error_code ec;
    for (const fs::path& dir : ScratchDirs())
        fs::remove_all(dir, ec);
}

}  // namespace

fs::path ScratchDir(std::string_view what) {
    std::error_code ec;
    fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    fs::path dir = base / ("rw-fuzz-" + std::string(what) + "-" + std::to_string(::getpid()));
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    // libFuzzer ends a run with exit(), so the folders go then; a crash leaves them for a look.
    if (ScratchDirs().empty())
        std::atexit(RemoveScratchDirs);
    ScratchDirs().push_back(dir);
    return dir;
}

void WriteFile(const fs::path& file, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out)
        Broken("could not write " + file.string());
}

void Broken(std::string_view what) {
    std::fprintf(stderr, "fuzz: broken promise: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

namespace {

// Images, sounds and fonts are never read by a load check; everything else is copied.
bool IsText(const fs::path& file) {
    const std::string ext = file.extension().string();
    return ext == ".json" || ext == ".txt";
}

}  // namespace

ContentFuzzer::ContentFuzzer(std::string asset) : asset_(std::move(asset)) {
    QuietLogs();
    root_ = ScratchDir("content");
    const fs::path source = fs::path(RW_SOURCE_DIR) / "content";
    for (const auto& entry : fs::recursive_directory_iterator(source)) {
        if (!entry.is_regular_file() || !IsText(entry.path()))
            continue;
        fs::path target = root_ / fs::relative(entry.path(), source);
        fs::create_directories(target.parent_path());
        fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing);
    }
    fs::create_directories((root_ / asset_).parent_path());
    content_ = std::make_unique<engine::ContentRoot>(root_);
    engine::ContentRoot::SetCurrent(content_.get());
    app::RegisterAllComponents();
    engine::LayerSettings::Load(*content_);
    engine_ = std::make_unique<engine::Engine>();
    loader_ = std::make_unique<engine::SceneLoader>(*content_, engine::ComponentRegistry::Instance());
}

ContentFuzzer::~ContentFuzzer() {
    loader_.reset();
    engine_.reset();
    engine::ContentRoot::SetCurrent(nullptr);
}

void ContentFuzzer::Check(const std::uint8_t* data, std::size_t size) {
    WriteFile(root_ / asset_, data, size);
    // The loader keeps every parsed file; the fuzzed one changes on every run.
    loader_->ClearCache();
    // Built three times: a prefab's nodes keep plans at their second build and replay them at the
    // third, which must end as the first two did (the same fault, or none).
    std::string outcomes[3];
    for (std::string& outcome : outcomes) {
        try {
            loader_->Validate(asset_, engine_->world());
        } catch (const engine::ContentError& e) {
            outcome = e.what();
        }
    }
    if (outcomes[0] != outcomes[1] || outcomes[0] != outcomes[2]) {
        std::fprintf(stderr, "a later build ended otherwise:\n  first: %s\n  second: %s\n  third: %s\n",
                     outcomes[0].c_str(), outcomes[1].c_str(), outcomes[2].c_str());
        std::abort();
    }
}

}  // namespace fuzz
