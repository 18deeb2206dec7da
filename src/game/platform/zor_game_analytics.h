#pragma once
// The analytics hub the game reports level start, success and failure to. Providers subscribe to
// its callbacks on its first frame; a report made before then reaches no one.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/platform/i_game_analytics_provider.h"
#include "game/platform/multicast.h"

namespace ZorSpace {

class ZorGameAnalytics final : public engine::Component {
public:
    using OnLevelStart1 = Multicast<const std::string&, int>;
    using OnLevelStart2 = Multicast<const std::string&, const std::string&, int>;
    using OnLevelStart3 = Multicast<const std::string&, const std::string&, const std::string&, int>;
    using OnLevelFail1 = OnLevelStart1;
    using OnLevelFail2 = OnLevelStart2;
    using OnLevelFail3 = OnLevelStart3;
    using OnLevelSuccess1 = OnLevelStart1;
    using OnLevelSuccess2 = OnLevelStart2;
    using OnLevelSuccess3 = OnLevelStart3;

    /// The hub, set when its object is created (null once it is destroyed).
    static inline ZorGameAnalytics* instance = nullptr;

    OnLevelStart1 On_LevelStart1;
    OnLevelStart2 On_LevelStart2;
    OnLevelStart3 On_LevelStart3;
    OnLevelFail1 On_LevelFail1;
    OnLevelFail2 On_LevelFail2;
    OnLevelFail3 On_LevelFail3;
    OnLevelSuccess1 On_LevelSuccess1;
    OnLevelSuccess2 On_LevelSuccess2;
    OnLevelSuccess3 On_LevelSuccess3;
    /// Initialised in list order on the first frame.
    std::vector<std::unique_ptr<IGameAnalyticsProvider>> AnalyticsProviders;

    void LevelStart(const std::string& pro1, int score);
    void LevelStart(const std::string& pro1, const std::string& pro2, int score);
    void LevelStart(const std::string& pro1, const std::string& pro2, const std::string& pro3, int score);
    void LevelFail(const std::string& pro1, int score);
    void LevelFail(const std::string& pro1, const std::string& pro2, int score);
    void LevelFail(const std::string& pro1, const std::string& pro2, const std::string& pro3, int score);
    void LevelSuccess(const std::string& pro1, int score);
    void LevelSuccess(const std::string& pro1, const std::string& pro2, int score);
    void LevelSuccess(const std::string& pro1, const std::string& pro2, const std::string& pro3, int score);

    std::string TypeName() const override { return "ZorGameAnalytics"; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Init();
};

}  // namespace ZorSpace
