#pragma once
// JSON numbers for the readers that take a file's text straight, without the library's document:
// the JSON reader and the plain clip reader. Both hand anything unusual back to the library, so these
// answer only where their answer is the library's to the bit.

#include <cstdint>

namespace engine::json_number {

/// How a number is written: where it ends, its sign and integer digits, and whether it has a fraction
/// or an exponent.
struct Scan {
    const char* end = nullptr;
    bool negative = false;
    const char* digits = nullptr;  // the integer part, after the sign
    const char* digitsEnd = nullptr;
    bool isFloat = false;
};

/// Reads the JSON grammar's number at `at` (no space before it); false when the text there is none.
bool ScanNumber(const char* at, const char* end, Scan& out);

/// A well-formed decimal in [at, end) whose digits, taken as a whole number, a double holds exactly (up
/// to 2^53) and whose power of ten is within 10^22 (each power up to it is a double too): the number is
/// then that whole number times or over the power, rounded once by the one operation, which is the
/// correctly rounded value the general conversion finds. Content's numbers ("0.037", "-11.25") are
/// nearly all such; false leaves anything else to the general conversion.
bool ShortDecimal(const char* at, const char* end, double& out);

/// A number with a fraction or an exponent as a double: a short decimal by `ShortDecimal`, any other
/// correctly rounded, as the C library's conversion the library uses; false for a result out of range
/// (an overflow the library refuses, an underflow it keeps), which is left to the library.
bool Decimal(const char* at, const char* end, double& out);

/// The integer digits as a whole number; false when they overflow 64 bits.
bool Magnitude(const Scan& scan, std::uint64_t& out);

}  // namespace engine::json_number
