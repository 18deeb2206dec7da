#pragma once
// The framework's log: information, warning, error and debug messages with {0}-style formats.
// Messages go to stderr (filtered by level) and to the trace as kind "log".

#include <fmt/format.h>

#include <string_view>

#include "engine/core/log.h"
#include "framework/general_number.h"

namespace framework {

class Log {
public:
    /// Messages below this level do not reach stderr.
    static void SetLevel(engine::LogLevel level);
    static engine::LogLevel Level();
    /// Messages below this level do not reach the trace (default: information).
    static void SetTraceLevel(engine::LogLevel level);
    static engine::LogLevel TraceLevel();

    static void Write(engine::LogLevel level, std::string_view text);

    template <typename... Args>
    static void Debug(fmt::format_string<ShownType<Args>...> f, Args&&... args) {
        Write(engine::LogLevel::Debug, fmt::format(f, Shown(std::forward<Args>(args))...));
    }
    template <typename... Args>
    static void Info(fmt::format_string<ShownType<Args>...> f, Args&&... args) {
        Write(engine::LogLevel::Info, fmt::format(f, Shown(std::forward<Args>(args))...));
    }
    template <typename... Args>
    static void Warning(fmt::format_string<ShownType<Args>...> f, Args&&... args) {
        Write(engine::LogLevel::Warning, fmt::format(f, Shown(std::forward<Args>(args))...));
    }
    template <typename... Args>
    static void Error(fmt::format_string<ShownType<Args>...> f, Args&&... args) {
        Write(engine::LogLevel::Error, fmt::format(f, Shown(std::forward<Args>(args))...));
    }

    /// Makes every engine log message reach the trace too (done once; later calls do nothing).
    static void RouteToTrace();
};

}  // namespace framework
