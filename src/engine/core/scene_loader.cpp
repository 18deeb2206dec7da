#include "engine/core/scene_loader.h"

#include <nlohmann/json.hpp>

#include "engine/core/component_registry.h"
#include "engine/core/content_root.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"

namespace engine {

using nlohmann::json;

json ParseJsonText(const std::string& text, std::string_view file) {
    try {
        return json::parse(text);
    } catch (const json::parse_error& e) {
        size_t line = 1, col = 1;
        size_t end = std::min(e.byte == 0 ? 0 : e.byte - 1, text.size());
        for (size_t i = 0; i < end; ++i) {
            if (text[i] == '\n') {
                ++line;
                col = 1;
            } else {
                ++col;
            }
        }
        std::string what = e.what();
        // Keep the reason, drop the library's own position prefix.
        auto colon = what.find("error: ");
        if (colon != std::string::npos)
            what = what.substr(colon + 7);
        throw ContentError(std::string(file) + ":" + std::to_string(line) + ":" + std::to_string(col) + ": " +
                           what);
    }
}

namespace {

constexpr int kMaxPrefabDepth = 16;

}  // namespace

// One load: the objects it made so far (for the all-or-nothing rule) and the components by type per
// object (for prefab overrides).
struct SceneLoader::Build {
    SceneLoader& loader;
    World& world;
    std::map<std::pair<GameObject*, std::string>, Component*> byType;

    void Fail(const std::string& file, const std::string& path, const std::string& message) {
        throw ContentError(file + ": " + (path.empty() ? "/" : path) + ": " + message);
    }

    void ReadPose(FieldReader& f, GameObject& go) {
        Transform& t = go.transform();
        if (f.Has("position"))
            t.SetLocalPosition(f.Vector3("position", Vec3(0.0f)));
        if (f.Has("rotation"))
            t.SetLocalEulerAngles(f.Vector3("rotation", Vec3(0.0f)));
        if (f.Has("scale")) {
            const json& s = f.Raw("scale");
            if (s.is_number())
                t.SetLocalScale(Vec3(s.get<float>()));
            else
                t.SetLocalScale(f.Vector3("scale", Vec3(1.0f)));
        }
    }

    void ReadHeader(FieldReader& f, GameObject& go) {
        if (f.Has("name"))
            go.SetName(f.String("name", go.name()));
        if (f.Has("tag"))
            go.SetTag(f.String("tag", go.tag()));
        if (f.Has("layer")) {
            const json& l = f.Raw("layer");
            if (l.is_string()) {
                int layer = Layers::NameToLayer(l.get<std::string>());
                if (layer < 0)
                    f.Fail("layer", "unknown layer '" + l.get<std::string>() + "'");
                go.SetLayer(layer);
            } else if (l.is_number_integer() && l.get<int>() >= 0 && l.get<int>() < Layers::kCount) {
                go.SetLayer(l.get<int>());
            } else {
                f.Fail("layer", "expected a layer name or a number from 0 to 31");
            }
        }
        ReadPose(f, go);
    }

    void AddComponents(const json& list, const std::string& file, const std::string& path, GameObject& go) {
        if (!list.is_array())
            Fail(file, path, "expected an array of components");
        for (size_t i = 0; i < list.size(); ++i) {
            std::string at = path + "/" + std::to_string(i);
            const json& c = list[i];
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                Fail(file, at, "expected a component object with a \"type\"");
            }
            std::string type = c["type"].get<std::string>();
            FieldReader f(c, file, at);
            f.Skip("type");
            std::unique_ptr<Component> comp = loader.registry_.Make(type, f);
            Component* raw = go.AddComponent(std::move(comp));
            byType.emplace(std::make_pair(&go, type), raw);
        }
    }

    void AddChildren(const json& list, const std::string& file, const std::string& path, GameObject& go,
                     int depth) {
        if (!list.is_array())
            Fail(file, path, "expected an array of nodes");
        for (size_t i = 0; i < list.size(); ++i) {
            Node(list[i], file, path + "/" + std::to_string(i), &go.transform(), nullptr, depth);
        }
    }

    void ApplyOverride(const json& o, const std::string& file, const std::string& path, GameObject& target) {
        FieldReader f(o, file, path);
        ReadHeader(f, target);
        if (f.Has("active"))
            target.SetActive(f.Bool("active", true));
        if (f.Has("components")) {
            const json& comps = f.Raw("components");
            if (!comps.is_object())
                f.Fail("components", "expected an object of component type to fields");
            for (auto it = comps.begin(); it != comps.end(); ++it) {
                std::string at = path + "/components/" + it.key();
                auto found = byType.find(std::make_pair(&target, it.key()));
                if (found == byType.end())
                    Fail(file, at, "the prefab has no component '" + it.key() + "' here");
                FieldReader cf(it.value(), file, at);
                loader.registry_.Apply(it.key(), *found->second, cf);
            }
        }
        f.Finish();
    }

    GameObject* Node(const json& node, const std::string& file, const std::string& path, Transform* parent,
                     Scene* scene, int depth) {
        if (!node.is_object())
            Fail(file, path, "expected a node object");
        FieldReader f(node, file, path);
        GameObject* go = nullptr;
        if (f.Has("prefab")) {
            if (depth >= kMaxPrefabDepth)
                Fail(file, path + "/prefab", "prefabs nest too deeply (a prefab instancing itself?)");
            std::string prefab = f.String("prefab", "");
            std::string prefabFile;
            const json* doc = nullptr;
            try {
                doc = &loader.Document(prefab);
            } catch (const ContentError& e) {
                Fail(file, path + "/prefab", e.what());
            }
            prefabFile = prefab;
            go = Node(*doc, prefabFile, "", parent, scene, depth + 1);
        } else {
            std::string name = f.String("name", "GameObject");
            go = world.CreateObject(name, scene ? scene : (parent ? parent->gameObject().scene() : nullptr));
            if (parent)
                go->transform().SetParent(parent, false);
        }
        ReadHeader(f, *go);
        if (f.Has("active"))
            go->SetActive(f.Bool("active", true));
        if (f.Has("components"))
            AddComponents(f.Raw("components"), file, path + "/components", *go);
        if (f.Has("children"))
            AddChildren(f.Raw("children"), file, path + "/children", *go, depth);
        if (f.Has("overrides")) {
            const json& overrides = f.Raw("overrides");
            if (!overrides.is_object())
                f.Fail("overrides", "expected an object of child path to changes");
            for (auto it = overrides.begin(); it != overrides.end(); ++it) {
                std::string at = path + "/overrides/" + it.key();
                Transform* t = it.key().empty() ? &go->transform() : go->transform().Find(it.key());
                if (!t)
                    Fail(file, at, "no child '" + it.key() + "' in the prefab");
                ApplyOverride(it.value(), file, at, t->gameObject());
            }
        }
        f.Finish();
        return go;
    }

    /// Builds one top-level node inactive; the caller activates it once everything is built.
    GameObject* Staged(const json& node, const std::string& file, const std::string& path, Transform* parent,
                       Scene* scene, bool& activeOut) {
        activeOut = !(node.is_object() && node.contains("active") && node["active"].is_boolean() &&
                      !node["active"].get<bool>());
        GameObject* holder = world.CreateObject(
            "(loading)", scene ? scene : (parent ? parent->gameObject().scene() : nullptr));
        holder->SetActive(false);
        staging.push_back(holder);
        GameObject* go = Node(node, file, path, &holder->transform(), nullptr, 0);
        // "active" inside the node was applied to the node itself; keep the wanted state and stage it.
        activeOut = go->activeSelf();
        go->SetActive(false);
        go->transform().SetParent(parent, false);
        built.push_back(go);
        return go;
    }

    void Rollback() {
        for (GameObject* go : built)
            world.DestroyImmediate(go);
        for (GameObject* h : staging)
            world.DestroyImmediate(h);
        built.clear();
        staging.clear();
    }

    void DropHolders() {
        for (GameObject* h : staging)
            world.DestroyImmediate(h);
        staging.clear();
    }

    std::vector<GameObject*> staging;
    std::vector<GameObject*> built;
};

SceneLoader::SceneLoader(const ContentRoot& content, const ComponentRegistry& registry)
    : content_(content), registry_(registry) {}

SceneLoader::~SceneLoader() = default;

const json& SceneLoader::Document(std::string_view path) {
    auto it = cache_.find(path);
    if (it != cache_.end())
        return *it->second;
    std::string text = content_.ReadText(path);
    auto doc = std::make_unique<json>(ParseJsonText(text, path));
    const json& ref = *doc;
    cache_.emplace(std::string(path), std::move(doc));
    return ref;
}

void SceneLoader::ClearCache() {
    cache_.clear();
}

void SceneLoader::LoadInto(std::string_view path, Scene& scene) {
    const json& doc = Document(path);
    std::string file(path);
    Build b{*this, scene.world(), {}};
    std::vector<bool> active;
    try {
        if (!doc.is_object())
            b.Fail(file, "", "expected a scene object with \"roots\"");
        FieldReader f(doc, file, "");
        f.String("name", "");
        const json& roots = f.Raw("roots");
        if (!roots.is_array())
            f.Fail("roots", "expected an array of nodes");
        f.Finish();
        for (size_t i = 0; i < roots.size(); ++i) {
            bool a = true;
            b.Staged(roots[i], file, "/roots/" + std::to_string(i), nullptr, &scene, a);
            active.push_back(a);
        }
    } catch (...) {
        b.Rollback();
        throw;
    }
    b.DropHolders();
    for (size_t i = 0; i < b.built.size(); ++i)
        b.built[i]->SetActive(active[i]);
}

GameObject* SceneLoader::Instantiate(std::string_view path, World& world, Transform* parent, Scene* scene) {
    std::string file(path);
    Build b{*this, world, {}};
    bool active = true;
    GameObject* go = nullptr;
    try {
        const json& doc = Document(path);
        go = b.Staged(doc, file, "", parent, scene, active);
    } catch (...) {
        b.Rollback();
        throw;
    }
    b.DropHolders();
    go->SetActive(active);
    return go;
}

void SceneLoader::Validate(std::string_view path, World& world) {
    const json& doc = Document(path);
    Scene& scratch = world.CreateScene("(validate)");
    try {
        if (doc.is_object() && doc.contains("roots"))
            LoadInto(path, scratch);
        else
            Instantiate(path, world, nullptr, &scratch);
    } catch (...) {
        world.UnloadScene(scratch);
        world.FlushDestroyed();
        throw;
    }
    world.UnloadScene(scratch);
    world.FlushDestroyed();
}

}  // namespace engine
