/*
 * Ties one availability flag to the object's active state; between Appear and Disappear,
 * SetVisible may switch the object alone.
 */
#include "framework/instance_logic.h"

#include "engine/core/game_object.h"

namespace framework {

bool InstanceLogic::Visible() const {
    return available_ && gameObject()->activeSelf();
}

void InstanceLogic::SetVisible(bool visible) {
    if (!available_)
        return;
    gameObject()->SetActive(visible);
}

void InstanceLogic::OnInit(const UserDataPtr&) {}
void InstanceLogic::OnRecycle() {}
void InstanceLogic::OnUpdate(float, float) {}

void InstanceLogic::Appear() {
    // The flag goes first, so code run by the activation already sees Available() as true.
    available_ = true;
    gameObject()->SetActive(true);
}

void InstanceLogic::Disappear() {
    gameObject()->SetActive(false);
    available_ = false;
}

}  // namespace framework
