/*
 * Drives a weapon box from its slot to the grid and back through touch events. Showing it
 * registers it with its plane, parents it to its slot and subscribes it to finger down and up. A
 * finger down on the box sets running, each update moves the box while that flag is set, and a
 * finger up clears it and lets the plane decide where the box settles. Hiding unsubscribes, so a
 * hidden box no longer reacts to touches.
 */
#include "game/weapons/box_drag_entity.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "game/entity/box_drag_entity_data.h"
#include "game/weapons/plane_entity.h"
#include "libs/touch/touch_manager.h"

namespace ZorSpace {

void BoxDragEntity::InitGridSize(int typeId) {
    // Set for unknown types too: 71002 gives 70002. An unknown type otherwise ends with an empty
    // grid size and no calculation.
    EntityID = typeId - 1000;
    switch (typeId) {
        case 71001:
            GridSize = {1, 1};
            Caculatetype = CaculateType::Add;
            CaculateCount = 1;
            break;
        case 71002:
            GridSize = {1, 2};
            Caculatetype = CaculateType::Ride;
            CaculateCount = 2;
            break;
        case 71003:
            GridSize = {1, 3};
            Caculatetype = CaculateType::Ride;
            CaculateCount = 3;
            break;
        default:
            GridSize = {0, 0};
            Caculatetype = CaculateType::None;
            CaculateCount = 0;
            break;
    }
}

void BoxDragEntity::OnShow(const framework::UserDataPtr& userData) {
    Entity::OnShow(userData);
    Data = std::dynamic_pointer_cast<BoxDragEntityData>(m_EntityData);
    running = false;
    CachedIndex.clear();
    // Without box data the box joins no plane, gets no slot and listens to no touches.
    if (!Data)
        return;
    m_Index = Data->m_index;
    if (PlaneEntity* plane = Data->m_Plan.Get())
        plane->AddBoxDragEntity(this);
    if (engine::Transform* slot = Data->m_Target.Get())
        transform().SetParent(slot, false);
    transform().SetLocalRotation(engine::math::Identity());
    transform().SetLocalPosition(engine::Vec3(0.0f));
    // Old handler ids must be released before they are overwritten below, or those subscriptions
    // could no longer be removed.
    Unsubscribe();
    if (touch::TouchManager* touches = touch::TouchManager::Current()) {
        m_DownHandler =
            touches->fingerDown.Subscribe(*this, [this](const touch::Finger& f) { HandeFingerDown(f); });
        m_UpHandler =
            touches->fingerUp.Subscribe(*this, [this](const touch::Finger& f) { HandleFingerUp(f); });
    }
    InitGridSize(Data->TypeId());
}

void BoxDragEntity::OnHide(bool isShutdown, const framework::UserDataPtr& userData) {
    Entity::OnHide(isShutdown, userData);
    Unsubscribe();
    running = false;
}

void BoxDragEntity::Unsubscribe() {
    if (touch::TouchManager* touches = touch::TouchManager::Current()) {
        if (m_DownHandler)
            touches->fingerDown.Unsubscribe(m_DownHandler);
        if (m_UpHandler)
            touches->fingerUp.Unsubscribe(m_UpHandler);
    }
    // 0 means not subscribed, which makes a repeated call harmless.
    m_DownHandler = m_UpHandler = 0;
}

void BoxDragEntity::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    Entity::OnUpdate(elapseSeconds, realElapseSeconds);
    if (running)
        DragStep();
}

// Every shown box receives each finger down and casts its own ray; only the one whose index
// matches the box that was hit starts to drag. Indexes therefore have to differ between boxes.
void BoxDragEntity::HandeFingerDown(const touch::Finger& finger) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam)
        return;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(cam->ScreenPointToRay(finger.screenPosition), engine::Physics::kInfinity,
                                  engine::Physics::kAllLayers, hit))
        return;
    BoxDragEntity* box = hit.collider->gameObject()->GetComponentInChildren<BoxDragEntity>();
    if (box && box->Index() == Index())
        running = true;
}

void BoxDragEntity::DragStep() {
    engine::Camera* cam = engine::Camera::main();
    touch::TouchManager* touches = touch::TouchManager::Current();
    if (!cam || !touches)
        return;
    const engine::Vec2 move = touches->ScreenDelta();
    // Moving the projected point keeps its depth, so converting it back yields a world point as
    // far from the camera as the box was.
    engine::Vec3 screen = cam->WorldToScreenPoint(transform().position());
    screen.x += move.x;
    screen.y += move.y;
    const engine::Vec3 world = cam->ScreenToWorldPoint(screen);
    // Only x and z follow the finger; the height stays as it was.
    transform().SetPosition({world.x, transform().position().y, world.z});
}

void BoxDragEntity::HandleFingerUp(const touch::Finger& /*finger*/) {
    if (!running)
        return;
    running = false;
    engine::Vec3 pos(0.0f);
    PlaneEntity* plane = Data ? Data->m_Plan.Get() : nullptr;
    // The plane fills pos when it accepts the box. Otherwise local zero is the slot's own origin,
    // because OnShow made the slot the parent.
    if (plane && plane->CheckMagneticAttraction(*this, pos))
        transform().SetPosition(pos);
    else
        transform().SetLocalPosition(engine::Vec3(0.0f));
}

}  // namespace ZorSpace
