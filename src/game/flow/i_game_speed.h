#pragma once
// What sets the game speed when something enters it.

namespace ZorSpace {

class IGameSpeed {
public:
    virtual ~IGameSpeed() = default;
    virtual float GameSpeed() const = 0;
};

}  // namespace ZorSpace
