#pragma once
// The run's trace: one JSON object per line, stamped with game time, real time and frame.
// Every line has "t" (scaled seconds), "rt" (unscaled seconds), "frame" and "kind"; the kind's own
// fields follow. Kinds in use: log, procedure, scene, entity, form, event, analytics, save, result,
// speed, viewport, vibrate, input. docs/trace.md lists each kind's fields.

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

/// One member of a line for Trace::WriteFields: a key and a string or an integer.
struct TraceField {
    TraceField(std::string_view k, std::string_view s) : key(k), text(s) {}
    TraceField(std::string_view k, const char* s) : key(k), text(s) {}
    TraceField(std::string_view k, std::int64_t n) : key(k), number(n), isNumber(true) {}
    TraceField(std::string_view k, int n) : key(k), number(n), isNumber(true) {}

    std::string_view key;
    std::string_view text;
    std::int64_t number = 0;
    bool isNumber = false;
};

class Trace {
public:
    /// Starts writing to the file (replacing it). Returns false with a reason when it cannot be opened.
    static bool Open(const std::string& path, std::string& error);
    /// Writes to a stream the caller keeps alive (tests).
    static void OpenStream(std::ostream* stream);
    /// Flushes and closes; a failure to write the last lines counts as a failed write.
    static void Close();
    /// True while lines are being written; false after Close or a failed write.
    static bool IsOpen();
    /// True when a write, flush or close since the last Open failed (disk full, --trace /dev/full):
    /// the trace is incomplete and the run must not end with success. One error is logged.
    static bool Failed();

    /// Writes one line of `kind` with the members of `fields` (an object) after the stamp.
    static void Write(std::string_view kind, const nlohmann::json& fields);
    /// The same line without building an object first, for writers of many lines: the members follow
    /// the stamp in the order given, so list them by key (as Write orders them) and leave out the
    /// stamp's own keys.
    static void WriteFields(std::string_view kind, std::initializer_list<TraceField> fields);
};

}  // namespace engine
