#pragma once
// Makes the phone vibrate through the maker's device SDK. This build has no device SDK: a request
// is written to the trace as kind "vibrate" (pattern, repeat) and does nothing else.

#include <cstdint>
#include <string>

#include "engine/core/component.h"

namespace ZorSpace {

class NativeComponent final : public engine::Component {
public:
    /// The value passed for a normal vibration (content may change it).
    std::int64_t NomalVibartePat = 50;

    void Vibrate(std::int64_t patter, std::int32_t repeat);
    /// Vibrate(NomalVibartePat, -1): one short vibration without repetition.
    void NomalVibarte();

    std::string TypeName() const override { return "NativeComponent"; }
};

}  // namespace ZorSpace
