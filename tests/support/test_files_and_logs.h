#pragma once
// Test support shared by every layer's tests: a temporary folder removed afterwards, and a capture
// of the log lines written while it lives (stderr kept quiet meanwhile).

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace testing_support {

class TempDir {
public:
    TempDir() {
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("rw_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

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

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// Collects the log lines ("warning: text") written while it lives.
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
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    int Count(const std::string& part) const {
        int n = 0;
        for (auto& l : lines)
            n += l.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
    bool Contains(const std::string& part) const { return Count(part) > 0; }
    std::string All() const {
        std::string s;
        for (auto& l : lines)
            s += l + "\n";
        return s;
    }

    std::vector<std::string> lines;

private:
    int id_ = 0;
    engine::LogLevel previous_ = engine::LogLevel::Info;
};

}  // namespace testing_support
