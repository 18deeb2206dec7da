#pragma once
// The scene's directional light: it shines along its object's +z. It also carries the ambient light
// that every lit surface gets. The first enabled light of a world is the one used.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Light : public Component {
public:
    ~Light() override;
    std::string TypeName() const override { return "Light"; }

    Vec4 color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 1.0f;
    Vec4 ambient{0.38f, 0.40f, 0.45f, 1.0f};

    static const std::vector<Light*>& Live();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool listed_ = false;
};

}  // namespace engine
