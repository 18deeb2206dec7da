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

// A handle names one object for good (a slot's generation changes when its object dies), and the
// object's components' version moves whenever one joins its list or leaves it.
bool ComponentFactsCache::Same(const Entry& entry, const engine::GameObject& go) {
    return entry.read && entry.generation == go.HandleGeneration() &&
           entry.componentsVersion == go.componentsVersion();
}

void ComponentFactsCache::Read(Entry& entry, const engine::GameObject& go) {
    entry.read = true;
    entry.generation = go.HandleGeneration();
    entry.componentsVersion = go.componentsVersion();
    entry.facts = ComponentFacts{};
    ComponentFacts& facts = entry.facts;
    for (const auto& component : go.components()) {
        const engine::Component* c = component.get();
        if (const auto* collider = dynamic_cast<const engine::Collider*>(c))
            facts.colliders.push_back(collider);
    }
    facts.body = go.GetComponent<engine::Rigidbody>();
    facts.renderer = go.GetComponent<engine::MeshRenderer>();
    facts.animator = go.GetComponent<engine::Animator>();
}

}  // namespace app
