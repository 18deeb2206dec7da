// Save files as a hostile run leaves them: bad keys, unreadable files, failing disks, two runs at once.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "fixture.h"
#include "framework/settings_store.h"

namespace framework {
namespace {

using testing_support::LogCapture;
using testing_support::TempDir;
namespace fs = std::filesystem;

// A file that can not be opened gives an empty string, not an error, so comparing the result with
// non-empty text also checks that the file is there.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Matches the mark anywhere in the name, so numbered copies such as ".unreadable.1" count as well
// as the first ".unreadable".
int AsideCopies(const fs::path& dir) {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(dir))
        n += entry.path().filename().string().find(".unreadable") != std::string::npos ? 1 : 0;
    return n;
}

// Load() returns false in every case here, yet the file is moved aside only where no key at all
// could be kept. As long as one key was read, the file stays in its place.
TEST(SettingsStoreFile, ReadsKeyByKeyAndSetsAsideOnlyAFileWithNothingReadable) {
    struct Case {
        const char* name;
        const char* text;
        // The full set of keys expected, not a sample: its size is compared with Count(), so a key
        // kept by mistake fails the case too.
        std::vector<const char*> kept;
        const char* warning;  // a part of the warning, naming the bad key
        bool setAside;
    };
    const Case cases[] = {
        {"a number out of range",
         R"({"Setting.Language": "English", "bad": 1e999, "n": null, "a": [1], "Level": 2})",
         {"Setting.Language", "n", "a", "Level"},
         "'bad'",
         false},
        {"out of range inside an array", R"({"a": [1, 1e999], "Level": 2})", {"Level"}, "'a'", false},
        {"a cut-off file", R"({"Level": 2, "Gold": 5, "x": )", {"Level", "Gold"}, "read only in part", false},
        {"a bad value after good keys", R"({"Level": 2, "x": nope, "y": 3})", {"Level", "y"}, "'x'", false},
        {"nothing readable", R"({"bad": 1e999})", {}, "'bad'", true},
        {"not JSON", "garbage", {}, "can not be read", true},
        {"not an object", "[1, 2]", {}, "not a JSON object", true},
        {"nested deeper than any save", "", {}, "nested too deeply", true},
    };
    // Must live as long as the loop, because the last case points into this string instead of
    // owning its text. The 100,000 brackets are balanced, so it is the depth that is wrong and not
    // the syntax.
    const std::string deep = R"({"Level": )" + std::string(100000, '[') + std::string(100000, ']') + "}";
    // Taken by value because the table is const and the deep case has its text put in here.
    for (Case c : cases) {
        if (std::string_view(c.name) == "nested deeper than any save")
            c.text = deep.c_str();
        SCOPED_TRACE(c.name);
        // A new folder for each case keeps the copies set aside by one case out of the next one's
        // count.
        TempDir dir;
        LogCapture log;
        dir.Write(SettingsStore::kDefaultFileName, c.text);
        SettingsStore s(dir.path());
        EXPECT_FALSE(s.Load()) << "a file read only in part is reported";
        // In the first case five members are written and 1e999 is too large for a double, so four
        // must remain. A null and an array count as kept values.
        EXPECT_EQ(s.Count(), static_cast<int>(c.kept.size())) << log.All();
        for (const char* key : c.kept)
            EXPECT_TRUE(s.HasSetting(key)) << key;
        EXPECT_TRUE(log.Contains(c.warning)) << log.All();
        EXPECT_EQ(AsideCopies(dir.path()), c.setAside ? 1 : 0);
        EXPECT_EQ(fs::exists(dir.path() / SettingsStore::kDefaultFileName), !c.setAside);
        // False from Load() does not mean that saving is off. With bad content the store goes on
        // saving; the next test has the cases where it must not.
        EXPECT_TRUE(s.Saving());
    }
}

// Here the content is never seen, so the store can not know what it would destroy. It must neither
// write over the file nor move it aside, and it stops saving for the whole run.
TEST(SettingsStoreFile, AFileThatExistsButCanNotBeReadIsNotReplaced) {
    struct Case {
        const char* name;
        // Puts the obstacle at the settings file's path before the store is created.
        std::function<void(const fs::path&)> make;
        bool needsNonRoot;
    };
    const Case cases[] = {
        {"a folder in its place", [](const fs::path& f) { fs::create_directories(f / "inside"); }, false},
        {"a named pipe", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }, false},
        {"a link to a device", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }, false},
        {"over the size limit",
         [](const fs::path& f) {
             std::ofstream(f) << R"({"Level": 7})";
             // Growing the file pads it with zero bytes to one byte past the limit. The stream
             // above is a temporary, closed at the end of its statement, so the text is on the
             // file before the size changes.
             fs::resize_file(f, SettingsStore::kMaxFileBytes + 1);
         },
         false},
        {"no permission to read",
         [](const fs::path& f) {
             std::ofstream(f) << R"({"Level": 7})";
             fs::permissions(f, fs::perms::none);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Root passes the permission check, so the file would load and the case would fail for a
        // reason outside the store.
        if (c.needsNonRoot && ::geteuid() == 0) {
            std::printf("note: skipping '%s': root reads files whatever their permissions\n", c.name);
            continue;
        }
        TempDir dir;
        LogCapture log;
        const fs::path file = dir.path() / SettingsStore::kDefaultFileName;
        c.make(file);
        SettingsStore s(dir.path());
        EXPECT_FALSE(s.Load());
        EXPECT_FALSE(s.Saving());
        // A changed value gives the saves below something to write.
        s.SetInt("Level", 1);
        for (int i = 0; i < 5; ++i)
            EXPECT_FALSE(s.SaveIfDirty());
        EXPECT_FALSE(s.Save());
        // Five calls of SaveIfDirty() and one of Save() are refused, yet the log may hold a single
        // line about it.
        EXPECT_EQ(log.Count("not saved in this run"), 1) << "said once: " << log.All();
        EXPECT_TRUE(log.Contains("can not be read")) << log.All();
        EXPECT_EQ(AsideCopies(dir.path()), 0) << "nothing is moved aside";
        // symlink_status looks at the link itself. Following it would test the device, which
        // exists whether or not the link was replaced.
        EXPECT_TRUE(fs::exists(fs::symlink_status(file))) << "left in its place";
        if (fs::is_directory(file)) {
            EXPECT_TRUE(fs::is_directory(file / "inside"));
        }
        // Only a small regular file is compared. The one grown past the limit has padding after
        // its text, and reading through the device link would never end.
        if (fs::is_regular_file(fs::symlink_status(file)) && fs::file_size(file) < 100) {
            // The read right has to come back first; without it ReadFile would return an empty
            // string.
            fs::permissions(file, fs::perms::owner_all, fs::perm_options::add);
            EXPECT_EQ(ReadFile(file), R"({"Level": 7})");
        }
    }
}

// Runs on a clock the test moves by hand, so the pauses are checked without waiting. The pauses
// between tries double from half a second: 0.5, 1, 2, 4 and 8 s.
TEST(SettingsStoreFile, AFailedSaveIsRetriedAfterGrowingPausesAndLoggedOnce) {
    TempDir dir;
    LogCapture log;
    // A file where the save folder should be.
    dir.Write("save", "not a folder");
    SettingsStore s(dir.path() / "save");
    SettingsStore::Clock::time_point now{};
    // The clock reads the local variable by reference, so adding to it moves the store's time.
    s.SetClock([&now] { return now; });
    // A save folder that can not hold a file counts as having no settings yet, so loading succeeds
    // and the trouble shows up only when saving.
    EXPECT_TRUE(s.Load());
    s.SetInt("Level", 3);
    int tries = 0;
    std::vector<double> triedAt;
    // 1,200 frames of 16 ms make 19.2 s on the store's clock, enough for the try at 15.5 s but not
    // for another after a longer pause.
    for (int frame = 0; frame < 60 * 20; ++frame) {
        s.SaveIfDirty();
        // The count changes only when a save was really tried and failed. Calls that fall inside a
        // pause leave it alone, so each change marks the time of one try.
        if (s.FailedSaves() != tries) {
            tries = s.FailedSaves();
            triedAt.push_back(std::chrono::duration<double>(now.time_since_epoch()).count());
        }
        now += std::chrono::milliseconds(16);
    }
    // 20 s of frames: tries at 0, 0.5, 1.5, 3.5, 7.5 and 15.5 s, not 1,200.
    ASSERT_EQ(tries, 6) << log.All();
    // Starts at 2 because two gaps need three times. With tries near 0, 0.5 and 1.5 s the first
    // check compares a gap of 1 s with one of 0.5 s.
    for (size_t i = 2; i < triedAt.size(); ++i)
        EXPECT_GT(triedAt[i] - triedAt[i - 1], triedAt[i - 1] - triedAt[i - 2]) << "the pauses grow";
    EXPECT_EQ(log.Count("Settings are not saved"), 1) << log.All();
    // The value must stay marked as unsaved, or the retry after the repair below would have
    // nothing to write.
    EXPECT_TRUE(s.Dirty());

    fs::remove(dir.path() / "save");
    // Jumps by the longest pause there is, so the next try is due however far the pauses have
    // grown.
    now += SettingsStore::kMaxRetryPause;
    EXPECT_TRUE(s.SaveIfDirty());
    EXPECT_TRUE(log.Contains("saved again after 6 failed tries")) << log.All();
    EXPECT_EQ(s.FailedSaves(), 0);
    // A second store reads the value from disk; asking the first would only show what it holds in
    // memory.
    SettingsStore back(dir.path() / "save");
    ASSERT_TRUE(back.Load());
    EXPECT_EQ(back.GetInt("Level"), 3);
}

TEST(SettingsStoreFile, TwoWritersInOneFolderUseTemporaryFilesOfTheirOwn) {
    TempDir dir;
    LogCapture log;
    SettingsStore a(dir.path());
    SettingsStore b(dir.path());
    // Both load before either saves, so neither starts from the other's value.
    ASSERT_TRUE(a.Load());
    ASSERT_TRUE(b.Load());
    a.SetInt("Level", 1);
    b.SetInt("Level", 2);
    bool bSaved = false;
    // b writes its whole file while a's temporary file waits to be renamed.
    a.SetBeforeCommitHook([&] { bSaved = b.Save(); });
    // The order is: a writes its temporary file, the hook runs b's whole save, then a renames its
    // file over b's. With a shared temporary name, b would have written into or renamed away a's
    // file. The value goes from 2 to 1.
    EXPECT_TRUE(a.Save()) << log.All();
    EXPECT_TRUE(bSaved) << log.All();
    SettingsStore c(dir.path());
    ASSERT_TRUE(c.Load());
    EXPECT_EQ(c.GetInt("Level"), 1) << "the last rename wins, whole";
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

// Run only in a process of its own by the test below (exec of this program with disabled tests on).
TEST(SettingsStoreFile, DISABLED_SecondProcess) {
    // The parent passes the folder through the environment, because the new process starts with
    // none of its variables.
    const char* folder = std::getenv("RW_SECOND_SAVE_DIR");
    ASSERT_NE(folder, nullptr);
    // Written before any check, so the parent can tell that this test ran. An exit code of 0 alone
    // would not show that the filter matched it.
    std::ofstream(fs::path(folder) / "second.ran") << "1";
    LogCapture log;
    SettingsStore second(folder);
    second.Load();
    EXPECT_EQ(second.GetInt("Level"), 4) << "the second run reads the saved progress";
    second.SetInt("Level", 9);
    // Both ways of saving are refused, and the warning must still be logged once.
    EXPECT_FALSE(second.Save());
    EXPECT_FALSE(second.SaveIfDirty());
    EXPECT_FALSE(second.Saving());
    EXPECT_EQ(second.GetInt("Level"), 9) << "it plays on with its own values";
    EXPECT_EQ(log.Count("another run is using the save folder"), 1) << log.All();
}

// Needs a true second process: stores within one process share the lock on the folder, so a second
// store here would be let through.
TEST(SettingsStoreFile, ASecondProcessOnTheSaveFolderPlaysWithoutSaving) {
    TempDir dir;
    SettingsStore first(dir.path());
    ASSERT_TRUE(first.Load());
    first.SetInt("Level", 4);
    ASSERT_TRUE(first.Save());
    const std::string before = ReadFile(dir.path() / SettingsStore::kDefaultFileName);
    // Empties the output buffers before the fork, so pending text is printed once and ahead of the
    // child's.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::setenv("RW_SECOND_SAVE_DIR", dir.path().c_str(), 1);
        // The child starts this same program afresh with a filter for the one disabled test. After
        // a plain fork it would still carry a copy of the first store. The exit with 127 is
        // reached only if the start fails.
        const std::string self = fs::read_symlink("/proc/self/exe").string();
        ::execl(self.c_str(), self.c_str(), "--gtest_filter=SettingsStoreFile.DISABLED_SecondProcess",
                "--gtest_also_run_disabled_tests", nullptr);
        ::_exit(127);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit code has a meaning only when the process ended by itself and not by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the second process must warn and not save";
    EXPECT_TRUE(fs::exists(dir.path() / "second.ran")) << "the second process did not run its checks";
    fs::remove(dir.path() / "second.ran");
    // The child set Level to 9; the same bytes as before show that none of it reached the file.
    EXPECT_EQ(ReadFile(dir.path() / SettingsStore::kDefaultFileName), before);
    EXPECT_TRUE(first.Saving());
    // The end of the second process must not cost the first one its hold on the folder.
    first.SetInt("Level", 5);
    EXPECT_TRUE(first.Save()) << "the first run saves on";
}

TEST(SettingsStoreFile, OnlyTheNewestSetAsideCopiesAreKept) {
    TempDir dir;
    LogCapture log;
    // Each round plants one bad file and loads it with a new store, so three more copies are set
    // aside than may stay.
    for (int i = 0; i < SettingsStore::kKeptCopies + 3; ++i) {
        dir.Write(SettingsStore::kDefaultFileName, "garbage " + std::to_string(i));
        SettingsStore s(dir.path());
        EXPECT_FALSE(s.Load());
    }
    EXPECT_EQ(AsideCopies(dir.path()), SettingsStore::kKeptCopies);
    std::vector<std::string> texts;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        if (entry.path().filename().string().find(".unreadable") != std::string::npos)
            texts.push_back(ReadFile(entry.path()));
    }
    // A folder is listed in no fixed order, so the texts are sorted. This matches the counted list
    // below while the numbers have one digit, that is for up to 7 kept copies; "garbage 10" would
    // sort before "garbage 3".
    std::sort(texts.begin(), texts.end());
    std::vector<std::string> newest;
    // Rounds 0, 1 and 2 are the oldest, so the copies expected to stay start at 3.
    for (int i = 3; i < SettingsStore::kKeptCopies + 3; ++i)
        newest.push_back("garbage " + std::to_string(i));
    EXPECT_EQ(texts, newest) << "the oldest copies went, the newest stayed";
}

// The file itself is good JSON and loads. Only the caller, who reads the record inside the string,
// can find it bad, so it has to ask for the copy.
TEST(SettingsStoreFile, ACopyIsKeptBeforeASaveReplacesAnUnreadablePart) {
    TempDir dir;
    LogCapture log;
    const std::string old = R"({"Setting.User": "{\"LevelIndex\": \"x\"}"})";
    dir.Write(SettingsStore::kDefaultFileName, old);
    SettingsStore s(dir.path());
    ASSERT_TRUE(s.Load());
    // Only notes the wish. The copy is made by the next Save(), from the file as it is before
    // being replaced.
    s.KeepCopyBeforeNextSave("a member of the record can not be read");
    s.SetInt("Level", 2);
    ASSERT_TRUE(s.Save());
    ASSERT_EQ(AsideCopies(dir.path()), 1);
    EXPECT_EQ(ReadFile(dir.path() / (std::string(SettingsStore::kDefaultFileName) + ".unreadable")), old);
    // The request is used up by the first save, so this one must not add a second copy of a file
    // that is good by now.
    s.SetInt("Level", 3);
    ASSERT_TRUE(s.Save());
    EXPECT_EQ(AsideCopies(dir.path()), 1) << "one copy, before the first save only";
}

TEST(SettingsStoreFile, AFailingDiskKeepsTheSavedFileAndTheSaveWorksOnceItIsBack) {
    struct Case {
        const char* name;
        int error;                // 0: the write takes no byte and says nothing
        long bytesBeforeFailing;  // what the disk takes before it fails
    };
    const Case cases[] = {
        {"a full disk", ENOSPC, 0},
        {"a disk that fills up during the write", ENOSPC, 7},
        {"a device error", EIO, 0},
        {"a write that takes nothing", 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        LogCapture log;
        SettingsStore s(dir.path());
        SettingsStore::Clock::time_point now{};
        s.SetClock([&now] { return now; });
        ASSERT_TRUE(s.Load());
        // A good save first gives the later failures something to damage: Level 2 on disk against
        // 3 in memory.
        s.SetInt("Level", 2);
        s.SetString("Setting.Language", "English");
        ASSERT_TRUE(s.Save());
        const fs::path file = dir.path() / SettingsStore::kDefaultFileName;
        const std::string saved = ReadFile(file);

        bool failing = true;
        // Counts over all tries and is not reset, so only the first try gets bytes through. In the
        // case of 7 bytes, the first write takes 7 and each one after it fails.
        long taken = 0;
        s.SetWriteFunction([&](int fd, const char* data, std::size_t size) -> long {
            if (!failing)
                return ::write(fd, data, size);
            if (taken < c.bytesBeforeFailing) {
                // A short write, as the system call allows: the store has to go on with the rest,
                // and meets the failure on its next call.
                const long n = ::write(fd, data, std::min<std::size_t>(size, c.bytesBeforeFailing - taken));
                taken += n;
                return n;
            }
            if (c.error == 0)
                return 0;
            errno = c.error;
            return -1;
        });
        s.SetInt("Level", 3);
        // 9.6 s of frames hold several tries. The result must be false both for a failed try and
        // for a frame that only waits.
        for (int frame = 0; frame < 600; ++frame) {
            EXPECT_FALSE(s.SaveIfDirty());
            now += std::chrono::milliseconds(16);
        }
        EXPECT_EQ(log.Count("Settings are not saved"), 1) << "said once, not every frame: " << log.All();
        // A write that takes nothing sets no error code, so the store is expected to report it as
        // a full disk.
        EXPECT_TRUE(log.Contains(std::strerror(c.error == 0 ? ENOSPC : c.error))) << log.All();
        EXPECT_EQ(s.GetInt("Level"), 3) << "the run goes on with its values";
        EXPECT_EQ(ReadFile(file), saved) << "the saved file is untouched";
        for (const auto& entry : fs::directory_iterator(dir.path()))
            EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
        {
            // Reads the folder while the first store still holds the newer value: the disk has 2,
            // the run has 3.
            SettingsStore other(dir.path());
            ASSERT_TRUE(other.Load()) << "what was saved before still loads";
            EXPECT_EQ(other.GetInt("Level"), 2);
            EXPECT_EQ(other.GetString("Setting.Language"), "English");
        }

        failing = false;
        now += SettingsStore::kMaxRetryPause;
        EXPECT_TRUE(s.SaveIfDirty()) << log.All();
        EXPECT_EQ(s.FailedSaves(), 0);
        SettingsStore back(dir.path());
        ASSERT_TRUE(back.Load());
        EXPECT_EQ(back.GetInt("Level"), 3);
        EXPECT_EQ(back.GetString("Setting.Language"), "English");
    }
}

TEST(SettingsStoreFile, TemporaryFilesOfAKilledRunAreRemovedByTheNextRun) {
    TempDir dir;
    LogCapture log;
    const std::string saved = R"({"Level": 4})";
    dir.Write(SettingsStore::kDefaultFileName, saved);
    const std::string name = SettingsStore::kDefaultFileName;
    // Whole and newer than the saved file, yet it must not be used: only the rename makes a text
    // the saved one.
    dir.Write(name + ".tmp.a1B2c3", R"({"Level": 5})");
    dir.Write(name + ".tmp.Zz9yX8", R"({"Lev)");
    // Has the same ending but another base name, so a match on ".tmp." alone would wrongly remove
    // it.
    dir.Write("Other.json.tmp.a1B2c3", "another file's");
    {
        // Stays alive until the end of the block, so this run already holds the lock when the
        // sibling loads.
        SettingsStore s(dir.path());
        ASSERT_TRUE(s.Load());
        EXPECT_EQ(s.GetInt("Level"), 4) << "the renamed file is the saved one, not a temporary one";
        EXPECT_FALSE(fs::exists(dir.path() / (name + ".tmp.a1B2c3")));
        EXPECT_FALSE(fs::exists(dir.path() / (name + ".tmp.Zz9yX8")));
        EXPECT_TRUE(fs::exists(dir.path() / "Other.json.tmp.a1B2c3")) << "only this file's are removed";
        EXPECT_EQ(ReadFile(dir.path() / name), saved);
        EXPECT_EQ(log.Count("left by a run that stopped while saving"), 2) << log.All();

        // A second store of the same run shares the lock: a temporary file may be its sibling's, in use.
        dir.Write(name + ".tmp.InUse1", "{}");
        SettingsStore sibling(dir.path());
        ASSERT_TRUE(sibling.Load());
        EXPECT_TRUE(fs::exists(dir.path() / (name + ".tmp.InUse1")));
    }
}

}  // namespace
}  // namespace framework
