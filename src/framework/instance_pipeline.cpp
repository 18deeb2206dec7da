/*
 * Does the asset and instantiation steps behind the Complete template. RequestAsset either marks a
 * request ready at once or starts a load whose callbacks write the result into the request, where
 * a later Complete call picks it up. Instantiate then turns the ready asset into an inactive
 * object.
 */
#include "framework/instance_pipeline.h"

#include <exception>

#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world.h"
#include "framework/log.h"
#include "framework/resource_manager.h"

namespace framework {

InstancePipeline::InstancePipeline(engine::World& world, engine::SceneLoader& loader,
                                   ResourceManager& resources, std::string kind)
    : world_(world), loader_(loader), resources_(resources), kind_(std::move(kind)) {}

void InstancePipeline::Cancel(InstanceRequest& request) {
    if (request.load != 0)
        resources_.CancelLoad(request.load);
    request.load = 0;
}

void InstancePipeline::RequestAsset(InstanceRequest& request) {
    // Needs no callback, so Complete can go on to instantiate within the same call.
    if (resources_.IsLoaded(request.asset)) {
        request.assetReady = true;
        return;
    }
    InstanceRequest* target = &request;
    // Records are reused at the same address. If this use has serial 5 and the record is released,
    // its serial changes, and the late callback returns without touching the next request.
    const std::uint64_t serial = request.serial;
    LoadAssetCallbacks callbacks;
    callbacks.success = [target, serial](const std::string&, const LoadedAsset&, float, const UserDataPtr&) {
        if (target->serial != serial)
            return;
        target->load = 0;
        target->assetReady = true;
    };
    callbacks.failure = [target, serial, kind = &kind_](const std::string&, LoadResourceStatus,
                                                        const std::string& message, const UserDataPtr&) {
        if (target->serial != serial)
            return;
        target->load = 0;
        // Never left empty, because Complete recognises a failed load by a non-empty error.
        target->error = message.empty() ? fmt::format("The {0} asset can not be loaded.", *kind) : message;
    };
    request.load = resources_.LoadAsset(request.asset, request.priority, std::move(callbacks));
}

engine::GameObject* InstancePipeline::Instantiate(const std::string& asset, engine::Transform* parent,
                                                  std::string& error) {
    engine::GameObject* go = nullptr;
    try {
        go = loader_.Instantiate(asset, world_, parent, &world_.persistentScene());
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
    go->SetActive(false);
    return go;
}

}  // namespace framework
