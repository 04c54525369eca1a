// The services manager's two start-up events. Subscribe early (before the manager's object is
// created): once the manager has raised an event, a new subscription is refused with an error
// and its callback never runs. A callback subscribed twice is held once and runs once. Neither
// event is raised twice. Subscriptions belong to the current host: a new host starts with none.
// Main thread.
//
//   ServicesManagerEvents::OnServicesInitialized += ServicesManagerEvents::Callback(this, &Hook::OnReady);
//   auto token = ServicesManagerEvents::OnServicesInitialized.Subscribe([] { ... });
#pragma once
#include <utility>

#include "platform/core/Delegate.h"

namespace Pelnor::ServicesManager {

class ServicesManagerEvents {
public:
    using Callback = Platform::Delegate<void()>;

    // One start-up event: subscribe with += (or Subscribe for a lambda), unsubscribe with -=.
    class StartupEvent {
    public:
        enum class Stage { Instantiated, Initialized };
        explicit constexpr StartupEvent(Stage stage) : stage(stage) {}
        StartupEvent& operator+=(Callback callback);
        StartupEvent& operator-=(const Callback& callback);
        // Subscribes a lambda; the answer unsubscribes it.
        template <class F>
        Callback Subscribe(F&& callable) {
            Callback c(std::forward<F>(callable));
            *this += c;
            return c;
        }
        void Invoke() const;
        bool Empty() const;

    private:
        friend class ServicesManagerEvents;
        Platform::Event<>* Find() const;
        Platform::Event<>& Delegates() const;
        Stage stage;
    };

    static StartupEvent OnServicesInstantiated;
    static StartupEvent OnServicesInitialized;

    static void InvokeOnServicesInstantiated() { OnServicesInstantiated.Invoke(); }
    static void InvokeOnServicesInitialized() { OnServicesInitialized.Invoke(); }

    // Tests only: drops every subscription of the current host.
    static void ResetForTests();
};

}  // namespace Pelnor::ServicesManager
