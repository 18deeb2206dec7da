#pragma once
// Keeps the warnings and errors logged while it lives, off stderr, so that a check can report what
// a game loader logged as its own faults.

#include <string>
#include <vector>

#include "engine/core/log.h"

namespace app::validation {

class LogCollector {
public:
    LogCollector();
    ~LogCollector();
    LogCollector(const LogCollector&) = delete;
    LogCollector& operator=(const LogCollector&) = delete;

    /// Warnings and errors in the order they were logged.
    const std::vector<std::string>& messages() const { return messages_; }

private:
    int sink_ = -1;
    engine::LogLevel level_;
    std::vector<std::string> messages_;
};

}  // namespace app::validation
