#pragma once
// The framework's general error: an exception carrying a formatted message.

#include <fmt/format.h>

#include <stdexcept>
#include <string>

namespace framework {

class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}

    /// Builds the message from a format with {0}-style placeholders.
    template <typename... Args>
    static Error Format(fmt::format_string<Args...> f, Args&&... args) {
        return Error(fmt::format(f, std::forward<Args>(args)...));
    }
};

}  // namespace framework
