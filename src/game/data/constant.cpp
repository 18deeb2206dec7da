#include "game/data/constant.h"

#include <fmt/format.h>

#include "engine/core/layers.h"

namespace ZorSpace {
namespace {

// Looked up once; a name the content has not given a layer yet is looked up again next time.
int CachedLayer(int& cache, const char* name) {
    if (cache < 0)
        cache = engine::Layers::NameToLayer(name);
    return cache;
}

}  // namespace

int Constant::Layer::DefaultLayerId() {
    static int id = -1;
    return CachedLayer(id, DefaultLayerName);
}

int Constant::Layer::UILayerId() {
    static int id = -1;
    return CachedLayer(id, UILayerName);
}

int Constant::Layer::TargetableObjectLayerId() {
    static int id = -1;
    return CachedLayer(id, TargetableObjectLayerName);
}

std::string Constant::Setting::SoundGroupMutedKey(std::string_view soundGroupName) {
    return fmt::format(fmt::runtime(SoundGroupMuted), soundGroupName);
}

std::string Constant::Setting::SoundGroupVolumeKey(std::string_view soundGroupName) {
    return fmt::format(fmt::runtime(SoundGroupVolume), soundGroupName);
}

}  // namespace ZorSpace
