#pragma once
// The memory this process holds now and the most it has held, as the kernel counts them, for the
// per-level line of a long autoplay run.

#include <optional>

namespace app {

struct ProcessMemory {
    long residentKb = 0;  // resident set now
    long peakKb = 0;      // the highest resident set since the start

    /// Reads /proc/self/status; nothing where the system has no such file.
    static std::optional<ProcessMemory> Read();
};

}  // namespace app
