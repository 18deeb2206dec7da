/*
 * Steps a GameRuntime at a fixed 1/60 s per frame, so a test decides how far the run goes and then
 * reads what it left behind. SetUp routes the trace into a string stream before a runtime exists;
 * Boot starts the run, and Frames, Seconds and RunUntil advance it. A test may reset runtime and
 * Boot again on the same save directory, which carries saved state from one run to the next.
 */
#pragma once
// A whole headless run of the game in the test process, with its trace kept in memory.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_runtime.h"
#include "app/options.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "framework/log.h"
#include "game/flow/game.h"
#include "game/flow/game_base.h"
#include "support/test_files_and_logs.h"

namespace app::testing_support {

class RuntimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        save = std::filesystem::temp_directory_path() /
               ("rw_runtime_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Only removes leftovers. A test that plants files here before Boot has to create the
        // directory itself.
        std::filesystem::remove_all(save);
        engine::Trace::OpenStream(&trace);
        framework::Log::RouteToTrace();
        logs = std::make_unique<::testing_support::LogCapture>();
    }
    void TearDown() override {
        // The runtime goes first, while the log capture and the trace it may still write to exist.
        runtime.reset();
        logs.reset();
        engine::Trace::Close();
        std::filesystem::remove_all(save);
    }

    /// Starts the run; `tweak` may change the options first.
    void Boot(const std::function<void(Options&)>& tweak = {}) {
        Options o;
        o.headless = true;
        o.content = std::string(RW_SOURCE_DIR) + "/content";
        o.saveDir = save.string();
        // Runs after the defaults are set, so the tweak can replace them, the content folder for
        // example.
        if (tweak)
            tweak(o);
        runtime = std::make_unique<GameRuntime>();
        std::string error;
        ASSERT_TRUE(runtime->Start(o, error)) << error;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            runtime->Frame(1.0f / 60.0f);
    }
    // Rounds to the nearest frame: 0.33 s is 19.8 frames, and 19.8 + 0.5 is cut to 20.
    void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }
    /// Runs frames until `done` holds (at most `maxFrames`); false if it never did.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 600) {
        // The condition is tested before each frame, so one that already holds costs no frame.
        for (int i = 0; i < maxFrames; ++i) {
            if (done())
                return true;
            runtime->Frame(1.0f / 60.0f);
        }
        return done();
    }
    ZorSpace::Game* game() { return ZorSpace::Game::Existing(); }
    bool IsLoaded() {
        return game() && game()->CurrentGame && game()->CurrentGame->State() == ZorSpace::GameState::Loaded;
    }
    void BootToLoaded() {
        Boot();
        ASSERT_TRUE(RunUntil([this] { return IsLoaded(); })) << "level never reached Loaded";
    }

    /// The trace lines so far, parsed, optionally of one kind.
    std::vector<nlohmann::json> Lines(const std::string& kind = {}) const {
        std::vector<nlohmann::json> out;
        std::istringstream in(trace.str());
        std::string line;
        while (std::getline(in, line)) {
            auto j = nlohmann::json::parse(line);
            if (kind.empty() || j["kind"] == kind)
                out.push_back(std::move(j));
        }
        return out;
    }
    int CountLogs(const std::string& text) const { return logs->Count(text); }
    /// Index of the first trace line matching, or -1.
    int IndexOf(const std::function<bool(const nlohmann::json&)>& match) const {
        // Indices count lines of every kind, so comparing two results tells which event came
        // first.
        auto lines = Lines();
        for (size_t i = 0; i < lines.size(); ++i) {
            if (match(lines[i]))
                return static_cast<int>(i);
        }
        return -1;
    }

    std::filesystem::path save;
    std::stringstream trace;
    std::unique_ptr<::testing_support::LogCapture> logs;
    std::unique_ptr<GameRuntime> runtime;
};

}  // namespace app::testing_support
