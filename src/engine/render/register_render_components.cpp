/*
 * Registers the rendering components by type name, each with a callback that fills it from JSON
 * through a FieldReader. The component's current values serve as the fallbacks, so a field left
 * out keeps what the component already has. Values are checked right after reading, and a bad one
 * goes to Fail with its key; the code after such a check counts on Fail not returning. Particle
 * emitters need the most work, so they have their own reader, with helpers for random ranges and
 * for values keyed over a particle's life.
 */
#include "engine/render/register_render_components.h"

#include <nlohmann/json.hpp>

#include "engine/core/component_registry.h"
#include "engine/core/content_root.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/scene_fog.h"
#include "engine/render/texture.h"
#include "engine/render/trail_renderer.h"

namespace engine {
namespace {

using nlohmann::json;

/// A number, or [min, max] for a value picked at random between them.
ParticleEmitter::Range ReadRange(FieldReader& f, std::string_view key, ParticleEmitter::Range fallback) {
    // Null takes the fallback, 2 becomes {2, 2} and [1, 3] becomes {1, 3}. [2, 2] is accepted,
    // while [3, 1] is refused because callers rely on min being the lower end.
    const json& v = f.Raw(key);
    if (v.is_null())
        return fallback;
    if (v.is_number())
        return {v.get<float>(), v.get<float>()};
    if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()) {
        ParticleEmitter::Range r{v[0].get<float>(), v[1].get<float>()};
        if (r.max < r.min)
            f.Fail(key, "expected [min, max] with min not above max");
        return r;
    }
    f.Fail(key, "expected a number or [min, max]");
}

/// A constant, or keys over the particle's life: [[t, value], ...] with t rising in 0..1.
template <typename T, typename ReadValue>
LifeKeys<T> ReadKeys(FieldReader& f, std::string_view key, LifeKeys<T> fallback, bool valueIsArray,
                     ReadValue readValue) {
    if (!f.Has(key))
        return fallback;
    const json& v = f.Raw(key);
    // A colour written as an array must not be mistaken for keys: [1, 0.5, 0] starts with a number
    // and is a constant, while [[0, [1, 0, 0]]] starts with a pair and is keyed. For plain numbers
    // an inner array of any length counts as keyed, so a malformed key gets the precise error from
    // the loop below.
    bool keyed = v.is_array() && !v.empty() && v[0].is_array() && (!valueIsArray || v[0].size() == 2);
    if (!keyed) {
        // The readers look values up by key, so the bare value is wrapped in an object under a
        // made-up "value" key. The catch below reports a failure under the real key, since the
        // file has no field called "value".
        json holder = {{"value", v}};
        FieldReader one(holder, f.file(), f.path());
        try {
            return LifeKeys<T>(readValue(one, "value"));
        } catch (const ContentError&) {
            f.Fail(key, "expected a value or keys [[t, value], ...]");
        }
    }
    // An empty array never gets here, because `keyed` requires a first element, so the result
    // holds at least one key.
    if (v.size() > LifeKeys<T>::kMaxKeys)
        f.Fail(key, "holds more than " + std::to_string(LifeKeys<T>::kMaxKeys) + " keys");
    LifeKeys<T> keys;
    for (size_t i = 0; i < v.size(); ++i) {
        std::string at = std::string(key) + "/" + std::to_string(i);
        const json& k = v[i];
        if (!k.is_array() || k.size() != 2 || !k[0].is_number())
            f.Fail(at, "expected a key [t, value]");
        float t = k[0].get<float>();
        // Equal times pass; only a step backwards fails. Times 0, 0.4, 0.2 under "size" are
        // reported at "size/2". The first key needn't be at 0, nor the last at 1.
        if (t < 0.0f || t > 1.0f || (!keys.keys.empty() && t < keys.keys.back().t))
            f.Fail(at, "key times must rise within 0..1");
        json holder = {{"value", k[1]}};
        FieldReader one(holder, f.file(), f.path() + "/" + at);
        keys.keys.push_back({t, readValue(one, "value")});
    }
    return keys;
}

// Fills the emitter and rejects values outside the limits its simulation works within. It changes
// the fields in place as it goes, so a failure partway leaves the earlier ones already set.
void ReadParticleEmitter(ParticleEmitter& e, FieldReader& f) {
    e.duration = f.Float("duration", e.duration);
    e.loop = f.Bool("loop", e.loop);
    e.rate = f.Float("rate", e.rate);
    if (e.rate < 0.0f)
        f.Fail("rate", "must not be negative");
    if (f.Has("bursts")) {
        const json& list = f.Raw("bursts");
        if (!list.is_array())
            f.Fail("bursts", "expected an array of {\"time\", \"count\"}");
        // A given list replaces the existing bursts instead of adding to them, and an empty one
        // removes them all. Order in the file doesn't matter, as Play sorts by time. An entry
        // without fields means 10 particles at time 0.
        e.bursts.clear();
        for (size_t i = 0; i < list.size(); ++i) {
            FieldReader b(list[i], f.file(), f.path() + "/bursts/" + std::to_string(i));
            ParticleEmitter::Burst burst{b.Float("time", 0.0f), b.Int("count", 10)};
            if (burst.count < 0)
                b.Fail("count", "must not be negative");
            b.Finish();
            e.bursts.push_back(burst);
        }
    }
    e.playOnEnable = f.Bool("playOnEnable", e.playOnEnable);
    e.maxParticles = f.Int("maxParticles", e.maxParticles);
    // Play reserves the whole pool up front, so the upper limit also bounds the memory one emitter
    // takes.
    if (e.maxParticles < 1 || e.maxParticles > 100000)
        f.Fail("maxParticles", "must be between 1 and 100000");
    e.lifetime = ReadRange(f, "lifetime", e.lifetime);
    // Checking `min` is enough, since ReadRange has already refused a `max` below it. Emit would
    // silently drop particles with no lifetime, so the error is raised here instead.
    if (e.lifetime.min <= 0.0f)
        f.Fail("lifetime", "must be positive");
    e.startSpeed = ReadRange(f, "startSpeed", e.startSpeed);
    e.direction = f.Vector3("direction", e.direction);
    // Same threshold as in Emit, which would otherwise fall back to straight up without a word.
    if (glm::length(e.direction) < 1e-6f)
        f.Fail("direction", "must not be zero");
    e.spreadAngle = f.Float("spreadAngle", e.spreadAngle);
    if (e.spreadAngle < 0.0f || e.spreadAngle > 180.0f)
        f.Fail("spreadAngle", "must be between 0 and 180 degrees");
    e.gravity = f.Float("gravity", e.gravity);
    e.drag = f.Float("drag", e.drag);
    if (e.drag < 0.0f)
        f.Fail("drag", "must not be negative");
    e.size = ReadKeys<float>(f, "size", e.size, false,
                             [](FieldReader& r, const char* k) { return r.Float(k, 0.0f); });
    e.color = ReadKeys<Vec4>(f, "color", e.color, true,
                             [](FieldReader& r, const char* k) { return r.Color(k, Vec4(1.0f)); });
    e.softness = f.Float("softness", e.softness);
    // The current mode is turned back into its name to serve as the fallback, so a missing field
    // passes through the same comparison as a written one. The names are case-sensitive.
    std::string blend = f.String("blend", e.blend == BlendMode::Additive ? "Additive" : "Alpha");
    if (blend == "Alpha")
        e.blend = BlendMode::Alpha;
    else if (blend == "Additive")
        e.blend = BlendMode::Additive;
    else
        f.Fail("blend", "expected \"Alpha\" or \"Additive\", not \"" + blend + "\"");
    std::string space = f.String("space", e.worldSpace ? "World" : "Local");
    if (space != "World" && space != "Local")
        f.Fail("space", "expected \"World\" or \"Local\", not \"" + space + "\"");
    e.worldSpace = space == "World";
}

}  // namespace

// The callbacks capture nothing, so they stay valid after this function returns.
void RegisterRenderComponents() {
    ComponentRegistry& r = ComponentRegistry::Instance();

    r.RegisterCopied<MeshRenderer>("MeshRenderer", [](MeshRenderer& m, FieldReader& f) {
        // The presence test keeps the current mesh when the field is absent. A loading error
        // describes the mesh file; passing its text to Fail ties it to the component field that
        // asked for it.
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
        // The colour reader works on four components, so emissive is widened with an alpha of 1
        // and the alpha is dropped again afterwards.
        m.emissive = Vec3(f.Color("emissive", Vec4(m.emissive, 1.0f)));
        if (f.Has("texture")) {
            std::string path = f.String("texture", "");
            try {
                // An empty path takes the texture off, whereas leaving the field out keeps it.
                m.SetTexture(path.empty() ? nullptr : TextureLibrary::Get(path));
            } catch (const ContentError& e) {
                f.Fail("texture", e.what());
            }
        }
    });

    r.RegisterCopied<ParticleEmitter>("ParticleEmitter", ReadParticleEmitter);

    r.Register<BlobShadow>("BlobShadow", [](BlobShadow& s, FieldReader& f) {
        s.radius = f.Float("radius", s.radius);
        if (s.radius < 0.0f)
            f.Fail("radius", "must not be negative (0 takes it from the mesh)");
        s.opacity = f.Float("opacity", s.opacity);
        if (s.opacity < 0.0f || s.opacity > 1.0f)
            f.Fail("opacity", "must be between 0 and 1");
        s.fadeHeight = f.Float("fadeHeight", s.fadeHeight);
        s.softness = f.Float("softness", s.softness);
        s.groundHeight = f.Float("groundHeight", s.groundHeight);
    });

    r.Register<SceneFog>("SceneFog", [](SceneFog& fog, FieldReader& f) {
        fog.color = f.Color("color", fog.color);
        fog.start = f.Float("start", fog.start);
        fog.end = f.Float("end", fog.end);
        // Compares the values after both reads, so a file that sets only `start` can fail here
        // too: 80 against an existing end of 50 is reported on "end". Equal distances are allowed.
        if (fog.end < fog.start)
            f.Fail("end", "must not be nearer than start");
    });

    r.Register<Camera>("Camera", [](Camera& c, FieldReader& f) {
        c.fieldOfView = f.Float("fieldOfView", c.fieldOfView);
        // Both ends are excluded because a perspective projection depends on the tangent of half
        // the angle, which is zero at 0 and unbounded at 180.
        if (c.fieldOfView <= 0.0f || c.fieldOfView >= 180.0f)
            f.Fail("fieldOfView", "must be between 0 and 180 degrees");
        c.nearClipPlane = f.Float("nearClipPlane", c.nearClipPlane);
        if (c.nearClipPlane <= 0.0f)
            f.Fail("nearClipPlane", "must be positive");
        c.farClipPlane = f.Float("farClipPlane", c.farClipPlane);
        // Must follow the near plane's read, as it compares with the new value. Equal planes are
        // refused too, since they leave no depth between them.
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
