#include "engine/core/trace.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>

#include "engine/core/time.h"

namespace engine {
namespace {

struct TraceState {
    std::unique_ptr<std::ofstream> file;
    std::ostream* out = nullptr;
};

TraceState& State() {
    static TraceState state;
    return state;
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
    return true;
}

void Trace::OpenStream(std::ostream* stream) {
    TraceState& s = State();
    s.file.reset();
    s.out = stream;
}

void Trace::Close() {
    TraceState& s = State();
    if (s.out)
        s.out->flush();
    s.out = nullptr;
    s.file.reset();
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
}

}  // namespace engine
