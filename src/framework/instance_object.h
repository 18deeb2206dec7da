#pragma once
// One pooled instance of an entity or form asset: the instance's object and the logic component
// bound on it. Released instances destroy their object.

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "framework/object_pool.h"

namespace framework {

template <typename TLogic>
class InstanceObject final : public PoolObject {
public:
    void Set(std::string assetName, engine::GameObject* instance, TLogic* logic) {
        Initialize(std::move(assetName), instance);
        instance_ = instance;
        logic_ = logic;
    }
    /// The instance's object, or nullptr once it has been destroyed.
    engine::GameObject* Instance() const { return instance_.Get(); }
    TLogic* Logic() const { return logic_.Get(); }
    void SetLogic(TLogic* logic) { logic_ = logic; }

    /// Destroys the instance's object.
    void Release(bool) override {
        if (engine::GameObject* go = instance_.Get())
            go->world().Destroy(go);
    }
    void Clear() override {
        PoolObject::Clear();
        instance_.Reset();
        logic_.Reset();
    }

private:
    engine::Ref<engine::GameObject> instance_;
    engine::Ref<TLogic> logic_;
};

}  // namespace framework
