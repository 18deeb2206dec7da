/*
 * Supplies the default behaviour of the entity hooks: visibility on show and hide, and the
 * transform's parent on attach and detach.
 */
#include "framework/entity_logic.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "framework/entity_group.h"

namespace framework {

void EntityLogic::OnShow(const UserDataPtr&) {
    Appear();
}

void EntityLogic::OnHide(bool, const UserDataPtr&) {
    Disappear();
}

void EntityLogic::OnAttached(EntityLogic&, engine::Transform&, const UserDataPtr&) {}
void EntityLogic::OnDetached(EntityLogic&, const UserDataPtr&) {}

void EntityLogic::OnAttachTo(EntityLogic&, engine::Transform& parentTransform, const UserDataPtr&) {
    transform().SetParent(&parentTransform, true);
}

// Without a group, or once its root object is destroyed, the entity stays where it is in the
// hierarchy.
void EntityLogic::OnDetachFrom(EntityLogic&, const UserDataPtr&) {
    if (group_ && group_->Root())
        transform().SetParent(&group_->Root()->transform(), true);
}

}  // namespace framework
