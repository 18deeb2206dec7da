#pragma once
// The engine's log: levelled messages to stderr (filtered) and to any extra sinks (the trace).

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

std::string_view LogLevelName(LogLevel level);
/// Parses "debug", "info", "warning", "error" or "off"; returns false for anything else.
bool ParseLogLevel(std::string_view text, LogLevel& out);

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    /// Messages below this level do not reach stderr (sinks still get everything).
    static void SetStderrLevel(LogLevel level);
    static LogLevel StderrLevel();
    /// Adds a sink that sees every message; returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);

    static void Write(LogLevel level, std::string_view text);

    template <typename... Args>
    static void Debug(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Debug, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Info(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Warning(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Error(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
    }
};

}  // namespace engine
