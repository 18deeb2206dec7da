#pragma once
// The framework's general error: an exception carrying a formatted message.

#include <fmt/format.h>

#include <stdexcept>
#include <string>

#include "framework/general_number.h"

namespace framework {

class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}

    /// Builds the message from a format with {0}-style placeholders.
    template <typename... Args>
    static Error Format(fmt::format_string<ShownType<Args>...> f, Args&&... args) {
        return Error(fmt::format(f, Shown(std::forward<Args>(args))...));
    }
};

}  // namespace framework
