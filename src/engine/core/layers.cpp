/*
 * Keeps one process-wide table of names in which a layer's number is its index. Lookups and masks
 * read that table on each call, so a rename or reset takes effect at once.
 */
#include "engine/core/layers.h"

namespace engine {

std::array<std::string, Layers::kCount>& Layers::Names() {
    static std::array<std::string, kCount> names = [] {
        std::array<std::string, kCount> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}

int Layers::NameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings, so without this check an empty name would match the first
    // gap, layer 3 under the standard names.
    if (name.empty())
        return -1;
    auto& n = Names();
    for (int i = 0; i < kCount; ++i) {
        if (n[static_cast<size_t>(i)] == name)
            return i;
    }
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    static const std::string empty;
    if (layer < 0 || layer >= kCount)
        return empty;
    return Names()[static_cast<size_t>(layer)];
}

std::uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    for (std::string_view name : names) {
        int l = NameToLayer(name);
        // Layer l sets bit l: "Water" and "UI" give 16 | 32 = 48.
        if (l >= 0)
            mask |= 1u << l;
    }
    return mask;
}

void Layers::SetName(int layer, std::string name) {
    if (layer >= 0 && layer < kCount)
        Names()[static_cast<size_t>(layer)] = std::move(name);
}

void Layers::Reset() {
    auto& n = Names();
    // Clears every slot first, so project names in 3 or from 6 up do not survive.
    n = {};
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
}

}  // namespace engine
