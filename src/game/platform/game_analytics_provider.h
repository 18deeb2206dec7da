#pragma once
// The provider that forwards the hub's level reports to the analytics event log as progression
// events: start, complete and fail, with one to three names and the score.

#include <functional>
#include <string>

#include "game/platform/i_game_analytics_provider.h"

namespace ZorSpace {

class GameAnalyticsProvider final : public IGameAnalyticsProvider {
public:
    /// Initialises the event log and subscribes the nine handlers to ZorGameAnalytics::instance.
    void Initialize(bool consent) override;

    void OnLevelStart1(const std::string& pro1, int score);
    void OnLevelStart2(const std::string& pro1, const std::string& pro2, int score);
    void OnLevelStart3(const std::string& pro1, const std::string& pro2, const std::string& pro3, int score);
    void OnLevelFail1(const std::string& pro1, int score);
    void OnLevelFail2(const std::string& pro1, const std::string& pro2, int score);
    void OnLevelFail3(const std::string& pro1, const std::string& pro2, const std::string& pro3, int score);
    void OnLevelSuccess1(const std::string& pro1, int score);
    void OnLevelSuccess2(const std::string& pro1, const std::string& pro2, int score);
    void OnLevelSuccess3(const std::string& pro1, const std::string& pro2, const std::string& pro3,
                         int score);

private:
    /// `handler` called on this provider. The provider is owned by the hub, so the handler never
    /// outlives it.
    template <typename... Args>
    std::function<void(Args...)> Handler(void (GameAnalyticsProvider::*handler)(Args...)) {
        return [this, handler](Args... args) { (this->*handler)(args...); };
    }
};

}  // namespace ZorSpace
