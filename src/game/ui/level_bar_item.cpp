#include "game/ui/level_bar_item.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "framework/log.h"
#include "libs/tween/tweens.h"

namespace ZorSpace {
namespace {

engine::Image* ImageOf(const engine::Transform& under, std::string_view name) {
    engine::Transform* t = under.FindDeep(name);
    return t ? t->gameObject().GetComponent<engine::Image>() : nullptr;
}

}  // namespace

void LevelBarItem::Awake() {
    auto* rect = gameObject()->GetComponent<engine::RectTransform>();
    if (!rect) {
        framework::Log::Error("RectTransform is invalid.");
        return;
    }
    m_CachedTransform = engine::Ref<engine::RectTransform>(rect);
    m_ArmHoldImage = engine::Ref<engine::Image>(ImageOf(transform(), "ArmImageHold"));
    if (!m_ArmHoldImage) {
        framework::Log::Error("m_ArmHoldImage is invalid.");
        return;
    }
    m_ArmFireImage = engine::Ref<engine::Image>(ImageOf(transform(), "ArmImageFire"));
    if (!m_ArmFireImage) {
        framework::Log::Error("m_ArmFireImage is invalid.");
        return;
    }
    auto* group = gameObject()->GetComponent<engine::CanvasGroup>();
    if (!group) {
        framework::Log::Error("CanvasGroup is invalid.");
        return;
    }
    m_CachedCanvasGroup = engine::Ref<engine::CanvasGroup>(group);
}

void LevelBarItem::OnDestroy() {
    Sequence.Kill();
}

void LevelBarItem::Init(engine::Transform* owner, engine::Canvas* parentCanvas, bool IsHold) {
    if (!owner) {
        framework::Log::Error("Owner is invalid.");
        return;
    }
    m_ParentCanvas = engine::Ref<engine::Canvas>(parentCanvas);
    gameObject()->SetActive(true);
    StopAllRoutines();
    if (engine::CanvasGroup* group = m_CachedCanvasGroup.Get())
        group->alpha = 1.0f;
    m_Owner = engine::Ref<engine::GameObject>(&owner->gameObject());
    if (!Sequence.IsActive()) {
        if (engine::Image* fire = m_ArmFireImage.Get()) {
            Sequence = tween::MakeSequence();
            Sequence.Append(tween::Scale(fire->transform(), 1.2f, 0.2f))
                .Append(tween::Scale(fire->transform(), 1.0f, 0.2f));
            Sequence.SetLoops(-1);
        }
    }
    SetArmImage(IsHold);
    Refresh();
}

void LevelBarItem::SetArmImage(bool IsHold) {
    if (engine::Image* fire = m_ArmFireImage.Get())
        fire->gameObject()->SetActive(!IsHold);
    if (IsHold)
        Sequence.Pause();
    else
        Sequence.Play();
}

void LevelBarItem::Refresh() {
    engine::GameObject* owner = m_Owner.Get();
    engine::Canvas* canvas = m_ParentCanvas.Get();
    engine::Camera* camera = engine::Camera::main();
    if (!owner || !canvas || !camera)
        return;
    engine::Vec3 screen = camera->WorldToScreenPoint(owner->transform().position());
    auto* rect = canvas->gameObject()->GetComponent<engine::RectTransform>();
    engine::Vec2 local;
    if (rect && engine::ScreenPointToLocalPointInRectangle(*rect, {screen.x, screen.y}, local))
        transform().SetLocalPosition({local.x + 20.0f, local.y - 20.0f, 0.0f});
}

void LevelBarItem::Reset() {
    StopAllRoutines();
    if (engine::CanvasGroup* group = m_CachedCanvasGroup.Get())
        group->alpha = 1.0f;
    m_Owner = {};
    gameObject()->SetActive(false);
}

}  // namespace ZorSpace
