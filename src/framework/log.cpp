#include "framework/log.h"

#include <nlohmann/json.hpp>

#include "engine/core/trace.h"

namespace framework {
namespace {

engine::LogLevel traceLevel = engine::LogLevel::Info;
bool routed = false;

void TraceSink(engine::LogLevel level, std::string_view text) {
    if (level < traceLevel || level == engine::LogLevel::Off || !engine::Trace::IsOpen())
        return;
    nlohmann::json fields;
    fields["level"] = engine::LogLevelName(level);
    fields["text"] = text;
    engine::Trace::Write("log", fields);
}

}  // namespace

void Log::SetLevel(engine::LogLevel level) {
    engine::Log::SetStderrLevel(level);
}
engine::LogLevel Log::Level() {
    return engine::Log::StderrLevel();
}
void Log::SetTraceLevel(engine::LogLevel level) {
    traceLevel = level;
}
engine::LogLevel Log::TraceLevel() {
    return traceLevel;
}

void Log::RouteToTrace() {
    if (routed)
        return;
    routed = true;
    // A sink on the engine's log, so engine and framework messages share one path to the trace
    // and none is written twice.
    engine::Log::AddSink(TraceSink);
}

void Log::Write(engine::LogLevel level, std::string_view text) {
    RouteToTrace();
    engine::Log::Write(level, text);
}

}  // namespace framework
