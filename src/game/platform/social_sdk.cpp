/*
 * Keeps the SDK's state in statics and passes its reports to the stored callbacks.
 */
#include "game/platform/social_sdk.h"

#include <utility>

namespace ZorSpace {

void SocialSdk::Init(InitComplete onInitComplete, GameShown onGameShown) {
    // Set before the callback, which may read IsInitialized.
    s_Initialized = true;
    s_GameShown = std::move(onGameShown);
    if (onInitComplete)
        onInitComplete();
}

void SocialSdk::NotifyGameShown(bool isGameShown) {
    if (s_GameShown)
        s_GameShown(isGameShown);
}

void SocialSdk::Reset() {
    s_Initialized = false;
    s_GameShown = nullptr;
}

}  // namespace ZorSpace
