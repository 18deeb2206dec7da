/*
 * Chooses the character's kind from its object's name once, at start, and uses that kind again to
 * pick the cheering clip when the success event arrives.
 */
#include "game/survivors/npc_comp.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "game/flow/success_game_event.h"

namespace ZorSpace {

void NpcComp::Start() {
    m_Ani = engine::Ref<engine::Animator>(gameObject()->GetComponent<engine::Animator>());
    // An empty name lets the first idle request through the repeat check in CrossFadeAni.
    m_CurAniName.clear();
    const std::string& name = gameObject()->name();
    // "Rap" is tested first, so it wins in a name holding both words; a name with neither keeps
    // the kind None and gets no clip, now or on success.
    if (name.find("Rap") != std::string::npos) {
        m_NpcType = NpcType::Rap;
        CrossFadeAni("Ani_Npc_Idle", 0.1f);
    } else if (name.find("Rook") != std::string::npos) {
        m_NpcType = NpcType::Rook;
        CrossFadeAni("Ani_Npc_RookIdle", 0.1f);
    }
    m_Events.Subscribe(this, &NpcComp::OnSuccessGame);
}

void NpcComp::OnDestroy() {
    m_Events.UnsubscribeAll();
}

void NpcComp::CrossFadeAni(std::string_view aniName, float t) {
    if (aniName.empty() || aniName == m_CurAniName)
        return;
    if (engine::Animator* animator = m_Ani.Get())
        animator->CrossFade(aniName, t);
    // Stored even without an animator, so it tells what was asked for, not what is playing.
    m_CurAniName = aniName;
}

void NpcComp::OnSuccessGame(framework::EventSender /*sender*/, const SuccessGameEvent& /*e*/) {
    if (m_NpcType == NpcType::Rook)
        CrossFadeAni("Ani_Npc_Rook", 0.1f);
    else if (m_NpcType == NpcType::Rap)
        CrossFadeAni("Ani_Npc_Rap", 0.1f);
}

}  // namespace ZorSpace
