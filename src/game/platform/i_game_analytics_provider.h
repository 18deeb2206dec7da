#pragma once
// An analytics service behind the hub: on Initialize it subscribes to ZorGameAnalytics' callbacks.

namespace ZorSpace {

class IGameAnalyticsProvider {
public:
    virtual ~IGameAnalyticsProvider() = default;
    virtual void Initialize(bool consent) = 0;
};

}  // namespace ZorSpace
