#pragma once
// One scene or prefab file loaded into its own scratch scene of the validator's world, for a check to
// look at its objects; unloaded again when the copy goes.

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace app::validation {

struct ValidationContext;

class ScratchCopy {
public:
    /// Loads `file`; a file that does not load is reported (once) and leaves the copy empty.
    ScratchCopy(ValidationContext& context, const std::string& file);
    ~ScratchCopy();
    ScratchCopy(const ScratchCopy&) = delete;
    ScratchCopy& operator=(const ScratchCopy&) = delete;

    bool loaded() const { return loaded_; }
    const std::vector<engine::GameObject*>& roots() const;
    /// The prefab's root (or the scene's first root); null when nothing loaded.
    engine::GameObject* root() const;

private:
    ValidationContext& context_;
    engine::Scene* scene_ = nullptr;
    bool loaded_ = false;
};

}  // namespace app::validation
