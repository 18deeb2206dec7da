/*
 * Records progression events in two places, the trace and a JSON-lines file. Initialize must come
 * before the first event, and SetSaveDirectory before the first that should reach the file. An
 * event goes to the trace first, so a file failure can't lose it there. The static failure flag
 * limits warnings to one per run of failed writes.
 */
#include "game/platform/analytics_event_log.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/trace.h"
#include "framework/log.h"

namespace ZorSpace {
namespace {

// UTC wall-clock time with milliseconds, "2024-05-01T12:00:00.123Z".
std::string NowUtc() {
    const auto now =
        std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
    const auto seconds = std::chrono::time_point_cast<std::chrono::seconds>(now);
    // The remainder after cutting to whole seconds, 0 to 999; 7 ms is padded to "007".
    const auto ms = (now - seconds).count();
    return fmt::format("{:%Y-%m-%dT%H:%M:%S}.{:03}Z", seconds, ms);
}

}  // namespace

void AnalyticsEventLog::SetSaveDirectory(std::filesystem::path directory) {
    s_Directory = std::move(directory);
    // A new folder starts with a clean record, so its first failure is reported again.
    s_Failing = false;
}

std::filesystem::path AnalyticsEventLog::FilePath() {
    return s_Directory.empty() ? std::filesystem::path() : s_Directory / FileName;
}

void AnalyticsEventLog::Initialize() {
    s_Initialized = true;
}

const char* AnalyticsEventLog::StatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Complete:
            return "complete";
        case ProgressionStatus::Fail:
            return "fail";
    }
    return "start";
}

void AnalyticsEventLog::AddProgressionEvent(ProgressionStatus status, const std::vector<std::string>& names,
                                            int score) {
    if (!s_Initialized) {
        framework::Log::Warning("Analytics event '{0}' is dropped: the analytics log is not initialised.",
                                StatusName(status));
        return;
    }
    // The ordered type keeps insertion order in the file: status, names, score, then time.
    nlohmann::ordered_json line;
    line["status"] = StatusName(status);
    line["names"] = names;
    line["score"] = score;

    nlohmann::json fields;
    fields["status"] = line["status"];
    fields["names"] = names;
    fields["score"] = score;
    engine::Trace::Write("analytics", fields);

    if (s_Directory.empty())
        return;
    line["time"] = NowUtc();
    std::error_code ec;
    // The error code overload doesn't throw; a folder that can't be made shows up as a failed
    // write below.
    std::filesystem::create_directories(s_Directory, ec);
    const std::filesystem::path path = FilePath();
    // A run killed in the middle of a line leaves it without its end: the next line starts afresh.
    bool cutOff = false;
    // Opening at the end makes tellg the file size, so a missing or empty file skips the check and
    // gets no leading newline.
    if (std::ifstream last(path, std::ios::binary | std::ios::ate); last && last.tellg() > 0) {
        last.seekg(-1, std::ios::end);
        cutOff = last.get() != '\n';
    }
    std::ofstream out(path, std::ios::app | std::ios::binary);
    if (cutOff)
        out << '\n';
    out << line.dump() << '\n';
    // Flushing now brings a buffered write error to light before the stream is tested.
    out.flush();
    if (!out) {
        // Said once, not for every event of a run whose folder can not be written.
        if (!s_Failing)
            framework::Log::Warning("Analytics event '{0}' is not written to '{1}'.", StatusName(status),
                                    path.string());
        s_Failing = true;
    } else if (s_Failing) {
        s_Failing = false;
        framework::Log::Info("Analytics events are written to '{0}' again.", path.string());
    }
}

}  // namespace ZorSpace
