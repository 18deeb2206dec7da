/*
 * Saves through one SettingsStore and mostly reads back through a second one on the same folder,
 * so that what is checked has passed through the file and not just through memory. Some tests step
 * into that path: the before-commit hook stops a save between writing the temporary file and
 * renaming it, and TempDir plants text the store did not write. ReadFile and TemporaryFiles look
 * at the folder itself, past the store, to show which files a save or a load left there.
 */
#include "framework/settings_store.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "fixture.h"

namespace framework {
namespace {

using testing_support::LogCapture;
using testing_support::TempDir;

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Matches by the start of the name, so any ending after ".tmp" counts and the settings file itself
// does not.
int TemporaryFiles(const std::filesystem::path& dir) {
    const std::string prefix = std::string(SettingsStore::kDefaultFileName) + ".tmp";
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        n += entry.path().filename().string().starts_with(prefix) ? 1 : 0;
    return n;
}

// Thrown by the commit hook to leave Save() before the rename. A type of its own keeps it apart
// from a real error.
struct SimulatedCrash {};

TEST(SettingsStore, KeepsTypedValuesAndObjectsAcrossRuns) {
    TempDir dir;
    // Its members are not in alphabetical order, so a store that parsed and sorted the text would
    // not give back the same string.
    const std::string user =
        R"({"GoldCount":0,"LevelIndex":1,"UILevelIndex":1,"GameCount":0,"OpenLuckyBoxIndex":1,"OwnerKeyCount":0})";
    {
        SettingsStore s(dir.path() / "save");
        EXPECT_TRUE(s.Load()) << "no file yet: an empty store";
        EXPECT_EQ(s.Count(), 0);
        s.SetBool("Setting.MusicMuted", true);
        s.SetInt("Count", -3);
        s.SetFloat("Setting.MusicVolume", 0.3f);
        s.SetString("Setting.Language", "ChineseSimplified");
        EXPECT_TRUE(s.SetObject("Setting.User", user));
        // Text that does not parse is refused and leaves no entry behind, as the missing "Broken"
        // shows after the reload.
        EXPECT_FALSE(s.SetObject("Broken", "{not json"));
        EXPECT_TRUE(s.Dirty());
        ASSERT_TRUE(s.Save());
        EXPECT_FALSE(s.Dirty());
    }
    SettingsStore s(dir.path() / "save");
    ASSERT_TRUE(s.Load());
    EXPECT_TRUE(s.GetBool("Setting.MusicMuted"));
    EXPECT_EQ(s.GetInt("Count"), -3);
    EXPECT_FLOAT_EQ(s.GetFloat("Setting.MusicVolume"), 0.3f);
    EXPECT_EQ(s.GetString("Setting.Language"), "ChineseSimplified");
    EXPECT_EQ(s.GetObject("Setting.User"), user) << "the object's JSON text comes back as written";
    EXPECT_FALSE(s.GetObject("Broken").has_value());
    EXPECT_EQ(s.GetInt("Setting.Language", 5), 5) << "another kind of value gives the fallback";
    EXPECT_TRUE(s.RemoveSetting("Count"));
    EXPECT_FALSE(s.HasSetting("Count"));
}

// The rename is the moment a save counts. Stopped before it, the old file must hold its old bytes
// and still load.
TEST(SettingsStore, ACrashBetweenWriteAndRenameLeavesTheOldFile) {
    TempDir dir;
    {
        SettingsStore s(dir.path());
        s.SetInt("Level", 1);
        ASSERT_TRUE(s.Save());
    }
    const std::string before = ReadFile(dir.path() / SettingsStore::kDefaultFileName);
    {
        SettingsStore s(dir.path());
        ASSERT_TRUE(s.Load());
        s.SetInt("Level", 2);
        s.SetBeforeCommitHook([] { throw SimulatedCrash{}; });
        EXPECT_THROW(s.Save(), SimulatedCrash);
    }
    // The new text reached the disk only in the temporary file; the settings file is untouched.
    EXPECT_EQ(ReadFile(dir.path() / SettingsStore::kDefaultFileName), before);
    // The exception passes through Save() without a clean-up, as a killed process would leave
    // things.
    EXPECT_EQ(TemporaryFiles(dir.path()), 1) << "the new text is left in a temporary file of its own";
    SettingsStore after(dir.path());
    ASSERT_TRUE(after.Load());
    EXPECT_EQ(after.GetInt("Level"), 1);
    after.SetInt("Level", 3);
    ASSERT_TRUE(after.Save()) << "the leftover temporary file does not stop the next save";
    SettingsStore again(dir.path());
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.GetInt("Level"), 3);
}

TEST(SettingsStore, AnUnreadableFileIsMovedAsideAndTheStoreStartsEmpty) {
    // In the first text the number runs up to the end of the file, so nothing shows that it is
    // whole, and no key is kept. The second is good JSON, but not an object.
    for (const std::string& bad : {std::string("{\"Level\": 2"), std::string("[1, 2]")}) {
        TempDir dir;
        LogCapture log;
        dir.Write(SettingsStore::kDefaultFileName, bad);
        dir.Write("other.txt", "kept");
        SettingsStore s(dir.path());
        EXPECT_FALSE(s.Load());
        EXPECT_EQ(s.Count(), 0);
        EXPECT_TRUE(log.Contains("can not be read")) << log.All();
        std::filesystem::path aside =
            dir.path() / (std::string(SettingsStore::kDefaultFileName) + ".unreadable");
        EXPECT_EQ(ReadFile(aside), bad) << "the unreadable file is kept, moved aside";
        EXPECT_EQ(ReadFile(dir.path() / "other.txt"), "kept");
        s.SetInt("Level", 1);
        // The store may save again at once, because the bad file has left the name free.
        ASSERT_TRUE(s.Save());
        // A second bad file does not overwrite the first one moved aside.
        dir.Write(SettingsStore::kDefaultFileName, "garbage");
        SettingsStore t(dir.path());
        EXPECT_FALSE(t.Load());
        EXPECT_EQ(ReadFile(aside), bad);
        EXPECT_EQ(ReadFile(dir.path() / (std::string(SettingsStore::kDefaultFileName) + ".unreadable.1")),
                  "garbage");
    }
}

// The store must carry values it has no getter for, or one save would drop them from the file.
TEST(SettingsStore, ValuesOfOtherJsonKindsAreKeptAndWrittenBackAsTheyAre) {
    TempDir dir;
    LogCapture log;
    const std::string file =
        R"({"Setting.Language": "English", "a": [1, {"b": null}], "o": {"c": 2}, "n": null,)"
        R"( "big": 18446744073709551615})";
    dir.Write(SettingsStore::kDefaultFileName, file);
    SettingsStore s(dir.path());
    ASSERT_TRUE(s.Load()) << log.All();
    EXPECT_EQ(s.Count(), 5);
    EXPECT_EQ(s.GetString("Setting.Language"), "English");
    EXPECT_EQ(s.KindOf("Setting.Language"), "a string");
    EXPECT_EQ(s.KindOf("missing"), "nothing");
    struct Kind {
        const char* key;
        const char* kind;
    };
    // "big" is the largest unsigned 64-bit number. It is still "a number" by kind, but the getters
    // for int and float both give their fallback for it.
    for (const Kind& k : {Kind{"a", "a JSON array"}, Kind{"o", "a JSON object"}, Kind{"n", "null"},
                          Kind{"big", "a number"}}) {
        SCOPED_TRACE(k.key);
        EXPECT_EQ(s.KindOf(k.key), k.kind);
        EXPECT_TRUE(s.HasSetting(k.key));
        EXPECT_FALSE(s.GetObject(k.key).has_value()) << "only JSON text is an object here";
        EXPECT_EQ(s.GetInt(k.key, 4), 4);
        EXPECT_FLOAT_EQ(s.GetFloat(k.key, 0.5f), 0.5f);
        EXPECT_EQ(s.GetString(k.key, "x"), "x");
    }
    s.SetInt("Level", 2);
    ASSERT_TRUE(s.Save());
    // Parsed values are compared instead of text, so spacing and the order of members do not
    // matter.
    nlohmann::json expected = nlohmann::json::parse(file);
    expected["Level"] = 2;
    EXPECT_EQ(nlohmann::json::parse(ReadFile(dir.path() / SettingsStore::kDefaultFileName)), expected);
}

}  // namespace
}  // namespace framework
