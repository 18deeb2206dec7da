/*
 * Finds a world's main camera and converts between world and screen. The search result is cached
 * for one world at a time and checked again on every call. Both directions of conversion use the
 * same field of view, screen size and unscaled pose, so they must change together.
 */
#include "engine/render/camera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/screen.h"

namespace engine {
namespace {

struct MainCache {
    World* world = nullptr;
    Ref<Camera> camera;
};

MainCache& Cache() {
    static MainCache c;
    return c;
}

bool IsMain(const Camera* c) {
    return c && c->isActiveAndEnabled() && c->gameObject()->CompareTag("MainCamera");
}

}  // namespace

Camera::~Camera() = default;

Camera* Camera::main() {
    World* world = World::Current();
    return world ? MainOf(*world) : nullptr;
}

Camera* Camera::MainOf(World& w) {
    World* world = &w;
    MainCache& cache = Cache();
    Camera* cached = cache.camera.Get();
    // The tag, the enabled state or the current world may have changed since the camera was
    // cached.
    if (cache.world == world && IsMain(cached) && &cached->world() == world)
        return cached;
    // Cleared before the search, so finding nothing leaves no old camera behind and the next call
    // searches again.
    cache = MainCache{world, {}};
    for (GameObject* go : world->FindAllWithTag("MainCamera")) {
        std::vector<Camera*> cameras;
        go->GetComponents(cameras);
        for (Camera* c : cameras) {
            if (IsMain(c)) {
                cache.camera = c;
                return c;
            }
        }
    }
    return nullptr;
}

int Camera::pixelWidth() const {
    return Screen::width();
}
int Camera::pixelHeight() const {
    return Screen::height();
}
float Camera::aspect() const {
    return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

Mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // Scale is left out, so view depth stays in world units.
    Mat4 cameraToWorld = glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(cameraToWorld);
}

Mat4 Camera::projectionMatrix() const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    Vec4 view = worldToCameraMatrix() * Vec4(world, 1.0f);
    Vec4 clip = projectionMatrix() * view;
    // Clip w is the view depth here: a point level with the camera would divide by zero.
    if (clip.w == 0.0f)
        return Vec3(0.0f, 0.0f, view.z);
    Vec2 ndc(clip.x / clip.w, clip.y / clip.w);
    return Vec3((ndc.x + 1.0f) * 0.5f * static_cast<float>(pixelWidth()),
                (ndc.y + 1.0f) * 0.5f * static_cast<float>(pixelHeight()), view.z);
}

Vec3 Camera::ViewDirection(const Vec2& screen) const {
    float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    float nx = screen.x / static_cast<float>(pixelWidth()) * 2.0f - 1.0f;
    float ny = screen.y / static_cast<float>(pixelHeight()) * 2.0f - 1.0f;
    // At 60 degrees tanHalf is about 0.577, so the middle of the top edge gives (0, 0.577, 1).
    return Vec3(nx * tanHalf * aspect(), ny * tanHalf, 1.0f);
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    // The direction has z = 1, so multiplying by the depth lands exactly at that depth, not at
    // that distance.
    Vec3 local = ViewDirection(Vec2(screen.x, screen.y)) * screen.z;
    const Transform& t = transform();
    return t.position() + t.rotation() * local;
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const {
    Vec3 dir = ViewDirection(screen);
    const Transform& t = transform();
    Ray ray;
    // Uses dir before it is normalised: only with z = 1 does this scaling reach the near plane.
    ray.origin = t.position() + t.rotation() * (dir * nearClipPlane);
    ray.direction = glm::normalize(t.rotation() * dir);
    return ray;
}

}  // namespace engine
