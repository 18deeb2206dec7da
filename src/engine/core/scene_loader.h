#pragma once
// Builds game objects from content: scene files (a list of root nodes) and prefabs (one node), with
// prefab instances and their overrides. A load either completes or leaves nothing behind.

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ComponentRegistry;
class ContentRoot;
class GameObject;
class Scene;
class Transform;
class World;

class SceneLoader {
public:
    SceneLoader(const ContentRoot& content, const ComponentRegistry& registry);
    ~SceneLoader();

    /// Adds the scene file's root objects to `scene`, then wakes them in order.
    /// Throws ContentError (file and JSON path) and adds nothing when any part is bad.
    void LoadInto(std::string_view path, Scene& scene);

    /// Makes an instance of a prefab file under `parent` (or at the root of `scene`, or of the
    /// active scene), keeping the prefab's local pose. Throws ContentError and makes nothing on a fault.
    GameObject* Instantiate(std::string_view path, World& world, Transform* parent = nullptr,
                            Scene* scene = nullptr);

    /// Checks a scene or prefab file without keeping anything (for the content validator).
    void Validate(std::string_view path, World& world);

    /// A parsed JSON file, kept for later loads. Throws ContentError with line and column when malformed.
    const nlohmann::json& Document(std::string_view path);
    void ClearCache();

private:
    struct Build;
    struct NodePlan;
    struct Plans;
    /// The parsed file as the cache holds it; a load keeps the document it reads, and its components'
    /// records share it (it then outlives a ClearCache while in use).
    const std::shared_ptr<const nlohmann::json>& SharedDocument(std::string_view path);
    const ContentRoot& content_;
    const ComponentRegistry& registry_;
    /// Whether the prefab document was built before; it counts as built from now on.
    bool BuiltBefore(const nlohmann::json& prefab);
    const NodePlan* FindPlan(const nlohmann::json& node) const;
    void KeepPlan(const nlohmann::json& node, const NodePlan& plan);
    std::map<std::string, std::shared_ptr<const nlohmann::json>, std::less<>> cache_;
    std::unique_ptr<Plans> plans_;
};

/// Parses JSON text; a syntax error becomes a ContentError "file:line:column: message".
nlohmann::json ParseJsonText(const std::string& text, std::string_view file);

}  // namespace engine
