/*
 * Writes each fault to the stream as it arrives and keeps sets of file names for the counts and
 * queries; a fault also marks its file as checked.
 */
#include "app/validation/fault_report.h"

#include <ostream>

namespace app::validation {

void FaultReport::Checked(std::string_view file) {
    checked_.emplace(file);
}

void FaultReport::Fault(std::string_view file, std::string_view place, std::string_view message) {
    out_ << file << ": ";
    if (!place.empty())
        out_ << place << ": ";
    out_ << message << "\n";
    Checked(file);
    faulty_.emplace(file);
}

void FaultReport::FaultText(std::string_view file, std::string_view text) {
    out_ << text << "\n";
    Checked(file);
    faulty_.emplace(file);
    unloadable_.emplace(file);
}

}  // namespace app::validation
