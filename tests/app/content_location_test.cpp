/*
 * Checks that the content folder is found from an executable's path, using a throwaway install
 * tree in the temp folder, and that the running program's own path is absolute and exists.
 */
#include "app/content_location.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace app {
namespace {

namespace fs = std::filesystem;

TEST(ContentLocation, AnInstalledBinaryFindsTheShareFolderBesideItsBinFolder) {
    // The process id keeps test runs going on at the same time out of each other's tree.
    fs::path prefix = fs::temp_directory_path() / ("rw_prefix_" + std::to_string(::getpid()));
    fs::remove_all(prefix);
    fs::create_directories(prefix / "bin");
    fs::path exe = prefix / "bin" / "rotorwatch";
    // A folder of that name without the content's own top folder is not taken for content.
    fs::create_directories(prefix / "share/rotorwatch/content");
    EXPECT_EQ(InstalledContentRoot(exe), "");
    fs::create_directories(prefix / "share/rotorwatch/content/Assets");
    EXPECT_EQ(InstalledContentRoot(exe), (prefix / "share/rotorwatch/content").string());
    EXPECT_EQ(InstalledContentRoot(prefix / "bin/../bin/rotorwatch"),
              (prefix / "share/rotorwatch/content").string());
    // Only the folder directly above bin counts: prefix/deeper has no share folder, and the one a
    // level higher is not used.
    EXPECT_EQ(InstalledContentRoot(prefix / "deeper/bin/rotorwatch"), "");
    EXPECT_EQ(InstalledContentRoot(""), "");
    fs::remove_all(prefix);
}

TEST(ContentLocation, TheExecutablePathIsTheRunningProgram) {
    fs::path self = ExecutablePath("ignored");
    EXPECT_TRUE(self.is_absolute());
    EXPECT_TRUE(fs::exists(self));
}

}  // namespace
}  // namespace app
