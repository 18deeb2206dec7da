/*
 * Holds ReadJson against nlohmann's parser, which serves as the reference: text that ReadJson
 * accepts must give the same value down to the number kind and the bits of each double. The inputs
 * are the content files, hand-picked texts, random decimals and randomly damaged copies of a valid
 * document. ReadJson may refuse text that the library can read, since it returns false and leaves
 * the choice to its caller, but it must not accept text and read it differently. The last test
 * checks that ParseJsonText still reports a fault with its file and line.
 */
#include "engine/core/json_reader.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <bit>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/core/content_root.h"
#include "engine/core/json_limits.h"
#include "engine/core/scene_loader.h"

namespace engine {
namespace {

using nlohmann::json;

// Equal down to the kind of number and the bits of a float (json's own == takes 1 and 1.0 as equal).
::testing::AssertionResult Same(const json& a, const json& b, const std::string& at = "") {
    // The library stores unsigned, signed and floating numbers as separate types, so 1, -1 and 1.0
    // all differ here. Past this check both sides can be read as the one type.
    if (a.type() != b.type())
        return ::testing::AssertionFailure() << at << ": " << a.type_name() << " vs " << b.type_name();
    switch (a.type()) {
        case json::value_t::object: {
            if (a.size() != b.size())
                return ::testing::AssertionFailure()
                       << at << ": " << a.size() << " vs " << b.size() << " members";
            // Objects keep their members sorted by key, so walking both in step pairs them up
            // whatever their order in the text. The size check above keeps j from running past its
            // end.
            for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
                if (i.key() != j.key())
                    return ::testing::AssertionFailure() << at << ": key " << i.key() << " vs " << j.key();
                // The path grows with each level, so a failure deep in a file names its place,
                // such as /components/0/speed.
                auto inner = Same(*i, *j, at + "/" + i.key());
                if (!inner)
                    return inner;
            }
            return ::testing::AssertionSuccess();
        }
        case json::value_t::array: {
            if (a.size() != b.size())
                return ::testing::AssertionFailure()
                       << at << ": " << a.size() << " vs " << b.size() << " items";
            for (size_t i = 0; i < a.size(); ++i) {
                auto inner = Same(a[i], b[i], at + "/" + std::to_string(i));
                if (!inner)
                    return inner;
            }
            return ::testing::AssertionSuccess();
        }
        // Comparing bits tells -0.0 from 0.0, which == takes as equal, and shows a difference in
        // the last place that dump() might be needed to make readable.
        case json::value_t::number_float:
            if (std::bit_cast<std::uint64_t>(a.get<double>()) !=
                std::bit_cast<std::uint64_t>(b.get<double>()))
                return ::testing::AssertionFailure() << at << ": " << a.dump() << " vs " << b.dump();
            return ::testing::AssertionSuccess();
        default:
            if (a != b)
                return ::testing::AssertionFailure() << at << ": " << a.dump() << " vs " << b.dump();
            return ::testing::AssertionSuccess();
    }
}

// What the library makes of the text, or discarded when it refuses it.
json Library(const std::string& text) {
    // The arguments mean no callback and no exceptions: a fault comes back as a discarded value
    // that the caller has to check for.
    return json::parse(text, nullptr, false);
}

TEST(JsonReader, ReadsEveryContentFileAsTheLibraryDoes) {
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(RW_SOURCE_DIR "/content")) {
        if (entry.path().extension() != ".json")
            continue;
        // Binary mode keeps line endings as they are on disk, so both parsers see the file's exact
        // bytes.
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        json quick;
        ASSERT_TRUE(ReadJson(text.str(), quick, kMaxJsonDepth)) << entry.path();
        EXPECT_TRUE(Same(quick, json::parse(text.str()))) << entry.path();
        ++files;
    }
    // Guards against a pass that compared next to nothing, for instance after the content has
    // moved elsewhere.
    EXPECT_GT(files, 50);
}

TEST(JsonReader, TakesWellFormedTextAsTheLibraryDoes) {
    // The long integers are the limits of 64 bits, 2^64 - 1, 2^63 - 1 and -2^63; one step past the
    // outer two is refused in a later test. "-0" is a signed integer while "-0.0" is a float, and
    // for a repeated key the last value stands, so "b" ends up as 2.
    const std::vector<std::string> texts = {
        "0",
        "-0",
        "7",
        "-7",
        "18446744073709551615",
        "9223372036854775807",
        "-9223372036854775808",
        "0.5",
        "-0.0",
        "1e3",
        "1E+3",
        "2.5e-3",
        "123456789.123456789e-5",
        "1.7976931348623157e308",
        "4.9406564584124654e-324",
        "true",
        "false",
        "null",
        "\"\"",
        "[]",
        "{}",
        " \t\r\n[ 1 , 2 ]\n",
        "\xEF\xBB\xBF{\"bom\": 1}",
        R"({"b": 1, "a": [true, null, {"c": "d"}], "b": 2})",
        // A key repeated once plainly and once escaped (or beyond ASCII) is the one key.
        "{\"A\": 1, \"\\u0041\": 2, \"caf\\u00e9\": 3, \"caf\xC3\xA9\": [4], \"\": 5, \"z\": \"\\\"q\"}",
        R"("\" \\ \/ \b \f \n \r \t \u0041 \u00e9 \u20AC \ud83d\ude00 \u0000")",
        "\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \x7F\"",
        R"({"":{"":[[[]]]}})",
        "[1.0, 1, -1, 1e0, 100e-2]",
        // Indents of every length, runs of eight spaces and more, and space up to the very end.
        "[1,\n                 2,\t        \r\n                3]         ",
        "{\"a\":        1}        ",
        "       [ ]",
        "{\n  \"k\": [\n    {\n      \"deep\": \"        not space\"\n    }\n  ]\n}\n",
    };
    for (const std::string& text : texts) {
        json quick;
        ASSERT_TRUE(ReadJson(text, quick, kMaxJsonDepth)) << text;
        EXPECT_TRUE(Same(quick, json::parse(text))) << text;
    }
}

// Decimals of every length, point and power, about the edges of what a double holds exactly (2^53,
// 10^22), come out to the bit as the library reads them.
TEST(JsonReader, ReadsDecimalsToTheBitAsTheLibraryDoes) {
    // 9007199254740992 is 2^53, and the next whole number, ending in 993, has no exact double, so
    // it must be rounded as the library rounds it. In the same way 1e22 is exact and 1e23 is not.
    std::vector<std::string> texts = {
        "9007199254740992.0",
        "9007199254740993.0",
        "9007199254740991e-22",
        "9007199254740993e-22",
        "1e22",
        "1e23",
        "1e-22",
        "1e-23",
        "-0.037",
        "0.1",
        "0.30000000000000004",
        "4.35",
        "1234567890123456789.5",
        "0.000000000000000000000000001",
        "-0e-30",
        "17.5e+21",
    };
    // A fixed seed gives the same texts on each run, so a failure can be repeated.
    std::mt19937_64 random(11);
    for (int i = 0; i < 20000; ++i) {
        // One to 19 digits; the largest such number, 10^19 - 1, still fits in an unsigned 64-bit
        // integer.
        const int digits = 1 + static_cast<int>(random() % 19);
        std::string text = random() % 2 ? "-" : "";
        std::string mantissa;
        for (int d = 0; d < digits; ++d)
            mantissa += static_cast<char>('0' + random() % 10);
        // No leading zero before the point, as JSON has it.
        const size_t point = 1 + random() % static_cast<size_t>(digits);
        // At least one digit falls before the point, as JSON requires. With mantissa 0427 and
        // point 2, whole is "04", becomes "14" below, and the text starts 14.27.
        std::string whole = mantissa.substr(0, point);
        if (whole.size() > 1 && whole[0] == '0')
            whole[0] = '1';
        text += whole;
        // When no digits are left for the fraction, half of the texts get ".0" and the others stay
        // without a point, so plain integers are tried as well.
        if (point < mantissa.size() || random() % 2)
            text += "." + (point < mantissa.size() ? mantissa.substr(point) : "0");
        // Powers run from -30 to 30, reaching past 10^22 on both sides; positive ones are written
        // without a plus sign.
        if (random() % 2)
            text += "e" + std::to_string(static_cast<int>(random() % 61) - 30);
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        json quick;
        ASSERT_TRUE(ReadJson(text, quick, kMaxJsonDepth)) << text;
        ASSERT_TRUE(Same(quick, json::parse(text))) << text;
    }
}

// Whatever the reader gives up on, the library either refuses too or reads in a way the reader leaves
// to it (integers beyond 64 bits, numbers out of a double's range).
TEST(JsonReader, GivesUpOnTextItDoesNotTake) {
    // Covers number grammar, separators, quoting, escapes with half a surrogate pair, and
    // malformed UTF-8: overlong forms, encoded surrogates, values beyond U+10FFFF, cut-off and
    // stray bytes. The last entry is well formed but nests 129 deep.
    const std::vector<std::string> texts = {
        "",
        " ",
        "01",
        "-",
        "+1",
        ".5",
        "1.",
        "1e",
        "1e+",
        "-01",
        "0x10",
        "NaN",
        "Infinity",
        "[1,]",
        "[1 2]",
        "{\"a\":1,}",
        "{\"a\" 1}",
        "{a:1}",
        "{'a':1}",
        "[1] x",
        "\"open",
        "\"bad \\x escape\"",
        "\"tab\tinside\"",
        "\"\\u12\"",
        "\"\\ud83d\"",
        "\"\\ude00\"",
        "\"\\ud83d\\u0041\"",
        "\"\xC0\xAF\"",
        "\"\xE0\x80\xAF\"",
        "\"\xED\xA0\x80\"",
        "\"\xF4\x90\x80\x80\"",
        "\"\xF5\x80\x80\x80\"",
        "\"\xC3\"",
        "\"\x80\"",
        "// comment\n1",
        "tru",
        "nul",
        "1e400",
        "-1e400",
        "18446744073709551616",
        "-9223372036854775809",
        "1e-400",
        std::string(129, '[') + std::string(129, ']'),
    };
    for (const std::string& text : texts) {
        json quick;
        EXPECT_FALSE(ReadJson(text, quick, kMaxJsonDepth)) << text;
    }
    // The library does read these three, the integers as floats and 1e-400 by underflow, so a
    // refusal by the reader must not be taken to mean that the text is invalid.
    for (const char* number : {"1e-400", "18446744073709551616", "-9223372036854775809"})
        EXPECT_FALSE(Library(number).is_discarded()) << number << " is the library's to read";
    json deep;
    // 128 levels pass and the 129 in the list above do not, so both numbers must move if
    // kMaxJsonDepth changes.
    EXPECT_TRUE(ReadJson(std::string(128, '[') + std::string(128, ']'), deep, kMaxJsonDepth));
    // A value read into one that holds something replaces it, whole.
    json reused = json::parse(R"({"a": [1, 2, {"b": "a string longer than fifteen"}]})");
    EXPECT_TRUE(ReadJson(R"([{"c": 3}, "d"])", reused, kMaxJsonDepth));
    EXPECT_EQ(reused, json::parse(R"([{"c": 3}, "d"])"));
    EXPECT_TRUE(ReadJson("7", reused, kMaxJsonDepth));
    // json(7) is signed and the parsed 7 unsigned; == compares their values, where Same would
    // report a mismatch.
    EXPECT_EQ(reused, json(7));
}

// Damaged copies of a well-formed text: when the reader takes one, the library reads it the same way.
TEST(JsonReader, NeverTakesWhatTheLibraryReadsOtherwise) {
    const std::string base =
        R"({"name": "Cube", "tag": "Untagged", "position": [0.5, -1.25e2, 3], "active": true,)"
        R"( "components": [{"type": "Spinner", "speed": -12, "label": "caf\u00e9 \"x\""}], "n": null})";
    // Mostly characters that mean something to a JSON parser, plus single bytes of UTF-8
    // sequences, so that edits hit the structure, numbers, escapes and encoding.
    const std::string alphabet = "{}[]\":,.-+eE0123456789 \\ux\t\xC3\xA9\x80";
    std::mt19937 random(7);
    int taken = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string text = base;
        const int edits = 1 + static_cast<int>(random() % 3);
        for (int e = 0; e < edits; ++e) {
            const size_t at = random() % text.size();
            const char c = alphabet[random() % alphabet.size()];
            // Overwrite, insert or delete one byte. With at most three edits the text stays close
            // to valid, and some edits, such as a changed digit, leave it well formed.
            switch (random() % 3) {
                case 0:
                    text[at] = c;
                    break;
                case 1:
                    text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), c);
                    break;
                default:
                    text.erase(at, 1);
                    break;
            }
        }
        json quick;
        // A refusal proves nothing either way here; only accepted texts are compared.
        if (!ReadJson(text, quick, kMaxJsonDepth))
            continue;
        ++taken;
        const json library = Library(text);
        ASSERT_FALSE(library.is_discarded()) << text;
        ASSERT_TRUE(Same(quick, library)) << text;
    }
    // Keeps the test from passing with a reader that refuses nearly everything: over 1000 of the
    // 20000 texts must have been compared.
    EXPECT_GT(taken, 1000);
}

// The content loader's parse keeps its errors: the reader only speeds up text that is well formed.
TEST(JsonReader, ParseJsonTextStillReportsFaults) {
    EXPECT_TRUE(
        Same(ParseJsonText("{\"a\": [1, 2.5, \"x\"]}", "x.json"), json::parse("{\"a\": [1, 2.5, \"x\"]}")));
    try {
        ParseJsonText("{\"a\": 01}", "x.json");
        FAIL() << "accepted a leading zero";
    } catch (const ContentError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("x.json:1:", 0), 0u) << e.what();
    }
}

}  // namespace
}  // namespace engine
