#pragma once
// One floating damage number: shown at a world point over the entity that was hit, it rises, stays
// opaque for two thirds of its life after a tenth of a second is taken off, fades out over the rest
// and goes back to its pool. A real hit shows the number in orange, a weak one "miss" in white.

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/entity/entity.h"
#include "game/ui/floating_ui_item.h"

namespace ZorSpace {

class ComboComponent;

class ComboItem : public FloatingUiItem {
public:
    std::string TypeName() const override { return "ComboItem"; }

    void Init(Entity* owner, engine::Canvas* parentCanvas, int _damage, engine::Vec3 _pos, float _keepTime);
    /// Places the number over its world point, when its owner is still the entity it was shown for.
    void Refresh();
    /// Back to unused: routines stopped, opaque, no owner, inactive.
    void Reset();

    /// The component that takes the item back when its time is up (set when it is shown).
    ComboComponent* Combo = nullptr;
    float KeepTime = 0.0f;
    engine::Text* Label() const { return m_ComboCountText.Get(); }

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Routine HideAfter(float k);
    void CacheParts();

    engine::Ref<engine::Text> m_ComboCountText;
    engine::Ref<engine::RectTransform> m_CachedTransform;
    engine::Ref<Entity> m_Owner;
    int m_OwnerId = 0;
    engine::Vec3 m_CachedPos{0.0f};
    bool m_Cached = false;
};

}  // namespace ZorSpace
