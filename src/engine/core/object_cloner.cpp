/*
 * Copies an object subtree in passes: list the originals, create all the bare objects, make their
 * components, fill the reference fields, then activate the root. While a component is being made,
 * its registry's reader hands reference fields to Bind, which finds each target and queues the
 * assignment. The map from originals to copies must be complete before the first component is
 * made, since a field may point at any object in the subtree.
 */
#include "engine/core/object_cloner.h"

#include <nlohmann/json.hpp>

#include <typeinfo>

#include "engine/core/component_record.h"
#include "engine/core/component_registry.h"
#include "engine/core/content_root.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"

namespace engine {

GameObject* ObjectCloner::Clone(GameObject& original, Transform* parent) {
    // The original's subtree as it is now: the copy may go under the original itself.
    struct Node {
        GameObject* from;
        int parent;
    };
    std::vector<Node> nodes{{&original, -1}};
    // The list grows while it is walked, so parents always come before their children. It is
    // indexed afresh each time because push_back may move the elements.
    for (size_t i = 0; i < nodes.size(); ++i) {
        for (Transform* c : nodes[i].from->transform().children()) {
            if (!c->gameObject().IsDestroying())
                nodes.push_back({&c->gameObject(), static_cast<int>(i)});
        }
    }

    Scene& scene = parent ? *parent->gameObject().scene() : world_.activeScene();
    std::vector<GameObject*> made;
    for (const Node& n : nodes) {
        GameObject* go = world_.CreateObject(n.from->name(), &scene);
        go->SetTag(n.from->tag());
        go->SetLayer(n.from->layer());
        // The root starts inactive whatever the original's state, which holds the whole copy back
        // until its components and references are in place; its real flag is applied at the end.
        go->SetActive(n.parent < 0 ? false : n.from->activeSelf());
        Transform& t = go->transform();
        const Transform& src = n.from->transform();
        if (n.parent >= 0 || parent) {
            t.SetParent(n.parent >= 0 ? &made[static_cast<size_t>(n.parent)]->transform() : parent, false);
            t.SetLocalPosition(src.localPosition());
            t.SetLocalRotation(src.localRotation());
            t.SetLocalScale(src.localScale());
        } else {
            // With no new parent, the copy's root takes the original's world pose, so a child
            // cloned to the top level stays where it was seen.
            t.SetLocalPosition(src.position());
            t.SetLocalRotation(src.rotation());
            t.SetLocalScale(src.lossyScale());
        }
        copies_[n.from] = go;
        made.push_back(go);
    }
    for (size_t i = 0; i < nodes.size(); ++i)
        CopyComponents(*nodes[i].from, *made[i]);
    // Assignments wait until every object has its components, as a setter may need a component on
    // its target that is made later than the field's owner.
    for (auto& [assign, target] : pending_) {
        std::string problem = assign(target.Get());
        if (!problem.empty())
            Log::Error("Copy of '{}': a reference field is left empty: {}", original.name(), problem);
    }
    world_.ActivateTogether({made.front()}, {original.activeSelf()});
    return made.front();
}

void ObjectCloner::CopyComponents(GameObject& from, GameObject& to) {
    for (const auto& c : from.components()) {
        if (c->destroying_)
            continue;
        const ComponentRegistry* registry = nullptr;
        std::string type;
        static const auto noFields = std::make_shared<const nlohmann::json>(nlohmann::json::object());
        std::shared_ptr<const nlohmann::json> fields = noFields;
        // A record holds the registry, type and fields the component was made from, so the copy
        // starts from those fields and not from values changed since. Without a record, only the
        // registered type name can be recovered.
        if (c->record_) {
            registry = c->record_->registry;
            type = c->record_->type;
            if (c->record_->fields)
                fields = c->record_->fields;
        } else {
            type = ComponentRegistry::Instance().NameOf(*c);
            if (type.empty()) {
                const Component& component = *c;
                Log::Error("Copy of '{}': the component {} is left out: its type is not registered",
                           from.name(), c->TypeName().empty() ? typeid(component).name() : c->TypeName());
                continue;
            }
            registry = &ComponentRegistry::Instance();
            Log::Warning("Copy of '{}': the component '{}' was made in code; the copy has its default fields",
                         from.name(), type);
        }
        FieldReader reader(*fields, "copy of '" + from.name() + "'", "");
        reader.SetReferenceSink(this, "");
        reader.Skip("type");  // a record made by a load is the content object itself
        source_ = c.get();
        // Bind fills this list during Make; clearing it here keeps one component's references out
        // of the next one's record.
        sourceReferences_.clear();
        std::unique_ptr<Component> copy;
        try {
            copy = registry->Make(type, reader, fields);
        } catch (const ContentError& e) {
            Log::Error("Copy of '{}': the component '{}' is left out: {}", from.name(), type, e.what());
            continue;
        }
        // The copy's record gets its own resolved targets, so cloning the copy later follows these
        // and not the original's.
        copy->record_->references = sourceReferences_;
        copy->enabled_ = c->enabled_;
        to.AddComponent(std::move(copy));
    }
    source_ = nullptr;
}

void ObjectCloner::Bind(const FieldReader& reader, std::string_view key, std::string /*path*/,
                        Assign assign) {
    std::string field = reader.FieldPath(key);
    GameObject* target = nullptr;
    if (source_ && source_->record_) {
        // The target comes from the source's recorded references, matched by field path, and not
        // from the path text passed in. With no match the target stays null.
        for (auto& [at, ref] : source_->record_->references) {
            if (at == field)
                target = ref.Get();
        }
    }
    // A target inside the subtree is swapped for its copy, while one outside is kept: a cloned
    // turret aims with its own barrel but still points at the shared player.
    if (auto it = copies_.find(target); it != copies_.end())
        target = it->second;
    sourceReferences_.emplace_back(field, Ref<GameObject>(target));
    pending_.emplace_back(std::move(assign), Ref<GameObject>(target));
}

}  // namespace engine
