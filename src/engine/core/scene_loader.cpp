#include "engine/core/scene_loader.h"

#include <nlohmann/json.hpp>

#include <array>
#include <bit>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "engine/core/component_record.h"
#include "engine/core/component_registry.h"
#include "engine/core/content_root.h"
#include "engine/core/game_object.h"
#include "engine/core/json_limits.h"
#include "engine/core/json_reader.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"

namespace engine {

using nlohmann::json;

namespace {

std::string LineAndColumn(const std::string& text, size_t byte) {
    size_t line = 1, col = 1;
    const size_t end = std::min(byte == 0 ? 0 : byte - 1, text.size());
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return std::to_string(line) + ":" + std::to_string(col);
}

// Finds where the parser stopped: a number too large for a double ends json::parse with an error
// that carries no position, but the event parser reports the place.
struct FaultLocator : nlohmann::json_sax<json> {
    size_t at = 0;
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
        at = position;
        return false;
    }
};

std::string Reason(const std::string& what) {
    // Keep the reason, drop the library's own position prefix.
    auto colon = what.find("error: ");
    if (colon != std::string::npos)
        return what.substr(colon + 7);
    auto bracket = what.find("] ");
    return bracket != std::string::npos ? what.substr(bracket + 2) : what;
}

}  // namespace

json ParseJsonText(const std::string& text, std::string_view file) {
    // Well-formed text within the limits goes through the quick reader; anything else through the
    // library's parser, which checks the limits and says what is wrong.
    if (text.size() <= kMaxJsonValues) {
        json quick;
        if (ReadJson(text, quick, kMaxJsonDepth))
            return quick;
    }
    if (JsonNestingDepth(text) > kMaxJsonDepth) {
        throw ContentError(std::string(file) + ": nested deeper than " + std::to_string(kMaxJsonDepth) +
                           " levels");
    }
    try {
        // Every value takes at least one character of the text, so a text no longer than the limit
        // cannot pass it: such a text skips the counting callback, which slows the parser down.
        if (text.size() <= kMaxJsonValues)
            return json::parse(text);
        std::size_t values = 0;
        return json::parse(text, [&](int, json::parse_event_t event, json&) {
            const bool counted = event == json::parse_event_t::value ||
                                 event == json::parse_event_t::array_start ||
                                 event == json::parse_event_t::object_start;
            if (counted && ++values > kMaxJsonValues) {
                throw ContentError(std::string(file) + ": more than " + std::to_string(kMaxJsonValues) +
                                   " values");
            }
            return true;
        });
    } catch (const json::parse_error& e) {
        throw ContentError(std::string(file) + ":" + LineAndColumn(text, e.byte) + ": " + Reason(e.what()));
    } catch (const json::exception& e) {
        FaultLocator locator;
        json::sax_parse(text, &locator);
        throw ContentError(std::string(file) + ":" + LineAndColumn(text, locator.at) + ": " +
                           Reason(e.what()));
    }
}

namespace {

constexpr int kMaxPrefabDepth = 16;

// "base/segment", made in one allocation.
std::string SubPath(const std::string& base, std::string_view segment) {
    std::string out;
    out.reserve(base.size() + 1 + segment.size());
    out.append(base).append(1, '/').append(segment);
    return out;
}

// The members of a node (or of an override) that the loader looks for, found in one walk over the
// object's keys: a node holds a few of them, and asking the reader about each of the others would
// search the object for nothing; the reader is told where the present ones are.
class NodeKeys {
public:
    enum Key : unsigned {
        kName = 1u << 0,
        kTag = 1u << 1,
        kLayer = 1u << 2,
        kPosition = 1u << 3,
        kRotation = 1u << 4,
        kScale = 1u << 5,
        kActive = 1u << 6,
        kComponents = 1u << 7,
        kChildren = 1u << 8,
        kOverrides = 1u << 9,
        kPrefab = 1u << 10,
    };
    static constexpr std::size_t kKeyCount = 11;
    static_assert(kPrefab == 1u << (kKeyCount - 1), "one member slot a key");

    /// `object` must be a JSON object.
    explicit NodeKeys(const json& object) {
        for (const auto& member : object.get_ref<const json::object_t&>()) {
            const unsigned bit = Of(member.first);
            if (bit) {
                bits_ |= bit;
                members_[std::countr_zero(bit)] = &member;
            }
        }
    }
    bool Has(Key key) const { return (bits_ & key) != 0; }
    /// Whether the node has the member; when it has, `reader` (over the same object) is told where.
    bool Ready(Key key, const FieldReader& reader) const {
        if (!Has(key))
            return false;
        const auto* member = members_[std::countr_zero(static_cast<unsigned>(key))];
        reader.Hint(member->first, member->second);
        return true;
    }
    /// The member's value; the node must have it.
    const json& Value(Key key) const {
        return members_[std::countr_zero(static_cast<unsigned>(key))]->second;
    }

private:
    static unsigned Of(std::string_view key) {
        static constexpr std::pair<std::string_view, Key> kKeys[] = {
            {"name", kName},         {"tag", kTag},
            {"layer", kLayer},       {"position", kPosition},
            {"rotation", kRotation}, {"scale", kScale},
            {"active", kActive},     {"components", kComponents},
            {"children", kChildren}, {"overrides", kOverrides},
            {"prefab", kPrefab},
        };
        for (const auto& [name, bit] : kKeys) {
            if (name == key)
                return bit;
        }
        return 0;
    }

    unsigned bits_ = 0;
    std::array<const json::object_t::value_type*, kKeyCount> members_{};  // by the key's bit
};

}  // namespace

// What a prefab's node said the first time it was built, for the later builds of the same node (every
// instance): its members found and its own fields read and checked once. Its components, children and
// overrides are built each time as the first time; the layer is looked up again (names can change).
struct SceneLoader::NodePlan {
    const std::string* prefab = nullptr;  // the prefab the node instances, if any
    const json* name = nullptr;           // the members' values, when the node has them
    const json* tag = nullptr;
    const json* layer = nullptr;
    const json* components = nullptr;
    const json* children = nullptr;
    const json* overrides = nullptr;
    bool hasPosition = false, hasRotation = false, hasScale = false, hasActive = false;
    bool active = true;
    Vec3 position{0.0f}, rotation{0.0f}, scale{1.0f};
};

// One load: the objects it made so far (for the all-or-nothing rule) and the reference fields waiting
// for every object to be in place.
struct SceneLoader::Build : ReferenceSink {
    Build(SceneLoader& l, World& w) : loader(l), world(w) {}

    SceneLoader& loader;
    World& world;
    // The document of the file being read: the records of its components keep their objects through it.
    std::shared_ptr<const json> document;
    // The file being read is a prefab built before, whose nodes are built again and again: their plans
    // are kept (a prefab built once, a form or the player's plane, keeps none).
    bool planning = false;

    // Reference paths start at the root of the file they are written in: a prefab's root object, or
    // (scope null) the roots of the scene.
    GameObject* scope = nullptr;
    struct Binding {
        GameObject* scope;
        std::string path;
        std::string where;  // "file: /json/path" for messages
        std::string field;  // below the component
        Component* owner;
        Assign assign;
    };
    std::vector<Binding> bindings;

    void Bind(const FieldReader& reader, std::string_view key, std::string path, Assign assign) override {
        bindings.push_back({scope, std::move(path),
                            reader.file() + ": " + reader.path() + "/" + std::string(key),
                            reader.FieldPath(key), nullptr, std::move(assign)});
    }

    void Own(size_t from, Component* owner) {
        for (size_t i = from; i < bindings.size(); ++i) {
            if (!bindings[i].owner)
                bindings[i].owner = owner;
        }
    }

    GameObject* Lookup(const Binding& b) const {
        if (b.scope) {
            if (b.path == ".")
                return b.scope;
            Transform* t = b.scope->transform().Find(b.path);
            return t ? &t->gameObject() : nullptr;
        }
        size_t slash = b.path.find('/');
        std::string_view first = std::string_view(b.path).substr(0, slash);
        for (GameObject* root : built) {
            if (root->name() != first)
                continue;
            if (slash == std::string::npos)
                return root;
            Transform* t = root->transform().Find(std::string_view(b.path).substr(slash + 1));
            return t ? &t->gameObject() : nullptr;
        }
        return nullptr;
    }

    void ResolveReferences() {
        for (Binding& b : bindings) {
            GameObject* target = Lookup(b);
            if (!target) {
                throw ContentError(b.where + ": no object '" + b.path + "' in the " +
                                   (b.scope ? "prefab" : "scene"));
            }
            std::string problem = b.assign(target);
            if (!problem.empty())
                throw ContentError(b.where + ": " + problem);
            if (b.owner && b.owner->record_)
                b.owner->record_->references.emplace_back(b.field, Ref<GameObject>(target));
        }
    }

    void Fail(const std::string& file, const std::string& path, const std::string& message) {
        throw ContentError(file + ": " + (path.empty() ? "/" : path) + ": " + message);
    }

    /// Returns whether it warned about the node (such a node is read, and so warned about, every time).
    bool ReadPose(FieldReader& f, const NodeKeys& keys, GameObject& go, NodePlan* plan) {
        Transform& t = go.transform();
        bool warned = false;
        if (keys.Ready(NodeKeys::kPosition, f)) {
            const Vec3 position = f.Vector3("position", Vec3(0.0f));
            t.SetLocalPosition(position);
            if (plan) {
                plan->hasPosition = true;
                plan->position = position;
            }
        }
        if (keys.Ready(NodeKeys::kRotation, f)) {
            const Vec3 rotation = f.Vector3("rotation", Vec3(0.0f));
            t.SetLocalEulerAngles(rotation);
            if (plan) {
                plan->hasRotation = true;
                plan->rotation = rotation;
            }
        }
        if (keys.Ready(NodeKeys::kScale, f)) {
            const Vec3 scale = keys.Value(NodeKeys::kScale).is_number() ? Vec3(f.Float("scale", 1.0f))
                                                                        : f.Vector3("scale", Vec3(1.0f));
            // Allowed (a mirror, a hidden object), but seldom meant: a flat or flipped object.
            if (scale.x <= 0.0f || scale.y <= 0.0f || scale.z <= 0.0f) {
                Log::Warning("{}: {}/scale: '{}' has a scale of 0 or below ({}, {}, {})", f.file(), f.path(),
                             go.name(), scale.x, scale.y, scale.z);
                warned = true;
            }
            t.SetLocalScale(scale);
            if (plan) {
                plan->hasScale = true;
                plan->scale = scale;
            }
        }
        return warned;
    }

    static void SetLayer(const FieldReader& f, const json& l, GameObject& go) {
        if (l.is_string()) {
            int layer = Layers::NameToLayer(l.get_ref<const std::string&>());
            if (layer < 0)
                f.Fail("layer", "unknown layer '" + l.get<std::string>() + "'");
            go.SetLayer(layer);
        } else if (l.is_number_integer() && l.get<std::int64_t>() >= 0 &&
                   l.get<std::int64_t>() < Layers::kCount) {
            go.SetLayer(l.get<int>());
        } else {
            f.Fail("layer", "expected a layer name or a number from 0 to 31");
        }
    }

    /// `named`: the object was made under the node's own name, which is then not read again.
    /// Returns whether it warned about the node.
    bool ReadHeader(FieldReader& f, const NodeKeys& keys, GameObject& go, bool named = false,
                    NodePlan* plan = nullptr) {
        if (!named && keys.Ready(NodeKeys::kName, f)) {
            go.SetName(f.String("name", go.name()));
            if (plan)
                plan->name = &keys.Value(NodeKeys::kName);
        }
        if (keys.Ready(NodeKeys::kTag, f)) {
            go.SetTag(f.String("tag", go.tag()));
            if (plan)
                plan->tag = &keys.Value(NodeKeys::kTag);
        }
        if (keys.Ready(NodeKeys::kLayer, f)) {
            SetLayer(f, f.Raw("layer"), go);
            if (plan)
                plan->layer = &keys.Value(NodeKeys::kLayer);
        }
        return ReadPose(f, keys, go, plan);
    }

    /// What ReadHeader set the first time, set again (read and checked then).
    static void ReplayHeader(const FieldReader& f, const NodePlan& plan, GameObject& go) {
        if (plan.prefab && plan.name)
            go.SetName(plan.name->is_null() ? go.name() : plan.name->get_ref<const std::string&>());
        if (plan.tag)
            go.SetTag(plan.tag->is_null() ? go.tag() : plan.tag->get_ref<const std::string&>());
        if (plan.layer)
            SetLayer(f, *plan.layer, go);
        Transform& t = go.transform();
        if (plan.hasPosition)
            t.SetLocalPosition(plan.position);
        if (plan.hasRotation)
            t.SetLocalEulerAngles(plan.rotation);
        if (plan.hasScale)
            t.SetLocalScale(plan.scale);
    }

    /// `node`: the reader of the node the list belongs to.
    void AddComponents(const json& list, const std::string& file, const FieldReader& node, GameObject& go) {
        if (!list.is_array())
            Fail(file, SubPath(node.path(), "components"), "expected an array of components");
        for (size_t i = 0; i < list.size(); ++i) {
            const PathStep at{&node, "components", i};
            const json& c = list[i];
            const json* typeName = nullptr;
            const std::string* typeKey = nullptr;
            if (c.is_object()) {
                if (auto t = c.find("type"); t != c.end()) {
                    typeName = &*t;
                    typeKey = &t.key();
                }
            }
            if (!typeName || !typeName->is_string())
                Fail(file, at.Make(), "expected a component object with a \"type\"");
            const std::string& type = typeName->get_ref<const std::string&>();
            FieldReader f(c, FileName{file}, at);
            f.SetReferenceSink(this);
            f.SkipMember(*typeKey);
            size_t mark = bindings.size();
            std::unique_ptr<Component> comp = loader.registry_.Make(
                type, f, document ? std::shared_ptr<const json>(document, &c) : nullptr);
            Component* raw = go.AddComponent(std::move(comp));
            Own(mark, raw);
        }
    }

    /// `node`: the reader of the node the list belongs to.
    void AddChildren(const json& list, const std::string& file, const FieldReader& node, GameObject& go,
                     int depth) {
        if (!list.is_array())
            Fail(file, SubPath(node.path(), "children"), "expected an array of nodes");
        go.transform().ReserveChildren(list.size());
        for (size_t i = 0; i < list.size(); ++i)
            Node(list[i], file, PathStep{&node, "children", i}, &go.transform(), nullptr, depth, false);
    }

    // The first component of the object made from content under that type name: the one an override
    // of the type changes.
    static Component* FirstOfType(GameObject& go, std::string_view type) {
        for (const auto& c : go.components()) {
            if (c->record_ && c->record_->type == type)
                return c.get();
        }
        return nullptr;
    }

    void ApplyOverride(const json& o, const std::string& file, const std::string& path, GameObject& target) {
        FieldReader f(o, FileName{file}, path);
        const NodeKeys keys(o);
        ReadHeader(f, keys, target);
        if (keys.Ready(NodeKeys::kActive, f))
            target.SetActive(f.Bool("active", true));
        if (keys.Ready(NodeKeys::kComponents, f)) {
            const json& comps = f.Raw("components");
            if (!comps.is_object())
                f.Fail("components", "expected an object of component type to fields");
            for (auto it = comps.begin(); it != comps.end(); ++it) {
                std::string at = path + "/components/" + it.key();
                Component* found = FirstOfType(target, it.key());
                if (!found)
                    Fail(file, at, "the prefab has no component '" + it.key() + "' here");
                FieldReader cf(it.value(), FileName{file}, at);
                cf.SetReferenceSink(this, at);
                size_t mark = bindings.size();
                loader.registry_.Apply(it.key(), *found, cf);
                Own(mark, found);
            }
        }
        f.Finish();
    }

    void ApplyOverrides(const json& overrides, const std::string& file, const FieldReader& f,
                        GameObject& go) {
        if (!overrides.is_object())
            f.Fail("overrides", "expected an object of child path to changes");
        for (auto it = overrides.begin(); it != overrides.end(); ++it) {
            const std::string where = f.path() + "/overrides/" + it.key();
            Transform* t = it.key().empty() ? &go.transform() : go.transform().Find(it.key());
            if (!t)
                Fail(file, where, "no child '" + it.key() + "' in the prefab");
            ApplyOverride(it.value(), file, where, t->gameObject());
        }
    }

    void CheckPrefabDepth(const std::string& file, const FieldReader& f, int depth) {
        if (depth >= kMaxPrefabDepth)
            Fail(file, SubPath(f.path(), "prefab"), "prefabs nest too deeply (a prefab instancing itself?)");
    }

    /// Builds the prefab's root node, with the prefab's document as the one being read. `prefab` must
    /// outlive the build (its readers name the file through it).
    GameObject* Instance(const std::string& prefab, const std::string& file, const FieldReader& f,
                         Transform* parent, Scene* scene, int depth) {
        std::shared_ptr<const json> doc;
        try {
            doc = loader.SharedDocument(prefab);
        } catch (const ContentError& e) {
            Fail(file, SubPath(f.path(), "prefab"), e.what());
        }
        const json& prefabRoot = *doc;
        std::shared_ptr<const json> outerDocument = std::exchange(document, std::move(doc));
        const bool outerPlanning = std::exchange(planning, loader.BuiltBefore(prefabRoot));
        GameObject* go = Node(prefabRoot, prefab, PathStep{}, parent, scene, depth + 1, true);
        planning = outerPlanning;
        document = std::move(outerDocument);
        return go;
    }

    /// `fileRoot`: this node is the root of a prefab file, so the paths written inside start at it.
    GameObject* Node(const json& node, const std::string& file, PathStep at, Transform* parent, Scene* scene,
                     int depth, bool fileRoot) {
        if (!node.is_object())
            Fail(file, at.Make(), "expected a node object");
        FieldReader f(node, FileName{file}, at);
        if (planning) {
            if (const NodePlan* plan = loader.FindPlan(node))
                return Replay(*plan, f, file, parent, scene, depth, fileRoot);
        }
        const NodeKeys keys(node);
        NodePlan plan;
        NodePlan* planned = planning ? &plan : nullptr;
        GameObject* go = nullptr;
        std::string prefab;
        if (keys.Ready(NodeKeys::kPrefab, f)) {
            CheckPrefabDepth(file, f, depth);
            prefab = f.String("prefab", "");
            go = Instance(prefab, file, f, parent, scene, depth);
            if (keys.Value(NodeKeys::kPrefab).is_string())
                plan.prefab = &keys.Value(NodeKeys::kPrefab).get_ref<const std::string&>();
            else
                planned = nullptr;
        } else {
            keys.Ready(NodeKeys::kName, f);
            go = parent ? world.CreateObject(f.String("name", "GameObject"), *parent)
                        : world.CreateObject(f.String("name", "GameObject"), scene);
            if (keys.Has(NodeKeys::kName))
                plan.name = &keys.Value(NodeKeys::kName);
        }
        GameObject* outerScope = scope;
        if (fileRoot)
            scope = go;
        if (ReadHeader(f, keys, *go, !keys.Has(NodeKeys::kPrefab), planned))
            planned = nullptr;
        if (keys.Ready(NodeKeys::kActive, f)) {
            plan.hasActive = true;
            plan.active = f.Bool("active", true);
            go->SetActive(plan.active);
        }
        if (keys.Ready(NodeKeys::kComponents, f)) {
            plan.components = &f.Raw("components");
            AddComponents(*plan.components, file, f, *go);
        }
        if (keys.Ready(NodeKeys::kChildren, f)) {
            plan.children = &f.Raw("children");
            AddChildren(*plan.children, file, f, *go, depth);
        }
        if (keys.Ready(NodeKeys::kOverrides, f)) {
            plan.overrides = &f.Raw("overrides");
            ApplyOverrides(*plan.overrides, file, f, *go);
        }
        f.Finish();
        scope = outerScope;
        if (planned)
            loader.KeepPlan(node, plan);
        return go;
    }

    /// Builds a node again as its first build did, without reading its own fields again.
    GameObject* Replay(const NodePlan& plan, const FieldReader& f, const std::string& file, Transform* parent,
                       Scene* scene, int depth, bool fileRoot) {
        GameObject* go = nullptr;
        if (plan.prefab) {
            CheckPrefabDepth(file, f, depth);
            go = Instance(*plan.prefab, file, f, parent, scene, depth);
        } else {
            std::string name = plan.name && !plan.name->is_null() ? plan.name->get_ref<const std::string&>()
                                                                  : std::string("GameObject");
            go = parent ? world.CreateObject(std::move(name), *parent)
                        : world.CreateObject(std::move(name), scene);
        }
        GameObject* outerScope = scope;
        if (fileRoot)
            scope = go;
        ReplayHeader(f, plan, *go);
        if (plan.hasActive)
            go->SetActive(plan.active);
        if (plan.components)
            AddComponents(*plan.components, file, f, *go);
        if (plan.children)
            AddChildren(*plan.children, file, f, *go, depth);
        if (plan.overrides)
            ApplyOverrides(*plan.overrides, file, f, *go);
        scope = outerScope;
        return go;
    }

    /// Builds one top-level node under an inactive holder; Place puts it where it belongs.
    void Stage(const json& node, const std::string& file, PathStep at, Scene& scene, bool fileRoot) {
        GameObject* holder = world.CreateObject("(loading)", &scene);
        holder->SetActive(false);
        staging.push_back(holder);
        GameObject* go = Node(node, file, at, &holder->transform(), nullptr, 0, fileRoot);
        built.push_back(go);
    }

    /// Moves the built objects out of their holders to `parent` (or the root of `scene`), still
    /// inactive, and returns the active flags they are to have.
    std::vector<bool> Place(Transform* parent, Scene& scene) {
        std::vector<bool> active;
        for (GameObject* go : built) {
            active.push_back(go->activeSelf());
            go->SetActive(false);
            go->transform().SetParent(parent, false);
            if (!parent)
                world.MoveToScene(go, scene);
        }
        DropHolders();
        return active;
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

// The plans of the cached documents' prefab nodes, by the node.
struct SceneLoader::Plans {
    std::unordered_map<const json*, NodePlan> nodes;
    std::unordered_set<const json*> built;  // the prefab documents built at least once
};

SceneLoader::SceneLoader(const ContentRoot& content, const ComponentRegistry& registry)
    : content_(content), registry_(registry), plans_(std::make_unique<Plans>()) {}

SceneLoader::~SceneLoader() = default;

const json& SceneLoader::Document(std::string_view path) {
    return *SharedDocument(path);
}

const std::shared_ptr<const json>& SceneLoader::SharedDocument(std::string_view path) {
    auto it = cache_.find(path);
    if (it != cache_.end())
        return it->second;
    std::string text = content_.ReadText(path);
    auto doc = std::make_shared<const json>(ParseJsonText(text, path));
    return cache_.emplace(std::string(path), std::move(doc)).first->second;
}

void SceneLoader::ClearCache() {
    plans_->nodes.clear();  // they point into the documents
    plans_->built.clear();
    cache_.clear();
}

const SceneLoader::NodePlan* SceneLoader::FindPlan(const json& node) const {
    auto it = plans_->nodes.find(&node);
    return it != plans_->nodes.end() ? &it->second : nullptr;
}

bool SceneLoader::BuiltBefore(const json& prefab) {
    return !plans_->built.insert(&prefab).second;
}

void SceneLoader::KeepPlan(const json& node, const NodePlan& plan) {
    plans_->nodes.emplace(&node, plan);
}

void SceneLoader::LoadInto(std::string_view path, Scene& scene) {
    Build b(*this, scene.world());
    b.document = SharedDocument(path);
    const json& doc = *b.document;
    std::string file(path);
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
        if (roots.empty())
            Log::Warning("{}: /roots: the scene has no roots: it loads nothing", file);
        for (size_t i = 0; i < roots.size(); ++i)
            b.Stage(roots[i], file, PathStep{nullptr, "roots", i}, scene, false);
        active = b.Place(nullptr, scene);
        b.ResolveReferences();
    } catch (...) {
        b.Rollback();
        throw;
    }
    scene.world().ActivateTogether(b.built, active);
}

GameObject* SceneLoader::Instantiate(std::string_view path, World& world, Transform* parent, Scene* scene) {
    std::string file(path);
    Build b(*this, world);
    Scene& target = parent ? *parent->gameObject().scene() : scene ? *scene : world.activeScene();
    std::vector<bool> active;
    try {
        b.document = SharedDocument(path);
        b.planning = BuiltBefore(*b.document);
        b.Stage(*b.document, file, PathStep{}, target, true);
        active = b.Place(parent, target);
        b.ResolveReferences();
    } catch (...) {
        b.Rollback();
        throw;
    }
    world.ActivateTogether(b.built, active);
    return b.built.front();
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
