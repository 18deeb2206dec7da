#include "engine/render/register_render_components.h"

#include "engine/core/component_registry.h"
#include "engine/core/content_root.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/trail_renderer.h"

namespace engine {

void RegisterRenderComponents() {
    ComponentRegistry& r = ComponentRegistry::Instance();

    r.Register<MeshRenderer>("MeshRenderer", [](MeshRenderer& m, FieldReader& f) {
        if (f.Has("mesh")) {
            std::string name = f.String("mesh", "");
            try {
                m.SetMesh(name);
            } catch (const ContentError& e) {
                f.Fail("mesh", e.what());
            }
        }
        m.color = f.Color("color", m.color);
        m.unlit = f.Bool("unlit", m.unlit);
    });

    r.Register<Camera>("Camera", [](Camera& c, FieldReader& f) {
        c.fieldOfView = f.Float("fieldOfView", c.fieldOfView);
        if (c.fieldOfView <= 0.0f || c.fieldOfView >= 180.0f)
            f.Fail("fieldOfView", "must be between 0 and 180 degrees");
        c.nearClipPlane = f.Float("nearClipPlane", c.nearClipPlane);
        if (c.nearClipPlane <= 0.0f)
            f.Fail("nearClipPlane", "must be positive");
        c.farClipPlane = f.Float("farClipPlane", c.farClipPlane);
        if (c.farClipPlane <= c.nearClipPlane)
            f.Fail("farClipPlane", "must be beyond the near plane");
        c.backgroundColor = f.Color("backgroundColor", c.backgroundColor);
    });

    r.Register<Light>("Light", [](Light& l, FieldReader& f) {
        l.color = f.Color("color", l.color);
        l.intensity = f.Float("intensity", l.intensity);
        l.ambient = f.Color("ambient", l.ambient);
    });

    r.Register<TrailRenderer>("TrailRenderer", [](TrailRenderer& t, FieldReader& f) {
        t.time = f.Float("time", t.time);
        t.startWidth = f.Float("startWidth", t.startWidth);
        t.endWidth = f.Float("endWidth", t.endWidth);
        t.startColor = f.Color("startColor", t.startColor);
        t.endColor = f.Color("endColor", t.endColor);
        t.minVertexDistance = f.Float("minVertexDistance", t.minVertexDistance);
        t.emitting = f.Bool("emitting", t.emitting);
    });
}

}  // namespace engine
