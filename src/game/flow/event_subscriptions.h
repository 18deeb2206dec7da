#pragma once
// The event handlers one object has subscribed on the game's event pool, removed together by
// UnsubscribeAll (from the object's closing hook) or when the member is destroyed. A handler takes
// its own event class: Subscribe(this, &HomeForm::OnGunGameSpeed) with
// void OnGunGameSpeed(framework::EventSender, const GunGameSpeedEvent&).

#include <memory>
#include <type_traits>
#include <vector>

#include "framework/event_pool.h"

namespace ZorSpace {

class EventSubscriptions {
public:
    EventSubscriptions() = default;
    ~EventSubscriptions() { UnsubscribeAll(); }
    EventSubscriptions(const EventSubscriptions&) = delete;
    EventSubscriptions& operator=(const EventSubscriptions&) = delete;

    /// Subscribes `handler` of `owner` to TEvent::EventId() on GameEntry::Event. False when there is
    /// no event pool, or when this handler of this owner is already subscribed to TEvent here.
    template <typename TEvent, typename Owner, typename T>
    bool Subscribe(Owner* owner, void (T::*handler)(framework::EventSender, const TEvent&)) {
        static_assert(std::is_base_of_v<framework::GameEventArgs, TEvent>, "TEvent must be an event class");
        static_assert(std::is_base_of_v<T, Owner>, "the handler must be a member of the owner's class");
        return Add(std::make_unique<Binding<TEvent, T>>(static_cast<T*>(owner), handler));
    }

    /// Removes every handler subscribed through this member. Safe to call from one of them.
    void UnsubscribeAll();

    /// Handlers subscribed through this member.
    int Count() const { return static_cast<int>(m_Bindings.size()); }

private:
    /// One subscribed handler. Its address is the handler's identity in the pool, so it lives until
    /// the handler is unsubscribed.
    class BindingBase {
    public:
        virtual ~BindingBase() = default;
        virtual int EventId() const = 0;
        virtual bool Same(const BindingBase& other) const = 0;
        framework::EventHandler Handler() { return framework::EventHandler(this, &BindingBase::Deliver); }

    private:
        virtual void Deliver(framework::EventSender sender, const framework::GameEventArgs& e) = 0;
    };

    template <typename TEvent, typename T>
    class Binding final : public BindingBase {
    public:
        using Method = void (T::*)(framework::EventSender, const TEvent&);
        Binding(T* owner, Method method) : m_Owner(owner), m_Method(method) {}
        int EventId() const override { return TEvent::EventId(); }
        bool Same(const BindingBase& other) const override {
            const auto* o = dynamic_cast<const Binding*>(&other);
            return o && o->m_Owner == m_Owner && o->m_Method == m_Method;
        }

    private:
        // The pool delivers on the event's id only, so the event is of class TEvent. Nothing may
        // touch this binding after the call: the handler may have unsubscribed it.
        void Deliver(framework::EventSender sender, const framework::GameEventArgs& e) override {
            (m_Owner->*m_Method)(sender, static_cast<const TEvent&>(e));
        }

        T* m_Owner;
        Method m_Method;
    };

    bool Add(std::unique_ptr<BindingBase> binding);

    framework::EventPool* m_Pool = nullptr;
    std::vector<std::unique_ptr<BindingBase>> m_Bindings;
};

}  // namespace ZorSpace
