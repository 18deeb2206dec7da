#include "engine/render/light.h"

#include "engine/render/live_list.h"

namespace engine {
namespace {

LiveList<Light>& List() {
    static LiveList<Light> list;
    return list;
}

}  // namespace

Light::~Light() {
    List().Remove(this, listed_);
}
const std::vector<Light*>& Light::Live() {
    return List().items();
}
void Light::OnEnable() {
    List().Add(this, listed_);
}
void Light::OnDisable() {
    List().Remove(this, listed_);
}

}  // namespace engine
