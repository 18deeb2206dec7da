#pragma once
// Makes the copies World::Clone hands out: the objects of a subtree first, then each component from
// what its registry made it from, then the reference fields, then one joint wake-up.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/field_reader.h"

namespace engine {

class Component;
class GameObject;
class Transform;
class World;

class ObjectCloner : private ReferenceSink {
public:
    explicit ObjectCloner(World& world) : world_(world) {}

    GameObject* Clone(GameObject& original, Transform* parent);

private:
    void CopyComponents(GameObject& from, GameObject& to);
    void Bind(const FieldReader& reader, std::string_view key, std::string path, Assign assign) override;

    World& world_;
    std::map<const GameObject*, GameObject*> copies_;
    const Component* source_ = nullptr;
    std::vector<std::pair<std::string, Ref<GameObject>>> sourceReferences_;  // of the component being made
    std::vector<std::pair<Assign, Ref<GameObject>>> pending_;
};

}  // namespace engine
