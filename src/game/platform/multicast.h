#pragma once
// A callback with any number of subscribers, called in the order they joined (the platform hubs'
// "multicast callbacks"). Nothing unsubscribes: the hubs live as long as the application.

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace ZorSpace {

template <typename... Args>
class Multicast {
public:
    using Handler = std::function<void(Args...)>;

    Multicast& operator+=(Handler handler) {
        if (handler)
            m_Handlers.push_back(std::move(handler));
        return *this;
    }
    explicit operator bool() const { return !m_Handlers.empty(); }
    std::size_t Count() const { return m_Handlers.size(); }

    /// Calls every subscriber; one that joins during the call first hears the next one.
    void operator()(Args... args) const {
        const std::size_t count = m_Handlers.size();
        for (std::size_t i = 0; i < count; ++i) {
            Handler h = m_Handlers[i];
            h(args...);
        }
    }

private:
    std::vector<Handler> m_Handlers;
};

}  // namespace ZorSpace
