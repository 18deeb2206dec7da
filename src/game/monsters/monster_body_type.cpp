/*
 * Matches a part's exact, case-sensitive name against two fixed lists. No name is in both, so
 * trying the hearts first does not affect the result.
 */
#include "game/monsters/monster_body_type.h"

#include <array>

namespace ZorSpace {

MonsterBodyType BodyTypeOfPartName(std::string_view name) {
    static constexpr std::array<std::string_view, 6> hearts{"Monster_5",  "Monster_6",    "Monster_9",
                                                            "Monster_17", "Monster_18_1", "Monster_19"};
    static constexpr std::array<std::string_view, 4> dynamics{"Monster_2", "Monster_3", "Monster_4",
                                                              "Monster_11"};
    for (std::string_view h : hearts) {
        if (name == h)
            return MonsterBodyType::Heart;
    }
    for (std::string_view d : dynamics) {
        if (name == d)
            return MonsterBodyType::Dynamic;
    }
    // Unlisted names end here, as "Monster_18" does: only "Monster_18_1" is a heart.
    return MonsterBodyType::Static;
}

}  // namespace ZorSpace
