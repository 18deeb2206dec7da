#pragma once
// The validator's list of faults: one line per fault, "FILE: PLACE: message", and the count of files
// checked and of files with faults for the summary.

#include <iosfwd>
#include <set>
#include <string>
#include <string_view>

namespace app::validation {

class FaultReport {
public:
    explicit FaultReport(std::ostream& out) : out_(out) {}

    /// Counts `file` among the files checked (once, however often it is named).
    void Checked(std::string_view file);
    /// A fault at `place` in `file` (a node path, a row, a key); an empty place leaves it out.
    void Fault(std::string_view file, std::string_view place, std::string_view message);
    /// A file that does not load, with a text that already names it (a ContentError's message).
    void FaultText(std::string_view file, std::string_view text);

    int files() const { return static_cast<int>(checked_.size()); }
    int faultyFiles() const { return static_cast<int>(faulty_.size()); }
    bool HasFaults(std::string_view file) const { return faulty_.count(std::string(file)) != 0; }
    bool WasChecked(std::string_view file) const { return checked_.count(std::string(file)) != 0; }
    /// True when a FaultText was reported for `file`: it did not load.
    bool LoadFailed(std::string_view file) const { return unloadable_.count(std::string(file)) != 0; }

private:
    std::ostream& out_;
    std::set<std::string> checked_;
    std::set<std::string> faulty_;
    std::set<std::string> unloadable_;
};

}  // namespace app::validation
