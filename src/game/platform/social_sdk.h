#pragma once
// The social SDK of this build: a stand-in with no account behind it. Init completes at once
// (initialised, never logged in) and calls the init-complete callback before it returns.

#include <functional>

namespace ZorSpace {

class SocialSdk {
public:
    using InitComplete = std::function<void()>;
    using GameShown = std::function<void(bool isGameShown)>;

    static void Init(InitComplete onInitComplete, GameShown onGameShown);
    static bool IsInitialized() { return s_Initialized; }
    static bool IsLoggedIn() { return false; }
    /// What the SDK reports when its own screens hide or show the game (no caller on this build).
    static void NotifyGameShown(bool isGameShown);
    /// Back to not initialised (tests and shutdown).
    static void Reset();

private:
    static inline bool s_Initialized = false;
    static inline GameShown s_GameShown;
};

}  // namespace ZorSpace
