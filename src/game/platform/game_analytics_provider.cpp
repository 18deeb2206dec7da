#include "game/platform/game_analytics_provider.h"

#include "framework/log.h"
#include "game/platform/analytics_event_log.h"
#include "game/platform/zor_game_analytics.h"

namespace ZorSpace {

using S = const std::string&;

void GameAnalyticsProvider::Initialize(bool /*consent*/) {
    AnalyticsEventLog::Initialize();
    ZorGameAnalytics* hub = ZorGameAnalytics::instance;
    if (!hub) {
        framework::Log::Warning("GameAnalyticsProvider has no ZorGameAnalytics to subscribe to.");
        return;
    }
    // The provider is owned by the hub, so the handlers never outlive it.
    hub->On_LevelStart1 += [this](S a, int score) { OnLevelStart1(a, score); };
    hub->On_LevelStart2 += [this](S a, S b, int score) { OnLevelStart2(a, b, score); };
    hub->On_LevelStart3 += [this](S a, S b, S c, int score) { OnLevelStart3(a, b, c, score); };
    hub->On_LevelFail1 += [this](S a, int score) { OnLevelFail1(a, score); };
    hub->On_LevelFail2 += [this](S a, S b, int score) { OnLevelFail2(a, b, score); };
    hub->On_LevelFail3 += [this](S a, S b, S c, int score) { OnLevelFail3(a, b, c, score); };
    hub->On_LevelSuccess1 += [this](S a, int score) { OnLevelSuccess1(a, score); };
    hub->On_LevelSuccess2 += [this](S a, S b, int score) { OnLevelSuccess2(a, b, score); };
    hub->On_LevelSuccess3 += [this](S a, S b, S c, int score) { OnLevelSuccess3(a, b, c, score); };
}

void GameAnalyticsProvider::OnLevelStart1(S pro1, int score) {
    AnalyticsEventLog::AddProgressionEvent(ProgressionStatus::Start, {pro1}, score);
}
void GameAnalyticsProvider::OnLevelStart2(S pro1, S pro2, int score) {
    AnalyticsEventLog::AddProgressionEvent(ProgressionStatus::Start, {pro1, pro2}, score);
}
void GameAnalyticsProvider::OnLevelStart3(S pro1, S pro2, S pro3, int score) {
    AnalyticsEventLog::AddProgressionEvent(ProgressionStatus::Start, {pro1, pro2, pro3}, score);
}
void GameAnalyticsProvider::OnLevelFail1(S pro1, int score) {
    AnalyticsEventLog::AddProgressionEvent(ProgressionStatus::Fail, {pro1}, score);
}
void GameAnalyticsProvider::OnLevelFail2(S pro1, S pro2, int score) {
    AnalyticsEventLog::AddProgressionEvent(ProgressionStatus::Fail, {pro1, pro2}, score);
}
void GameAnalyticsProvider::OnLevelFail3(S pro1, S pro2, S pro3, int score) {
    AnalyticsEventLog::AddProgressionEvent(ProgressionStatus::Fail, {pro1, pro2, pro3}, score);
}
void GameAnalyticsProvider::OnLevelSuccess1(S pro1, int score) {
    AnalyticsEventLog::AddProgressionEvent(ProgressionStatus::Complete, {pro1}, score);
}
void GameAnalyticsProvider::OnLevelSuccess2(S pro1, S pro2, int score) {
    AnalyticsEventLog::AddProgressionEvent(ProgressionStatus::Complete, {pro1, pro2}, score);
}
void GameAnalyticsProvider::OnLevelSuccess3(S pro1, S pro2, S pro3, int score) {
    AnalyticsEventLog::AddProgressionEvent(ProgressionStatus::Complete, {pro1, pro2, pro3}, score);
}

}  // namespace ZorSpace
