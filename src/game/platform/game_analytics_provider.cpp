/*
 * Bridges the analytics hub to the event log. Initialize readies the log and subscribes one
 * handler for each pairing of outcome and name count; from then on a hub callback runs its
 * handler, which packs the names into a list and appends a progression event. The provider keeps
 * no state of its own, so the hub instance must exist before Initialize runs.
 */
#include "game/platform/game_analytics_provider.h"

#include "framework/log.h"
#include "game/platform/analytics_event_log.h"
#include "game/platform/zor_game_analytics.h"

namespace ZorSpace {

using S = const std::string&;

void GameAnalyticsProvider::Initialize(bool /*consent*/) {
    // Done before the hub check, so the log accepts direct events even when there is no hub to
    // subscribe to.
    AnalyticsEventLog::Initialize();
    ZorGameAnalytics* hub = ZorGameAnalytics::instance;
    if (!hub) {
        framework::Log::Warning("GameAnalyticsProvider has no ZorGameAnalytics to subscribe to.");
        return;
    }
    // Multicast appends without looking for duplicates, so Initialize should run once per hub: a
    // second run would record each report twice.
    hub->On_LevelStart1 += Handler(&GameAnalyticsProvider::OnLevelStart1);
    hub->On_LevelStart2 += Handler(&GameAnalyticsProvider::OnLevelStart2);
    hub->On_LevelStart3 += Handler(&GameAnalyticsProvider::OnLevelStart3);
    hub->On_LevelFail1 += Handler(&GameAnalyticsProvider::OnLevelFail1);
    hub->On_LevelFail2 += Handler(&GameAnalyticsProvider::OnLevelFail2);
    hub->On_LevelFail3 += Handler(&GameAnalyticsProvider::OnLevelFail3);
    hub->On_LevelSuccess1 += Handler(&GameAnalyticsProvider::OnLevelSuccess1);
    hub->On_LevelSuccess2 += Handler(&GameAnalyticsProvider::OnLevelSuccess2);
    hub->On_LevelSuccess3 += Handler(&GameAnalyticsProvider::OnLevelSuccess3);
}

void GameAnalyticsProvider::OnLevelStart1(S pro1, int score) {
    AnalyticsEventLog::AddProgressionEvent(ProgressionStatus::Start, {pro1}, score);
}
void GameAnalyticsProvider::OnLevelStart2(S pro1, S pro2, int score) {
    AnalyticsEventLog::AddProgressionEvent(ProgressionStatus::Start, {pro1, pro2}, score);
}
// The names keep their order, broadest position first in the list: "a", "b", "c" is logged as
// ["a","b","c"].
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
// The hub's success reports are logged under the status Complete, written as "complete".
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
