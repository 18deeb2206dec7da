/*
 * Feeds small config texts to the manager, from a file below a temporary content root or straight
 * as a string, and checks the typed values read back. Reading without a default throws on a
 * missing key or a value of the wrong type, while a failed load returns false and leaves its
 * reason in the captured log.
 */
#include "framework/config_manager.h"

#include <gtest/gtest.h>

#include "engine/core/content_root.h"
#include "fixture.h"
#include "framework/error.h"

namespace framework {
namespace {

using testing_support::LogCapture;
using testing_support::TempDir;

class ConfigTest : public ::testing::Test {
protected:
    // content is built from dir and config from content, so the members must stay declared in this
    // order.
    ConfigTest() : content(dir.path()), config(content) {}
    TempDir dir;
    engine::ContentRoot content;
    ConfigManager config;
    LogCapture log;
};

TEST_F(ConfigTest, ReadsTypedValuesFromTheDefaultConfig) {
    // The comment and the blank line count for nothing, which leaves five keys. Only the first '='
    // on a line splits it, so Title keeps its second one.
    dir.Write("Assets/GameMain/Configs/DefaultConfig.txt",
              "# Game settings\r\n"
              "MaxLevelCount = 20\r\n"
              "\r\n"
              "Game.ShowBullet=True\r\n"
              "Gun.SpeedFirePoint = 0.25\n"
              "Title = Rotor watch = fun\n"
              "Empty =\n");
    ASSERT_TRUE(config.LoadConfig("DefaultConfig")) << log.All();
    EXPECT_EQ(config.GetInt("MaxLevelCount"), 20);
    EXPECT_TRUE(config.GetBool("Game.ShowBullet"));
    EXPECT_FLOAT_EQ(config.GetFloat("Gun.SpeedFirePoint"), 0.25f);
    EXPECT_EQ(config.GetString("Title"), "Rotor watch = fun");
    EXPECT_EQ(config.GetString("Empty"), "");
    EXPECT_EQ(config.GetInt("Absent", 7), 7);
    EXPECT_EQ(config.Count(), 5);
}

TEST_F(ConfigTest, AMissingKeyIsAnErrorThatNamesIt) {
    ASSERT_TRUE(config.ParseConfig("Game.GunnerID = 40001\n", "DefaultConfig.txt"));
    try {
        config.GetInt("MaxLevelCount");
        FAIL() << "a missing key must throw";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("'MaxLevelCount'"), std::string::npos) << e.what();
    }
    // The key is present here, so the throw comes from its value, 40001.
    EXPECT_THROW(config.GetBool("Game.GunnerID"), Error) << "a number is not a bool";
    EXPECT_THROW(config.GetFloat("Missing"), Error);
    EXPECT_EQ(config.GetInt("Game.GunnerID", 0), 40001);
}

TEST_F(ConfigTest, BadLinesFailTheLoadWithFileAndLine) {
    struct Case {
        std::string text;
        std::string message;
    };
    // Lines are numbered from 1. The first three texts open with a valid line, so a count of 0
    // afterwards shows that it was dropped too.
    for (const Case& c :
         std::vector<Case>{{"A = 1\nno equals sign\n", "DefaultConfig.txt:2: expected 'Key = Value'"},
                           {"A = 1\n = 2\n", "DefaultConfig.txt:2: the key before '=' is empty"},
                           {"A = 1\r\nA = 2\r\n", "DefaultConfig.txt:2: the key 'A' is repeated"},
                           {"B = x\\q\n", "DefaultConfig.txt:1: unknown escape"}}) {
        ConfigManager fresh(content);
        log.lines.clear();
        EXPECT_FALSE(fresh.ParseConfig(c.text, "DefaultConfig.txt"));
        EXPECT_TRUE(log.Contains(c.message)) << log.All();
        EXPECT_EQ(fresh.Count(), 0) << "nothing of a bad file is kept";
    }
    EXPECT_FALSE(config.LoadConfig("Nope"));
    EXPECT_TRUE(log.Contains("Can not load config 'Nope'"));
}

}  // namespace
}  // namespace framework
