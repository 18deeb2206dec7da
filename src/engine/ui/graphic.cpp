/*
 * Keeps one list of enabled graphics with constant-time adding and removal, as each graphic stores
 * its own index in it. Enabling appends; disabling or destroying unlists.
 */
#include "engine/ui/graphic.h"

namespace engine {
namespace {

std::vector<Graphic*>& LiveList() {
    static std::vector<Graphic*> list;
    return list;
}

}  // namespace

Graphic::~Graphic() {
    Unlist();
}

const std::vector<Graphic*>& Graphic::Live() {
    return LiveList();
}

void Graphic::OnEnable() {
    if (liveIndex_.value >= 0)
        return;
    auto& list = LiveList();
    liveIndex_.value = static_cast<std::int32_t>(list.size());
    list.push_back(this);
}

void Graphic::OnDisable() {
    Unlist();
}

void Graphic::Unlist() {
    if (liveIndex_.value < 0)
        return;
    // The order means nothing: the last one takes the freed place.
    auto& list = LiveList();
    Graphic* last = list.back();
    list[static_cast<std::size_t>(liveIndex_.value)] = last;
    // Removing A from A, B, C moves C to index 0. If this graphic is itself the last, the -1 must
    // be written afterwards, as below.
    last->liveIndex_.value = liveIndex_.value;
    list.pop_back();
    liveIndex_.value = -1;
}

}  // namespace engine
