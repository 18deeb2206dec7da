/*
 * Checks how text gets from a dictionary to the screen: entries are read from a file chosen by
 * language and dictionary name, or parsed straight from a string, then looked up by key and filled
 * with arguments. Missing keys and formats that don't fit yield visible text instead of an
 * exception. The last test pins down how numbers print, a rule that dictionary strings, FormatText
 * and Error::Format share.
 */
#include "framework/localization.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/content_root.h"
#include "fixture.h"
#include "framework/error.h"

namespace framework {
namespace {

using testing_support::LogCapture;
using testing_support::TempDir;

TEST(Localization, LoadsTheLanguagesDictionaryAndFormatsArguments) {
    TempDir dir;
    LogCapture log;
    engine::ContentRoot content(dir.path());
    // The doubled backslash puts a backslash and an n into the file, which the reader turns into a
    // line break inside the value; a plain \n ends the entry. The line starting with # is skipped.
    dir.Write("Assets/GameMain/Localization/ChineseSimplified/Dictionaries/Default.txt",
              "# 主界面\nHome.Level = 第{0}关\nHome.GunSpeed = 射速 {0}/{1}\nTwoLines = a\\nb\nBraces = {0} "
              "{{x}}\n");
    // The same key in another language shows that SetLanguage decides which folder is read.
    dir.Write("Assets/GameMain/Localization/English/Dictionaries/Default.txt", "Home.Level = Level {0}\n");
    Localization loc(content);
    loc.SetLanguage("ChineseSimplified");
    ASSERT_TRUE(loc.LoadDictionary("Default")) << log.All();
    EXPECT_EQ(loc.GetString("Home.Level", 3), "第3关");
    EXPECT_EQ(loc.GetString("Home.GunSpeed", 12, "s"), "射速 12/s");
    EXPECT_EQ(loc.GetString("TwoLines"), "a\nb");
    EXPECT_EQ(loc.GetString("Braces"), "{0} {{x}}") << "without arguments the text is used as written";
    // With an argument the text goes through formatting, so {0} becomes 1 and the doubled braces
    // shrink to single ones.
    EXPECT_EQ(loc.GetString("Braces", 1), "1 {x}");
    ASSERT_NE(loc.GetRawString("Home.Level"), nullptr);
    EXPECT_EQ(*loc.GetRawString("Home.Level"), "第{0}关");
    EXPECT_EQ(loc.GetRawString("Nope"), nullptr);
}

TEST(Localization, MissingKeysAndBadFormatsStayVisible) {
    TempDir dir;
    LogCapture log;
    engine::ContentRoot content(dir.path());
    Localization loc(content);
    ASSERT_TRUE(loc.ParseDictionary("Odd = {0} and {1}\n", "Default.txt"));
    EXPECT_EQ(loc.GetString("Home.Level"), Localization::MissingKeyText("Home.Level"));
    EXPECT_NE(loc.GetString("Home.Level").find("Home.Level"), std::string::npos);
    // A missing key gives the same text with arguments as without.
    EXPECT_EQ(loc.GetString("Home.Level", 1), Localization::MissingKeyText("Home.Level"));
    EXPECT_EQ(loc.GetString("Odd", 1), "{0} and {1}") << "too few arguments: the text as written";
    EXPECT_TRUE(log.Contains("Can not format string"));
    // Keys must be unique across all dictionaries parsed into one object, not just within one. The
    // message names the second source and its line, counted from 1.
    EXPECT_FALSE(loc.ParseDictionary("Odd = again\n", "Extra.txt"));
    EXPECT_TRUE(log.Contains("Extra.txt:1: the key 'Odd' is repeated"));
    EXPECT_FALSE(loc.LoadDictionary("Default"));
    EXPECT_TRUE(log.Contains("Can not load dictionary 'Default'"));
}

// Floats read as a player expects: short general form, at most 7 significant digits (15 for doubles).
TEST(Localization, NumbersPrintInShortGeneralForm) {
    // 9 * 0.1f is really about 0.90000004 and shows as 0.9 once cut to 7 digits. 1234567 just
    // fits, while 12345678 has 8 digits and turns to exponent form, rounded to 1.234568e+07.
    // Negative zero loses its sign.
    struct Case {
        float value;
        const char* shown;
    } cases[] = {
        {9 * 0.1f, "0.9"},
        {3 * 0.1f, "0.3"},
        {10 * 0.1f, "1"},
        {0.0f, "0"},
        {-0.0f, "0"},
        {-2.5f, "-2.5"},
        {1234567.0f, "1234567"},
        {12345678.0f, "1.234568e+07"},
        {0.0001f, "0.0001"},
        {1.0f / 3.0f, "0.3333333"},
        {100.0f, "100"},
    };
    TempDir dir;
    engine::ContentRoot content(dir.path());
    Localization loc(content);
    ASSERT_TRUE(loc.ParseDictionary("Rating = {0}\nTwo = {0} of {1:.2f}\n", "Default.txt"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(FormatText("{0}", c.value), c.shown);
        EXPECT_EQ(loc.GetString("Rating", c.value), c.shown);
    }
    // The sum is really 0.30000000000000004; the error sits in the 17th digit, beyond the 15 kept.
    EXPECT_EQ(FormatText("{0}", 0.1 + 0.2), "0.3") << "doubles keep 15 digits";
    EXPECT_EQ(FormatText("{0}", 2.0 / 3.0), "0.666666666666667");
    EXPECT_EQ(loc.GetString("Two", 0.5f, 0.5f), "0.5 of 0.50") << "an explicit format is used as written";
    EXPECT_EQ(FormatText("{0} {1} {2}", 7, "s", 1.5f), "7 s 1.5");
    // One argument used twice: .2f sets its own digits, while >5 gives only a width, so the short
    // form 0.5 is padded to five characters.
    EXPECT_EQ(FormatText("{0:.2f}|{0:>5}", 0.5f), "0.50|  0.5");
    EXPECT_STREQ(Error::Format("speed {0}", 9 * 0.1f).what(), "speed 0.9") << "errors format numbers alike";
    std::vector<std::string> parts{"a", "b"};
    // Arguments that aren't plain numbers, such as a joined list, pass through next to ones that
    // are.
    EXPECT_STREQ(Error::Format("{0} {1}", 1.5, fmt::join(parts, ",")).what(), "1.5 a,b");
}

}  // namespace
}  // namespace framework
