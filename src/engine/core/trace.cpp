#include "engine/core/trace.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {
namespace {

// A key or kind the JSON writer would write as it is (ASCII, no control character, quote or
// backslash) is copied; anything else goes through the writer. Eight bytes are looked at at once.
bool Plain(std::string_view text) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHigh = 0x8080808080808080ull;
    // A high bit is left set when, and only when, the word holds a quote, a backslash, a byte below
    // 0x20 or one of 0x80 and above.
    const auto marked = [](std::uint64_t w) {
        const std::uint64_t quote = w ^ (kOnes * '"');
        const std::uint64_t slash = w ^ (kOnes * '\\');
        const std::uint64_t low = w - kOnes * 0x20;
        return (((quote - kOnes) & ~quote) | ((slash - kOnes) & ~slash) | (low & ~w) | w) & kHigh;
    };
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, sizeof word);
        if (marked(word))
            return false;
    }
    for (; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c >= 0x80 || c == '"' || c == '\\')
            return false;
    }
    return true;
}

// Appends JSON values to the line being written with the library's own writer, made once for the
// trace's line buffer (dumping each value on its own would set a writer up for each).
class LineWriter {
public:
    explicit LineWriter(std::string& line)
        : line_(line),
          json_(nlohmann::detail::output_adapter<char>(line), ' ', nlohmann::json::error_handler_t::replace) {
    }

    void Value(const nlohmann::json& value) { json_.dump(value, false, false, 0); }
    void String(std::string_view text) {
        if (Plain(text)) {
            line_ += '"';
            line_ += text;
            line_ += '"';
        } else {
            Value(nlohmann::json(text));
        }
    }

private:
    std::string& line_;
    nlohmann::detail::serializer<nlohmann::json> json_;
};

struct TraceState {
    std::unique_ptr<std::ofstream> file;
    std::ostream* out = nullptr;
    std::string name;                    // the file, for the message
    std::string line;                    // the line being written, kept to reuse its buffer
    std::unique_ptr<LineWriter> writer;  // onto `line`, made with the first line
    // The last stamp written, up to the kind, and what it was made from: the lines of one frame share it.
    std::string stamp;
    double stampT = 0.0;
    double stampRt = 0.0;
    decltype(Time::frameCount) stampFrame = 0;
    bool stampMade = false;
    bool failed = false;

    LineWriter& Writer() {
        if (!writer)
            writer = std::make_unique<LineWriter>(line);
        return *writer;
    }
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

namespace {

bool IsStampKey(std::string_view key) {
    return key == "t" || key == "rt" || key == "frame" || key == "kind";
}

// The general path: a field named like a stamp member replaces the stamp's value in place.
std::string MergedLine(std::string_view kind, const nlohmann::json& fields, double t, double rt) {
    nlohmann::ordered_json line;
    line["t"] = t;
    line["rt"] = rt;
    line["frame"] = Time::frameCount;
    line["kind"] = kind;
    for (auto it = fields.begin(); it != fields.end(); ++it)
        line[it.key()] = it.value();
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The stamp that starts every line, up to the kind; the caller adds the members and the end. The
// stamp's text is kept for the next line, which mostly has the same one (a frame writes a few).
void BeginLine(TraceState& s, std::string_view kind, double t, double rt) {
    std::string& line = s.line;
    LineWriter& out = s.Writer();
    if (s.stampMade && SameBits(t, s.stampT) && SameBits(rt, s.stampRt) && s.stampFrame == Time::frameCount) {
        line.assign(s.stamp);
    } else {
        line.assign("{\"t\":");
        out.Value(nlohmann::json(t));
        line += ",\"rt\":";
        out.Value(nlohmann::json(rt));
        line += ",\"frame\":";
        char digits[24];
        auto end = std::to_chars(digits, digits + sizeof digits, Time::frameCount).ptr;
        line.append(digits, end);
        line += ",\"kind\":";
        s.stamp.assign(line);
        s.stampT = t;
        s.stampRt = rt;
        s.stampFrame = Time::frameCount;
        s.stampMade = true;
    }
    out.String(kind);
}

void Send(TraceState& s) {
    s.line += '\n';
    s.out->write(s.line.data(), static_cast<std::streamsize>(s.line.size()));
    s.out->flush();
    CheckStream(s);
}

// Rounded so that traces of the same run compare equal across builds.
double Stamp(double seconds) {
    return std::round(seconds * 1e4) / 1e4;
}

}  // namespace

void Trace::Write(std::string_view kind, const nlohmann::json& fields) {
    TraceState& s = State();
    if (!s.out)
        return;
    const double t = Stamp(Time::time);
    const double rt = Stamp(Time::unscaledTime);
    const bool object = fields.is_object();
    bool merged = false;
    if (object) {
        for (auto it = fields.begin(); it != fields.end() && !merged; ++it)
            merged = IsStampKey(it.key());
    }
    // Written member by member: the same text as dumping the whole line as one object, without
    // building that object first.
    std::string& line = s.line;
    if (merged) {
        line = MergedLine(kind, fields, t, rt);
    } else {
        BeginLine(s, kind, t, rt);
        LineWriter& out = s.Writer();
        if (object) {
            for (auto it = fields.begin(); it != fields.end(); ++it) {
                line += ',';
                out.String(it.key());
                line += ':';
                out.Value(it.value());
            }
        }
        line += '}';
    }
    Send(s);
}

void Trace::WriteFields(std::string_view kind, std::initializer_list<TraceField> fields) {
    TraceState& s = State();
    if (!s.out)
        return;
    std::string& line = s.line;
    BeginLine(s, kind, Stamp(Time::time), Stamp(Time::unscaledTime));
    LineWriter& out = s.Writer();
    for (const TraceField& f : fields) {
        line += ',';
        out.String(f.key);
        line += ':';
        if (f.isNumber) {
            char digits[24];
            auto end = std::to_chars(digits, digits + sizeof digits, f.number).ptr;
            line.append(digits, end);
        } else {
            out.String(f.text);
        }
    }
    line += '}';
    Send(s);
}

}  // namespace engine
