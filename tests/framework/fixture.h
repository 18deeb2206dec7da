#pragma once
// Framework test support: the shared temporary folder and log capture, and a whole framework on a fresh
// engine with its content under a temporary root.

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
#include "support/test_files_and_logs.h"

namespace framework::testing_support {

using ::testing_support::LogCapture;
using ::testing_support::TempDir;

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
