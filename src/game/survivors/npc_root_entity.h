#pragma once
// The survivor group as an entity. It registers itself with the game driver when shown; the crowd
// itself comes with the survivor group's own code.

#include "game/entity/entity.h"

namespace ZorSpace {

class NpcRootEntity : public Entity {
public:
    /// The survivors cower (the opening sequence's panic).
    void NpcFear();
    bool Feared() const { return m_Fear; }
    /// Seconds the survivors need to jump into the helicopter.
    float EvacuationTotalTime() const;

protected:
    void OnShow(const framework::UserDataPtr& userData) override;

private:
    bool m_Fear = false;
};

}  // namespace ZorSpace
