#pragma once
// A decorative character standing in the level: idles in its kind's way ("Rap" or "Rook" in its
// object's name) and cheers when the level is won.

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "framework/event_pool.h"
#include "game/flow/event_subscriptions.h"
#include "game/survivors/npc_type.h"

namespace engine {
class Animator;
}

namespace ZorSpace {

class SuccessGameEvent;

class NpcComp : public engine::Component {
public:
    /// Cross-fades to `aniName` unless it is empty or the clip last asked for.
    void CrossFadeAni(std::string_view aniName, float t);

    NpcType Type() const { return m_NpcType; }
    const std::string& CurrentAnimation() const { return m_CurAniName; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnSuccessGame(framework::EventSender sender, const SuccessGameEvent& e);

    engine::Ref<engine::Animator> m_Ani;
    std::string m_CurAniName;
    NpcType m_NpcType = NpcType::None;
    EventSubscriptions m_Events;
};

}  // namespace ZorSpace
