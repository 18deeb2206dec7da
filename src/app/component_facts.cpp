#include "app/component_facts.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"

namespace app {

ComponentFacts& ComponentFactsCache::Check(const engine::GameObject& go) {
    const std::uint32_t index = go.HandleIndex();
    if (index >= entries_.size())
        entries_.resize(index + 1);
    if (!entries_[index])
        entries_[index] = std::make_unique<Entry>();
    Entry& entry = *entries_[index];
    if (!Same(entry, go))
        Read(entry, go);
    entry.checked = look_;
    return entry.facts;
}

// A handle names one object for good (a slot's generation changes when its object dies), so equal
// handles in the same order are the same live components.
bool ComponentFactsCache::Same(const Entry& entry, const engine::GameObject& go) {
    if (!entry.read || entry.generation != go.HandleGeneration())
        return false;
    const auto& components = go.components();
    if (components.size() != entry.components.size())
        return false;
    for (size_t i = 0; i < components.size(); ++i) {
        const engine::Component& c = *components[i];
        if (c.HandleIndex() != entry.components[i].index ||
            c.HandleGeneration() != entry.components[i].generation)
            return false;
    }
    return true;
}

void ComponentFactsCache::Read(Entry& entry, const engine::GameObject& go) {
    entry.read = true;
    entry.generation = go.HandleGeneration();
    entry.components.clear();
    entry.facts = ComponentFacts{};
    ComponentFacts& facts = entry.facts;
    for (const auto& component : go.components()) {
        const engine::Component* c = component.get();
        entry.components.push_back({c->HandleIndex(), c->HandleGeneration()});
        if (const auto* collider = dynamic_cast<const engine::Collider*>(c))
            facts.colliders.push_back(collider);
    }
    facts.body = go.GetComponent<engine::Rigidbody>();
    facts.renderer = go.GetComponent<engine::MeshRenderer>();
    facts.animator = go.GetComponent<engine::Animator>();
}

}  // namespace app
