// The quick JSON reader against the library's parser: whatever text the quick reader takes, the
// library must take too and build the same value, with the same kind of number in every place. Text
// the quick reader gives up on is fine (the library reads it instead), but text it takes that the
// library refuses, or reads differently, is a fault.
#include "engine/core/json_reader.h"
#include "engine/core/json_limits.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

using nlohmann::json;

// json's == takes 1 and 1.0 for the same value; the game does not (an integer field refuses 1.0).
bool SameValue(const json& a, const json& b) {
    if (a.type() != b.type())
        return false;
    switch (a.type()) {
        case json::value_t::object: {
            if (a.size() != b.size())
                return false;
            auto i = a.begin();
            auto j = b.begin();
            for (; i != a.end(); ++i, ++j) {
                if (i.key() != j.key() || !SameValue(*i, *j))
                    return false;
            }
            return true;
        }
        case json::value_t::array:
            if (a.size() != b.size())
                return false;
            for (std::size_t k = 0; k < a.size(); ++k) {
                if (!SameValue(a[k], b[k]))
                    return false;
            }
            return true;
        case json::value_t::number_float:
            // The same bits: both read the text's decimal to the nearest double.
            return a.get<double>() == b.get<double>() &&
                   std::signbit(a.get<double>()) == std::signbit(b.get<double>());
        default:
            return a == b;
    }
}

[[noreturn]] void Fault(const char* what, std::string_view text) {
    std::fprintf(stderr, "json_reader: %s for %zu bytes: %.*s\n", what, text.size(),
                 static_cast<int>(text.size() > 200 ? 200 : text.size()), text.data());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    json quick;
    if (!engine::ReadJson(text, quick, engine::kMaxJsonDepth))
        return 0;
    if (engine::JsonNestingDepth(text) > engine::kMaxJsonDepth)
        Fault("taken deeper than the limit", text);
    const json slow = json::parse(text, nullptr, false);
    if (slow.is_discarded())
        Fault("taken where the library refuses", text);
    if (!SameValue(quick, slow))
        Fault("read another way than the library", text);
    return 0;
}
