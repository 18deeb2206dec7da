#pragma once
// Shared test support: a temporary folder that is removed afterwards, a capture of log lines,
// and a whole framework on a fresh engine with its content under a temporary root.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/content_root.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_loader.h"
#include "engine/core/time.h"
#include "framework/framework.h"

namespace framework::testing_support {

class TempDir {
public:
    TempDir() {
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("rw_framework_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    /// Writes a file (folders made as needed) and returns its path.
    std::filesystem::path Write(const std::string& relative, const std::string& text) const {
        std::filesystem::path p = path_ / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }

private:
    std::filesystem::path path_;
};

/// Collects every log line written while it lives.
class LogCapture {
public:
    LogCapture() {
        id_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) {
            lines.push_back(std::string(engine::LogLevelName(level)) + ": " + std::string(text));
        });
        previous_ = engine::Log::StderrLevel();
        engine::Log::SetStderrLevel(engine::LogLevel::Off);
    }
    ~LogCapture() {
        engine::Log::RemoveSink(id_);
        engine::Log::SetStderrLevel(previous_);
    }
    bool Contains(const std::string& part) const {
        for (auto& l : lines) {
            if (l.find(part) != std::string::npos)
                return true;
        }
        return false;
    }
    std::string All() const {
        std::string s;
        for (auto& l : lines)
            s += l + "\n";
        return s;
    }
    std::vector<std::string> lines;

private:
    int id_;
    engine::LogLevel previous_;
};

/// An engine, a content root in a temporary folder, a scene loader and the framework on them.
class FrameworkTest : public ::testing::Test {
protected:
    FrameworkTest()
        : content(dir.path() / "content"), loader(content, engine::ComponentRegistry::Instance()) {
        std::filesystem::create_directories(dir.path() / "content");
        engine::ContentRoot::SetCurrent(&content);
    }
    ~FrameworkTest() override {
        fw.reset();
        engine::ContentRoot::SetCurrent(nullptr);
    }
    /// Makes the framework (after the test has written the content it needs at start).
    Framework& Make() {
        fw = std::make_unique<Framework>(
            FrameworkContext{engine.world(), content, loader, dir.path() / "save"});
        fw->HookInto(engine);
        return *fw;
    }
    void Frame() { engine.Frame(1.0f / 60.0f); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    void WriteContent(const std::string& relative, const std::string& text) {
        dir.Write("content/" + relative, text);
    }

    TempDir dir;
    LogCapture log;
    engine::Engine engine;
    engine::ContentRoot content;
    engine::SceneLoader loader;
    std::unique_ptr<Framework> fw;
};

}  // namespace framework::testing_support
