#include "framework/entity_logic.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "framework/entity_group.h"

namespace framework {

void EntityLogic::Bind(const Binding& binding) {
    id_ = binding.id;
    assetName_.assign(binding.assetName);
    logicTypeName_.assign(binding.logicTypeName);
    group_ = binding.group;
}

bool EntityLogic::Visible() const {
    return available_ && gameObject()->activeSelf();
}

void EntityLogic::SetVisible(bool visible) {
    if (!available_)
        return;
    gameObject()->SetActive(visible);
}

void EntityLogic::OnInit(const UserDataPtr&) {}
void EntityLogic::OnRecycle() {}

void EntityLogic::OnShow(const UserDataPtr&) {
    available_ = true;
    gameObject()->SetActive(true);
}

void EntityLogic::OnHide(bool, const UserDataPtr&) {
    gameObject()->SetActive(false);
    available_ = false;
}

void EntityLogic::OnAttached(EntityLogic&, engine::Transform&, const UserDataPtr&) {}
void EntityLogic::OnDetached(EntityLogic&, const UserDataPtr&) {}

void EntityLogic::OnAttachTo(EntityLogic&, engine::Transform& parentTransform, const UserDataPtr&) {
    transform().SetParent(&parentTransform, true);
}

void EntityLogic::OnDetachFrom(EntityLogic&, const UserDataPtr&) {
    if (group_ && group_->Root())
        transform().SetParent(&group_->Root()->transform(), true);
}

void EntityLogic::OnUpdate(float, float) {}

}  // namespace framework
