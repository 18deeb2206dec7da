#include "framework/general_number.h"

#include <cstdio>

namespace framework {

std::string FormatGeneral(double value, int digits) {
    if (value == 0.0)
        return "0";  // no "-0" for a player
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
    return buffer;
}

}  // namespace framework
