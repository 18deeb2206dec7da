#include "engine/core/json_reader.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstring>
#include <deque>
#include <iterator>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/hex_digit.h"
#include "engine/core/json_number.h"

namespace engine {
namespace {

using nlohmann::json;

class Reader {
public:
    Reader(std::string_view text, int maxDepth)
        : at_(text.data()), end_(text.data() + text.size()), maxDepth_(maxDepth) {}

    bool Document(json& out) {
        // The library skips a byte order mark at the start.
        if (end_ - at_ >= 3 && static_cast<unsigned char>(at_[0]) == 0xEF &&
            static_cast<unsigned char>(at_[1]) == 0xBB && static_cast<unsigned char>(at_[2]) == 0xBF)
            at_ += 3;
        SkipSpace();
        if (!Value(out, 0))
            return false;
        SkipSpace();
        return at_ == end_;
    }

private:
    // Every value is read into a null one (a new member or item, or the document cleared first), which
    // holds nothing: the value is made in its place. Assigning it would make it apart, swap it in and
    // destroy the null swapped out, for every value of the document.
    template <typename T>
    static void Make(json& out, T&& value) {
        ::new (static_cast<void*>(&out)) json(std::forward<T>(value));
    }

    void SkipSpace() {
        // Content is indented: a run of spaces goes eight at a time.
        constexpr std::uint64_t kSpaces = 0x2020202020202020ull;
        while (at_ < end_) {
            const unsigned char c = static_cast<unsigned char>(*at_);
            if (c > ' ')
                return;
            if (c == ' ') {
                ++at_;
                for (std::uint64_t word; end_ - at_ >= 8; at_ += 8) {
                    std::memcpy(&word, at_, sizeof word);
                    if (word != kSpaces)
                        break;
                }
                while (at_ < end_ && *at_ == ' ')
                    ++at_;
            } else if (c == '\n' || c == '\r' || c == '\t') {
                ++at_;
            } else {
                return;
            }
        }
    }

    bool Take(char c) {
        if (at_ < end_ && *at_ == c) {
            ++at_;
            return true;
        }
        return false;
    }

    bool Word(std::string_view word) {
        if (static_cast<std::size_t>(end_ - at_) < word.size() || std::string_view(at_, word.size()) != word)
            return false;
        at_ += word.size();
        return true;
    }

    bool Value(json& out, int depth) {
        if (at_ == end_)
            return false;
        switch (*at_) {
            case '{':
                return Object(out, depth + 1);
            case '[':
                return Array(out, depth + 1);
            case '"': {
                // Made straight from the text when it is plain, else read into a buffer kept for
                // the purpose and copied: the value then holds no more room than its text, as the
                // library's values do.
                std::string_view plain;
                if (PlainString(plain)) {
                    Make(out, json::string_t(plain));
                    return true;
                }
                text_.clear();
                if (!String(text_))
                    return false;
                Make(out, text_);
                return true;
            }
            case 't':
                Make(out, true);
                return Word("true");
            case 'f':
                Make(out, false);
                return Word("false");
            case 'n':
                Make(out, nullptr);
                return Word("null");
            default:
                return Number(out);
        }
    }

    bool Object(json& out, int depth) {
        if (depth > maxDepth_)
            return false;
        ++at_;
        Make(out, json::value_t::object);
        json::object_t& members = *out.get_ptr<json::object_t*>();
        SkipSpace();
        if (Take('}'))
            return true;
        std::string key;  // a key with escapes or beyond ASCII, as read
        for (;;) {
            std::string_view name;
            if (!PlainString(name)) {
                key.clear();
                if (!String(key))
                    return false;
                name = key;
            }
            SkipSpace();
            if (!Take(':'))
                return false;
            SkipSpace();
            // A repeated key keeps its last value, as with the library; a new one goes in at the
            // place its search found.
            auto member = members.lower_bound(name);
            if (member == members.end() || member->first != name)
                member = members.emplace_hint(member, std::string(name), nullptr);
            else
                member->second = nullptr;
            if (!Value(member->second, depth))
                return false;
            SkipSpace();
            if (Take('}'))
                return true;
            if (!Take(','))
                return false;
            SkipSpace();
        }
    }

    bool Array(json& out, int depth) {
        if (depth > maxDepth_)
            return false;
        ++at_;
        Make(out, json::value_t::array);
        SkipSpace();
        if (Take(']'))
            return true;
        // The items gather in a buffer kept for this depth and then move into an array of their
        // number: one allocation of the size needed, where growing item by item took several (a
        // vector of three numbers, the commonest array in content, took three).
        if (pending_.size() < static_cast<std::size_t>(depth))
            pending_.resize(static_cast<std::size_t>(depth));
        std::vector<json>& items = pending_[static_cast<std::size_t>(depth) - 1];
        items.clear();
        for (;;) {
            items.emplace_back();
            if (!Value(items.back(), depth))
                return false;
            SkipSpace();
            if (Take(']'))
                break;
            if (!Take(','))
                return false;
            SkipSpace();
        }
        json::array_t& array = *out.get_ptr<json::array_t*>();
        array.reserve(items.size());
        std::move(items.begin(), items.end(), std::back_inserter(array));
        items.clear();
        return true;
    }

    // The four hex digits after "\u", or -1.
    int CodeUnit() {
        if (end_ - at_ < 4)
            return -1;
        int unit = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = HexDigit(at_[i]);
            if (digit < 0)
                return -1;
            unit = unit * 16 + digit;
        }
        at_ += 4;
        return unit;
    }

    static void AppendUtf8(std::string& out, std::uint32_t cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    bool Escape(std::string& out) {
        if (at_ == end_)
            return false;
        const char c = *at_++;
        switch (c) {
            case '"':
            case '\\':
            case '/':
                out += c;
                return true;
            case 'b':
                out += '\b';
                return true;
            case 'f':
                out += '\f';
                return true;
            case 'n':
                out += '\n';
                return true;
            case 'r':
                out += '\r';
                return true;
            case 't':
                out += '\t';
                return true;
            case 'u': {
                const int first = CodeUnit();
                if (first < 0 || (first >= 0xDC00 && first <= 0xDFFF))
                    return false;
                std::uint32_t cp = static_cast<std::uint32_t>(first);
                if (first >= 0xD800 && first <= 0xDBFF) {
                    if (!Take('\\') || !Take('u'))
                        return false;
                    const int second = CodeUnit();
                    if (second < 0xDC00 || second > 0xDFFF)
                        return false;
                    cp = 0x10000 + ((cp - 0xD800) << 10) + static_cast<std::uint32_t>(second - 0xDC00);
                }
                AppendUtf8(out, cp);
                return true;
            }
            default:
                return false;
        }
    }

    // One UTF-8 sequence of two to four bytes, checked as the library checks it (no overlong forms,
    // no surrogates, nothing above U+10FFFF).
    bool Multibyte(std::string& out) {
        const auto byte = [this](std::ptrdiff_t i) { return static_cast<unsigned char>(at_[i]); };
        const unsigned char lead = byte(0);
        int more = 0;
        unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
        if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        if (end_ - at_ <= more)
            return false;
        if (byte(1) < low || byte(1) > high)
            return false;
        for (int i = 2; i <= more; ++i) {
            if (byte(i) < 0x80 || byte(i) > 0xBF)
                return false;
        }
        out.append(at_, static_cast<std::size_t>(more + 1));
        at_ += more + 1;
        return true;
    }

    bool String(std::string& out) {
        if (!Take('"'))
            return false;
        for (;;) {
            const char* run = at_;
            while (at_ < end_) {
                const unsigned char c = static_cast<unsigned char>(*at_);
                if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80)
                    break;
                ++at_;
            }
            out.append(run, static_cast<std::size_t>(at_ - run));
            if (at_ == end_)
                return false;
            const unsigned char c = static_cast<unsigned char>(*at_);
            if (c == '"') {
                ++at_;
                return true;
            }
            if (c < 0x20)
                return false;
            if (c == '\\') {
                ++at_;
                if (!Escape(out))
                    return false;
            } else if (!Multibyte(out)) {
                return false;
            }
        }
    }

    // A string with nothing to unescape or check (printable ASCII, no backslash): its text between
    // the quotes, and the reader past it. Otherwise false, and the reader where it was.
    bool PlainString(std::string_view& out) {
        if (at_ == end_ || *at_ != '"')
            return false;
        for (const char* p = at_ + 1; p < end_; ++p) {
            const unsigned char c = static_cast<unsigned char>(*p);
            if (c == '"') {
                out = std::string_view(at_ + 1, static_cast<std::size_t>(p - at_ - 1));
                at_ = p + 1;
                return true;
            }
            if (c == '\\' || c < 0x20 || c >= 0x80)
                return false;
        }
        return false;
    }

    bool Number(json& out) {
        const char* start = at_;
        json_number::Scan number;
        if (!json_number::ScanNumber(at_, end_, number))
            return false;
        at_ = number.end;
        if (number.isFloat) {
            double value = 0.0;
            if (!json_number::Decimal(start, at_, value))
                return false;
            Make(out, value);
            return true;
        }
        std::uint64_t magnitude = 0;
        if (!json_number::Magnitude(number, magnitude))
            return false;  // the library reads it as a floating-point number
        if (!number.negative) {
            Make(out, magnitude);
        } else {
            if (magnitude > static_cast<std::uint64_t>(INT64_MAX) + 1)
                return false;
            Make(out, magnitude == static_cast<std::uint64_t>(INT64_MAX) + 1
                          ? INT64_MIN
                          : -static_cast<std::int64_t>(magnitude));
        }
        return true;
    }

    const char* at_;
    const char* end_;
    int maxDepth_;
    std::string text_;  // a string value being read
    // The items of the arrays being read, by depth (a deque: a deeper array adds a buffer while the
    // outer ones hold theirs).
    std::deque<std::vector<json>> pending_;
};

}  // namespace

bool ReadJson(std::string_view text, nlohmann::json& out, int maxDepth) {
    out = nullptr;
    return Reader(text, maxDepth).Document(out);
}

}  // namespace engine
