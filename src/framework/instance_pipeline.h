#pragma once
// The steps every entity show and form open goes through: the asset is requested unless a pooled
// instance is free, then on a later frame the instance is spawned from the pool or instantiated,
// its logic found or made and bound to the request. The managers keep their own bookkeeping and
// hooks; a fault at any step goes to their one failure path.

#include <cstdint>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "framework/instance_object.h"
#include "framework/instance_request.h"
#include "framework/object_pool.h"
#include "framework/reference_pool.h"

namespace engine {
class SceneLoader;
}

namespace framework {

class ResourceManager;

/// An instance ready to show or open, with its logic bound.
template <typename TLogic>
struct AcquiredInstance {
    InstanceObject<TLogic>* instance = nullptr;
    TLogic* logic = nullptr;
    /// The logic is new on this instance: it gets its OnInit.
    bool fresh = false;
};

class InstancePipeline {
public:
    /// `kind` names the instances in messages ("entity", "form").
    InstancePipeline(engine::World& world, engine::SceneLoader& loader, ResourceManager& resources,
                     std::string kind);

    /// Starts a request: its asset is loaded unless the pool has a free instance of it.
    void Request(InstanceRequest& request, const ObjectPoolBase& pool) {
        request.frame = engine::Time::frameCount;
        request.startTime = engine::Time::unscaledTime;
        if (!pool.CanSpawn(request.asset))
            RequestAsset(request);
    }
    /// Drops the request's pending load.
    void Cancel(InstanceRequest& request);

    /// Completes a due request; false while it still waits (for its frame or its asset). It takes a
    /// live pooled instance of the asset (moved under `parent`), else makes a new one under `parent`.
    /// `logicFor(object, pooledLogic, error)` returns the logic to use (the pooled one, or one it
    /// finds or makes), or nullptr with an error, which releases the instance. The logic is bound
    /// with `binding` and handed on to `ready`; every fault goes to `failed(error)`.
    template <typename TLogic, typename LogicFor, typename Ready, typename Failed>
    bool Complete(InstanceRequest& request, ObjectPool<InstanceObject<TLogic>>& pool,
                  engine::GameObject* parent, LogicFor logicFor, const typename TLogic::Binding& binding,
                  Ready ready, Failed failed) {
        if (request.frame >= engine::Time::frameCount || request.load != 0)
            return false;
        if (!request.error.empty()) {
            failed(request.error);
            return true;
        }
        InstanceObject<TLogic>* instance = SpawnLive(pool, request.asset);
        engine::Transform* under = parent ? &parent->transform() : nullptr;
        engine::GameObject* go = instance ? instance->Instance() : nullptr;
        if (go) {
            engine::Transform& t = go->transform();
            if (under && t.parent() != under)
                t.SetParent(under, false);
        } else {
            // The pooled instance counted on may have been taken by another request: load the
            // asset, which completes at once when it has been read before.
            if (!request.assetReady)
                RequestAsset(request);
            if (!request.assetReady)
                return false;
            std::string error;
            go = Instantiate(request.asset, under, error);
            if (!go) {
                failed(error);
                return true;
            }
            auto wrapper = ReferencePool::Acquire<InstanceObject<TLogic>>();
            wrapper->Set(request.asset, go, nullptr);
            instance = wrapper.get();
            pool.Register(std::move(wrapper), true);
        }
        TLogic* pooled = instance->Logic();
        std::string error;
        TLogic* logic = logicFor(*go, pooled, error);
        if (!logic) {
            pool.ReleaseObject(instance->Target());
            failed(error);
            return true;
        }
        if (logic != pooled)
            instance->SetLogic(logic);
        Bind(*logic, binding);
        ready(AcquiredInstance<TLogic>{instance, logic, logic != pooled});
        return true;
    }

    /// The one way a logic learns what it is bound to (its id, asset, group and the like).
    template <typename TLogic>
    static void Bind(TLogic& logic, const typename TLogic::Binding& binding) {
        logic.Bind(binding);
    }
    /// Clears what a closed logic is bound to.
    template <typename TLogic>
    static void Unbind(TLogic& logic) {
        logic.Unbind();
    }

private:
    // A free pooled instance of the asset whose object (and logic, when it is part of the prefab)
    // still lives; dead ones are released.
    template <typename TLogic>
    static InstanceObject<TLogic>* SpawnLive(ObjectPool<InstanceObject<TLogic>>& pool,
                                             const std::string& asset) {
        while (InstanceObject<TLogic>* spawned = pool.Spawn(asset)) {
            if (spawned->Instance() && (!TLogic::kPartOfPrefab || spawned->Logic()))
                return spawned;
            pool.ReleaseObject(spawned->Target());
        }
        return nullptr;
    }
    void RequestAsset(InstanceRequest& request);
    /// An inactive new instance in the persistent scene, or nullptr with the loader's error.
    engine::GameObject* Instantiate(const std::string& asset, engine::Transform* parent, std::string& error);

    engine::World& world_;
    engine::SceneLoader& loader_;
    ResourceManager& resources_;
    std::string kind_;
};

}  // namespace framework
