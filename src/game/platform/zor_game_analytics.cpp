/*
 * Passes each level report on, unchanged, to the one callback that matches its outcome and its
 * number of strings. Awake fills the provider list and Start then initialises what is in it, so a
 * provider added after Start is not initialised here.
 */
#include "game/platform/zor_game_analytics.h"

#include "game/platform/game_analytics_provider.h"

namespace ZorSpace {

using S = const std::string&;

void ZorGameAnalytics::Awake() {
    // The latest hub to wake takes over the shared pointer.
    instance = this;
    AnalyticsProviders.push_back(std::make_unique<GameAnalyticsProvider>());
}

void ZorGameAnalytics::Start() {
    Init();
}

void ZorGameAnalytics::OnDestroy() {
    // Clears the pointer only if it still names this hub: when a second hub has woken since,
    // destroying the first must not unset the newer one.
    if (instance == this)
        instance = nullptr;
}

void ZorGameAnalytics::Init() {
    for (auto& provider : AnalyticsProviders)
        provider->Initialize(true);
}

// A callback without subscribers calls no one, so a report nobody hears does nothing.
void ZorGameAnalytics::LevelStart(S pro1, int score) {
    On_LevelStart1(pro1, score);
}
void ZorGameAnalytics::LevelStart(S pro1, S pro2, int score) {
    On_LevelStart2(pro1, pro2, score);
}
void ZorGameAnalytics::LevelStart(S pro1, S pro2, S pro3, int score) {
    On_LevelStart3(pro1, pro2, pro3, score);
}
void ZorGameAnalytics::LevelFail(S pro1, int score) {
    On_LevelFail1(pro1, score);
}
void ZorGameAnalytics::LevelFail(S pro1, S pro2, int score) {
    On_LevelFail2(pro1, pro2, score);
}
void ZorGameAnalytics::LevelFail(S pro1, S pro2, S pro3, int score) {
    On_LevelFail3(pro1, pro2, pro3, score);
}
void ZorGameAnalytics::LevelSuccess(S pro1, int score) {
    On_LevelSuccess1(pro1, score);
}
void ZorGameAnalytics::LevelSuccess(S pro1, S pro2, int score) {
    On_LevelSuccess2(pro1, pro2, score);
}
void ZorGameAnalytics::LevelSuccess(S pro1, S pro2, S pro3, int score) {
    On_LevelSuccess3(pro1, pro2, pro3, score);
}

}  // namespace ZorSpace
