/*
 * Sends each message to stderr if it passes the level filter, then to every registered sink
 * regardless of that filter. The level, the sink list and the next id live in one function-local
 * static, built on first use, so logging works even during the start-up of other statics.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <vector>

namespace engine {
namespace {

struct SinkEntry {
    int id;
    Log::Sink sink;
};

struct LogState {
    LogLevel stderrLevel = LogLevel::Info;
    int nextId = 1;
    std::vector<SinkEntry> sinks;
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        case LogLevel::Off:
            return "off";
    }
    return "?";
}

bool ParseLogLevel(std::string_view text, LogLevel& out) {
    for (LogLevel l : {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error, LogLevel::Off}) {
        if (LogLevelName(l) == text) {
            out = l;
            return true;
        }
    }
    return false;
}

void Log::SetStderrLevel(LogLevel level) {
    State().stderrLevel = level;
}
LogLevel Log::StderrLevel() {
    return State().stderrLevel;
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    s.sinks.push_back({s.nextId, std::move(sink)});
    // Ids count up from 1 and are not reused after a removal, so a stale id removes nothing.
    return s.nextId++;
}

void Log::RemoveSink(int id) {
    auto& sinks = State().sinks;
    std::erase_if(sinks, [id](const SinkEntry& e) { return e.id == id; });
}

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    if (level >= s.stderrLevel && level != LogLevel::Off) {
        // The text is printed by length because a string_view need not end in a null; the level
        // names are literals, so plain %s works.
        std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level).data(), static_cast<int>(text.size()),
                     text.data());
    }
    // A sink may add or remove sinks; walk a copy.
    std::vector<SinkEntry> sinks = s.sinks;
    // A sink removed during this walk still gets this message; one added during it first sees the
    // next.
    for (auto& e : sinks)
        e.sink(level, text);
}

}  // namespace engine
