/*
 * Scans the kernel's status text for two figures and gives both or nothing, so a caller never gets
 * a zero for a missing one.
 */
#include "app/process_memory.h"

#include <fstream>
#include <sstream>
#include <string>

namespace app {

std::optional<ProcessMemory> ProcessMemory::Read() {
    std::ifstream in("/proc/self/status");
    if (!in)
        return std::nullopt;
    ProcessMemory m;
    bool resident = false, peak = false;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string name;
        long kb = 0;
        // Lines whose second field is no number, such as "State: S", are skipped.
        if (!(fields >> name >> kb))
            continue;
        if (name == "VmRSS:") {
            m.residentKb = kb;
            resident = true;
        } else if (name == "VmHWM:") {
            m.peakKb = kb;
            peak = true;
        }
    }
    if (!resident || !peak)
        return std::nullopt;
    return m;
}

}  // namespace app
