/*
 * Checks and converts JSON numbers straight from a range of text. ScanNumber applies the grammar
 * and marks the parts; the caller then takes an integer through Magnitude, or hands the number's
 * text to Decimal, which tries the exact short route before std::from_chars. ShortDecimal and
 * Magnitude do not check the grammar, so they need text that was scanned first.
 */
#include "engine/core/json_number.h"

#include <charconv>

namespace engine::json_number {
namespace {

bool Digit(char c) {
    return c >= '0' && c <= '9';
}

const char* Digits(const char* at, const char* end) {
    while (at < end && Digit(*at))
        ++at;
    return at;
}

}  // namespace

bool ScanNumber(const char* at, const char* end, Scan& out) {
    out.negative = at < end && *at == '-';
    if (out.negative)
        ++at;
    out.digits = at;
    if (at == end || !Digit(*at))
        return false;
    // A leading zero stands alone: "012" scans as 0 with the end at the "1", and the caller meets
    // the leftover digits.
    at = *at == '0' ? at + 1 : Digits(at, end);
    out.digitsEnd = at;
    out.isFloat = false;
    if (at < end && *at == '.') {
        out.isFloat = true;
        ++at;
        if (at == end || !Digit(*at))
            return false;
        at = Digits(at, end);
    }
    if (at < end && (*at == 'e' || *at == 'E')) {
        out.isFloat = true;
        ++at;
        if (at < end && (*at == '+' || *at == '-'))
            ++at;
        if (at == end || !Digit(*at))
            return false;
        at = Digits(at, end);
    }
    out.end = at;
    return true;
}

bool ShortDecimal(const char* at, const char* end, double& out) {
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr std::uint64_t kExact = std::uint64_t{1} << 53;
    const bool negative = at < end && *at == '-';
    if (negative)
        ++at;
    std::uint64_t whole = 0;
    int exponent = 0;
    for (; at < end && Digit(*at); ++at) {
        // Tested before each step, whole stays below about 10 * 2^53, which fits 64 bits; the
        // exact limit is applied after the loops.
        if (whole > kExact)
            return false;
        whole = whole * 10 + static_cast<std::uint64_t>(*at - '0');
    }
    if (at < end && *at == '.') {
        for (++at; at < end && Digit(*at); ++at) {
            if (whole > kExact)
                return false;
            whole = whole * 10 + static_cast<std::uint64_t>(*at - '0');
            // "-11.25" gathers 1125 with exponent -2, then 1125 / 100 gives 11.25 and the sign
            // goes on last.
            --exponent;
        }
    }
    if (at < end && (*at == 'e' || *at == 'E')) {
        ++at;
        const bool down = at < end && *at == '-';
        if (at < end && (*at == '-' || *at == '+'))
            ++at;
        int written = 0;
        for (; at < end && Digit(*at); ++at) {
            // Stops the written exponent at 10009 at most, so the int cannot overflow.
            if (written > 1000)
                return false;
            written = written * 10 + (*at - '0');
        }
        exponent += down ? -written : written;
    }
    if (whole > kExact || exponent < -22 || exponent > 22)
        return false;
    const double magnitude = static_cast<double>(whole);
    // Negative exponents divide, because 10^-n is not exact in a double and multiplying by it
    // would round twice.
    const double value = exponent < 0 ? magnitude / kPowers[-exponent] : magnitude * kPowers[exponent];
    out = negative ? -value : value;
    return true;
}

bool Decimal(const char* at, const char* end, double& out) {
    if (ShortDecimal(at, end, out))
        return true;
    const auto [stop, error] = std::from_chars(at, end, out);
    // Succeeds only when the conversion used the whole range.
    return error == std::errc() && stop == end;
}

bool Magnitude(const Scan& scan, std::uint64_t& out) {
    out = 0;
    for (const char* d = scan.digits; d < scan.digitsEnd; ++d) {
        const std::uint64_t digit = static_cast<std::uint64_t>(*d - '0');
        // Checked before multiplying: after 1844674407370955161 a digit 5 still fits and gives
        // UINT64_MAX, while a 6 is refused.
        if (out > (UINT64_MAX - digit) / 10)
            return false;
        out = out * 10 + digit;
    }
    return true;
}

}  // namespace engine::json_number
