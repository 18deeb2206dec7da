#pragma once
// Distance fog for the scene it sits in: meshes, shadows and particles blend toward `color` from
// `start` to `end` metres from the camera. The first enabled SceneFog of a world is used; with none
// there is no fog.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class SceneFog : public Component {
public:
    ~SceneFog() override;
    std::string TypeName() const override { return "SceneFog"; }

    Vec4 color{0.7f, 0.8f, 0.9f, 1.0f};
    float start = 20.0f;
    float end = 80.0f;

    static const std::vector<SceneFog*>& Live();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool listed_ = false;
};

}  // namespace engine
