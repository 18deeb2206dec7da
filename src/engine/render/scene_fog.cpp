/*
 * Keeps the list of enabled fogs that Live returns. Enabling adds to it, disabling or destroying
 * removes, and listed_ goes along with each change.
 */
#include "engine/render/scene_fog.h"

#include "engine/render/live_list.h"

namespace engine {
namespace {

LiveList<SceneFog>& List() {
    static LiveList<SceneFog> list;
    return list;
}

}  // namespace

SceneFog::~SceneFog() {
    List().Remove(this, listed_);
}
const std::vector<SceneFog*>& SceneFog::Live() {
    return List().items();
}
void SceneFog::OnEnable() {
    List().Add(this, listed_);
}
void SceneFog::OnDisable() {
    List().Remove(this, listed_);
}

}  // namespace engine
