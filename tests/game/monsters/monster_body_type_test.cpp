/*
 * Checks the table of part names that decides whether a monster part is a heart, dynamic or
 * static.
 */
#include "game/monsters/monster_body_type.h"

#include <gtest/gtest.h>

namespace ZorSpace {
namespace {

// The exact name decides: a name that only begins like a dynamic or heart part is a static part.
TEST(MonsterBodyType, ExactNamesOfHeartAndDynamicPartsEverythingElseStatic) {
    struct Case {
        const char* name;
        MonsterBodyType type;
    };
    // The near misses matter most: Monster_18_1 is a heart but Monster_18 is not, and a suffix, a
    // lower-case first letter, a trailing space or an empty name all end up static.
    const Case cases[] = {
        {"Monster_5", MonsterBodyType::Heart},    {"Monster_6", MonsterBodyType::Heart},
        {"Monster_9", MonsterBodyType::Heart},    {"Monster_17", MonsterBodyType::Heart},
        {"Monster_18_1", MonsterBodyType::Heart}, {"Monster_19", MonsterBodyType::Heart},
        {"Monster_2", MonsterBodyType::Dynamic},  {"Monster_3", MonsterBodyType::Dynamic},
        {"Monster_4", MonsterBodyType::Dynamic},  {"Monster_11", MonsterBodyType::Dynamic},
        {"Monster_2x", MonsterBodyType::Static},  {"Monster_18", MonsterBodyType::Static},
        {"monster_2", MonsterBodyType::Static},   {"Monster_2 ", MonsterBodyType::Static},
        {"Body", MonsterBodyType::Static},        {"", MonsterBodyType::Static},
    };
    // The quotes in the message make an empty name or a trailing space visible when a case fails.
    for (const Case& c : cases)
        EXPECT_EQ(BodyTypeOfPartName(c.name), c.type) << "'" << c.name << "'";
}

}  // namespace
}  // namespace ZorSpace
