#pragma once
// What damages a destructible building it runs into: a bullet or a monster.

namespace ZorSpace {

class IDamage {
public:
    virtual ~IDamage() = default;
    /// The damage this object deals to a building it touches.
    virtual int GetDamageValue() const = 0;
    /// The building reports the contact back; `destroy` is false when this contact collapsed it.
    virtual void DamageFadeBack(bool destroy) = 0;
};

}  // namespace ZorSpace
