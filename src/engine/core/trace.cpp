#include "engine/core/trace.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {
namespace {

struct TraceState {
    std::unique_ptr<std::ofstream> file;
    std::ostream* out = nullptr;
    std::string name;  // the file, for the message
    bool failed = false;
};

TraceState& State() {
    static TraceState state;
    return state;
}

// Called after each write: a stream gone bad stops the trace, and says so once.
void CheckStream(TraceState& s) {
    if (!s.out || *s.out)
        return;
    s.failed = true;
    s.out = nullptr;
    s.file.reset();
    // The trace is no longer open, so this line goes to the other log sinks and not back here.
    Log::Error("cannot write the trace file '{}': the trace is incomplete", s.name);
}

}  // namespace

bool Trace::Open(const std::string& path, std::string& error) {
    auto file = std::make_unique<std::ofstream>(path, std::ios::out | std::ios::trunc);
    if (!*file) {
        error = "cannot write the trace file '" + path + "'";
        return false;
    }
    TraceState& s = State();
    s.file = std::move(file);
    s.out = s.file.get();
    s.name = path;
    s.failed = false;
    return true;
}

void Trace::OpenStream(std::ostream* stream) {
    TraceState& s = State();
    s.file.reset();
    s.out = stream;
    s.name = "(stream)";
    s.failed = false;
}

void Trace::Close() {
    TraceState& s = State();
    if (s.out) {
        s.out->flush();
        CheckStream(s);
    }
    if (s.file) {
        s.file->close();
        CheckStream(s);
    }
    s.out = nullptr;
    s.file.reset();
}

bool Trace::Failed() {
    return State().failed;
}

bool Trace::IsOpen() {
    return State().out != nullptr;
}

void Trace::Write(std::string_view kind, const nlohmann::json& fields) {
    TraceState& s = State();
    if (!s.out)
        return;
    nlohmann::ordered_json line;
    // Rounded so that traces of the same run compare equal across builds.
    line["t"] = std::round(Time::time * 1e4) / 1e4;
    line["rt"] = std::round(Time::unscaledTime * 1e4) / 1e4;
    line["frame"] = Time::frameCount;
    line["kind"] = kind;
    if (fields.is_object()) {
        for (auto it = fields.begin(); it != fields.end(); ++it)
            line[it.key()] = it.value();
    }
    *s.out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    s.out->flush();
    CheckStream(s);
}

}  // namespace engine
