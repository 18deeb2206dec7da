#pragma once
// The game speed: how fast game time runs (writes the engine's time scale). 1 is normal.

namespace framework {

class GameSpeed {
public:
    static constexpr float kNormal = 1.0f;

    float Speed() const;
    /// Sets the speed; negative or non-finite values are refused with a warning. 0 stops game time.
    void SetSpeed(float speed);
    void ResetNormalGameSpeed() { SetSpeed(kNormal); }
    bool IsNormalGameSpeed() const { return Speed() == kNormal; }
};

}  // namespace framework
