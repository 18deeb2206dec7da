/*
 * Stores the transform's game object rather than the transform itself, so Get fetches the
 * transform anew while that object lives.
 */
#include "game/entity/transform_ref.h"

#include "engine/core/game_object.h"

namespace ZorSpace {

TransformRef::TransformRef(engine::Transform* t) : object_(t ? &t->gameObject() : nullptr) {}

engine::Transform* TransformRef::Get() const {
    engine::GameObject* go = object_.Get();
    return go ? &go->transform() : nullptr;
}

}  // namespace ZorSpace
