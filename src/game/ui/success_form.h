#pragma once
// The form of a won level: counts the survivors as they board the helicopter, one slot at a time,
// with a rating of a tenth per survivor, spins its background rays, switches between its two end
// panels as the end sequence reports, and hands the result back to the game mode on its button.

#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "framework/form_logic.h"
#include "game/flow/event_subscriptions.h"
#include "game/ui/common_button.h"
#include "libs/tween/tween.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace ZorSpace {

class GameResultArgs;
class GamenEndEvent;
class NpcSurvivalEvent;

class SuccessForm : public framework::FormLogic {
public:
    std::string TypeName() const override { return "SuccessForm"; }

    void RefreshPanel1();
    void OnNpcSurvivalEvent(framework::EventSender sender, const NpcSurvivalEvent& e);
    void OnGameEndEvent(framework::EventSender sender, const GamenEndEvent& e);

    std::shared_ptr<GameResultArgs> m_ResultArgs;
    engine::Ref<CommonButton> m_NextBtn;
    engine::Ref<engine::GameObject> Panel1;
    engine::Ref<engine::GameObject> Panel2;
    engine::Ref<engine::GameObject> RotateBG;
    engine::Ref<engine::GameObject> PeopleNode;
    engine::Ref<engine::Text> SuccessRade;
    engine::Ref<engine::GameObject> m_TextTransform;
    int Survival = 0;
    /// Each slot's filled mark (child 1 of the slot), null for a slot without one.
    std::vector<engine::Ref<engine::GameObject>> m_Transforms;
    tween::Tween m_CahcedTweener;

protected:
    void OnInit(const framework::UserDataPtr& userData) override;
    void OnOpen(const framework::UserDataPtr& userData) override;
    void OnClose(bool isShutdown, const framework::UserDataPtr& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    EventSubscriptions m_Events;
};

}  // namespace ZorSpace
