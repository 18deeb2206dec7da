/*
 * Pins down which texts ParseInt32, ParseFloat and ParseBool accept; for the others they return an
 * empty optional. One table gives each text to both number parsers, since a text can be a good
 * float and no integer. The second test takes a leading plus through TextColumns and
 * ConfigManager, where callers meet these rules.
 */
#include "framework/text_parse.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/content_root.h"
#include "fixture.h"
#include "framework/config_manager.h"
#include "framework/error.h"
#include "framework/text_columns.h"

namespace framework {
namespace {

// The one set of number rules that data tables, config values and survivor positions share.
TEST(TextParse, NumbersTakeOneOptionalSignAndSurroundingBlanksAndNothingElse) {
    struct Case {
        const char* text;
        std::optional<std::int32_t> integer;
        std::optional<float> number;
    };
    // 2147483648 is one past the largest 32-bit integer, so only the float is read, and 1e39 is
    // past the largest float, so neither is. The smallest integer is written as a subtraction
    // because 2147483648 does not fit an int before the minus is applied.
    const Case cases[] = {
        {"42", 42, 42.0f},
        {"+42", 42, 42.0f},
        {"-42", -42, -42.0f},
        {" \t+7 ", 7, 7.0f},
        {"007", 7, 7.0f},
        {"2147483647", 2147483647, 2147483647.0f},
        {"-2147483648", -2147483647 - 1, -2147483648.0f},
        {"2147483648", std::nullopt, 2147483648.0f},
        {"1.5", std::nullopt, 1.5f},
        {"+.5", std::nullopt, 0.5f},
        {"-2.5e2", std::nullopt, -250.0f},
        {"1e39", std::nullopt, std::nullopt},
        {"nan", std::nullopt, std::nullopt},
        {"inf", std::nullopt, std::nullopt},
        {"+-5", std::nullopt, std::nullopt},
        {"++5", std::nullopt, std::nullopt},
        {"-+5", std::nullopt, std::nullopt},
        {"+", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"  ", std::nullopt, std::nullopt},
        {"5 5", std::nullopt, std::nullopt},
        {"1,5", std::nullopt, std::nullopt},
        {"0x10", std::nullopt, std::nullopt},
        {"12abc", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseInt32(c.text), c.integer);
        EXPECT_EQ(ParseFloat(c.text), c.number);
    }
    for (const char* yes : {"true", "True", "TRUE", " true "})
        EXPECT_EQ(ParseBool(yes), true) << yes;
    for (const char* no : {"false", "False", "fAlSe"})
        EXPECT_EQ(ParseBool(no), false) << no;
    for (const char* neither : {"", "1", "yes", "truee", "+true"})
        EXPECT_EQ(ParseBool(neither), std::nullopt) << neither;
}

TEST(TextParse, TableColumnsAndConfigValuesReadALeadingPlusAlike) {
    // The tabs leave an empty column in front and another between the numbers, and the two reads
    // are expected to pass over both.
    TextColumns columns("\t+40001\t\t+1.5");
    EXPECT_EQ(columns.ReadInt32(), 40001);
    EXPECT_FLOAT_EQ(columns.ReadFloat(), 1.5f);

    testing_support::TempDir dir;
    engine::ContentRoot content(dir.path());
    ConfigManager config(content);
    // "+-1" does not stop the parsing, because a value is only text until a typed getter reads it.
    // That is why GetInt is the call that throws.
    ASSERT_TRUE(config.ParseConfig("MaxLevelCount = +20\nGun.SpeedFirePoint = +0.5\nBad = +-1\n", "C.txt"));
    EXPECT_EQ(config.GetInt("MaxLevelCount"), 20);
    EXPECT_FLOAT_EQ(config.GetFloat("Gun.SpeedFirePoint"), 0.5f);
    EXPECT_THROW(config.GetInt("Bad"), Error);
}

}  // namespace
}  // namespace framework
