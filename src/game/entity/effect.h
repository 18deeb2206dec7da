#pragma once
// A visual effect entity: follows a target if asked and hides itself after its keep time.

#include "game/entity/effect_data.h"
#include "game/entity/entity.h"

namespace ZorSpace {

class Effect : public Entity {
public:
    float ElapseSeconds() const { return m_ElapseSeconds; }

protected:
    void OnShow(const framework::UserDataPtr& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    std::shared_ptr<EffectData> m_EffectData;
    float m_ElapseSeconds = 0.0f;
};

}  // namespace ZorSpace
