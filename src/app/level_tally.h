#pragma once
// What one level of an autoplay run came to, read from the run's trace lines: the level shown, the
// result, how long it was played, survivors rescued, shots fired and shots that met a monster.

#include <string>
#include <string_view>

namespace app {

class LevelTally {
public:
    struct Level {
        int shownLevel = 0;  // the number the player sees
        int level = 0;       // the content's level
        bool decided = false;
        bool success = false;
        double seconds = 0.0;  // real seconds from the start of play to the result
        int rescued = 0;       // survivors that boarded the helicopter
        int shots = 0;
        int hits = 0;  // shots whose ray met an object on the "Monster" layer
    };

    /// Takes one trace line (JSON); lines of other kinds, and lines that do not parse, are ignored.
    void Read(std::string_view line);
    /// The level being played (or the one last decided, until Close).
    const Level& current() const { return current_; }
    /// Ends the current level and starts counting a fresh one; returns the one ended.
    Level Close();

    /// "level=3 result=success seconds=42.5 rescued=7 shots=310 hits=255"
    static std::string Format(const Level& level);

private:
    Level current_;
    double startedAt_ = 0.0;
};

}  // namespace app
