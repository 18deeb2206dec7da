#pragma once
// Initialises the social SDK once when the main procedure is entered, unless content turns it off.

#include <string>

#include "engine/core/component.h"

namespace ZorSpace {

class FaceBookComponent final : public engine::Component {
public:
    /// Whether the social SDK is initialised at all (content may change it).
    bool UseFaceBookSDK = true;

    void Init();

    std::string TypeName() const override { return "FaceBookComponent"; }

private:
    static void OnInitComplete();
    static void OnGameShown(bool isGameShown);
};

}  // namespace ZorSpace
