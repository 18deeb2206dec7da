#pragma once
// The 32 named layers. The engine's standard ones come first; the project names the rest in content.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class Layers {
public:
    static constexpr int kCount = 32;

    /// Layer number of a name, or -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    /// The name of a layer ("" when unnamed or out of range).
    static const std::string& LayerToName(int layer);
    /// Mask of the named layers; unknown names add nothing.
    static std::uint32_t GetMask(std::initializer_list<std::string_view> names);
    /// Names a layer; the standard ones (0 to 5) can be renamed too.
    static void SetName(int layer, std::string name);
    /// Back to the standard names only.
    static void Reset();

private:
    static std::array<std::string, kCount>& Names();
};

}  // namespace engine
