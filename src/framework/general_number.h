#pragma once
// Numbers as a player reads them in {0}-style texts: a float prints in short general form, at most 7
// significant digits without trailing zeros (9 × 0.1f shows "0.9", not "0.90000004"), a double with
// at most 15. A format written with the placeholder ("{0:.2f}") is used as written.

#include <fmt/format.h>

#include <string>
#include <type_traits>
#include <utility>

namespace framework {

struct GeneralNumber {
    double value;
    int digits;  // significant digits at most
};

/// `value` with at most `digits` significant digits, trailing zeros dropped ("%g"); -0 shows as 0.
std::string FormatGeneral(double value, int digits);

/// What a {0}-style formatter is handed for an argument: floats and doubles as general numbers,
/// everything else as it is.
inline GeneralNumber Shown(float v) {
    return {static_cast<double>(v), 7};
}
inline GeneralNumber Shown(double v) {
    return {v, 15};
}
template <typename T>
T&& Shown(T&& v) {
    return std::forward<T>(v);
}
/// The type a formatter sees for an argument deduced as `T`: floats and doubles become general
/// numbers; everything else keeps its deduced type (so views passed as temporaries stay temporaries).
template <typename T>
using ShownType = std::conditional_t<std::is_same_v<std::remove_cvref_t<T>, float> ||
                                         std::is_same_v<std::remove_cvref_t<T>, double>,
                                     GeneralNumber, T>;

/// fmt::format with the arguments as Shown gives them: FormatText("{0}", 9 * 0.1f) is "0.9".
template <typename... Args>
std::string FormatText(fmt::format_string<ShownType<Args>...> f, Args&&... args) {
    return fmt::format(f, Shown(std::forward<Args>(args))...);
}

}  // namespace framework

template <>
struct fmt::formatter<framework::GeneralNumber> : fmt::formatter<double> {
    bool general = true;

    constexpr auto parse(fmt::format_parse_context& ctx) {
        general = ctx.begin() == ctx.end() || *ctx.begin() == '}';
        return fmt::formatter<double>::parse(ctx);
    }
    template <typename Context>
    auto format(const framework::GeneralNumber& n, Context& ctx) const {
        if (general) {
            std::string text = framework::FormatGeneral(n.value, n.digits);
            return std::copy(text.begin(), text.end(), ctx.out());
        }
        return fmt::formatter<double>::format(n.value, ctx);
    }
};
