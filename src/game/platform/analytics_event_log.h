#pragma once
// The analytics service of this build: an on-device event log. Each progression event is appended
// as one JSON line {"status", "names", "score", "time"} to "analytics.jsonl" in the save folder and
// written to the trace as kind "analytics".

#include <filesystem>
#include <string>
#include <vector>

namespace ZorSpace {

enum class ProgressionStatus { Start, Complete, Fail };

class AnalyticsEventLog {
public:
    static constexpr const char* FileName = "analytics.jsonl";

    /// The folder the log file lives in; empty writes to the trace only.
    static void SetSaveDirectory(std::filesystem::path directory);
    static std::filesystem::path FilePath();

    static void Initialize();
    static bool IsInitialized() { return s_Initialized; }
    /// Back to not initialised (tests and shutdown).
    static void Reset() {
        s_Initialized = false;
        s_Failing = false;
    }

    /// "start", "complete" or "fail".
    static const char* StatusName(ProgressionStatus status);
    /// Records one event; dropped with a warning before Initialize. A file that can not be
    /// written is reported once until it can be written again; the event still reaches the trace.
    static void AddProgressionEvent(ProgressionStatus status, const std::vector<std::string>& names,
                                    int score);

private:
    static inline std::filesystem::path s_Directory;
    static inline bool s_Initialized = false;
    static inline bool s_Failing = false;  // the last write failed (and was reported)
};

}  // namespace ZorSpace
