/*
 * Drives the services manager from creation to reset or destruction and checks the order, progress
 * and log lines of service start-up. A settings asset names the test services; the manager creates
 * or finds them first, then runs their Init in list order, pausing at an asynchronous one until it
 * reports a status or times out. As the tests seldom hold those objects themselves, the services
 * report through a static journal and a static pointer to the newest asynchronous instance. That
 * state and the events are process-wide, so Fixture clears them before a test creates its manager.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Stage.h"
#include "engine/core/Time.h"
#include "platform/core/Format.h"
#include "platform/reflection/Reflect.h"
#include "services/registry/IServiceTimeoutOverride.h"
#include "services/registry/ServicesManager.h"
#include "services/registry/ServicesManagerEvents.h"
#include "tests/foundation/logging/LogCapture.h"
#include "tests/support/engine/TestHost.h"

using namespace Pelnor::ServicesManager;
using Engine::EngineLogType;
using Platform::Reflection::TypeOf;

// Services of the tests. The manager makes them by type name, so they report through statics.
namespace SvcTest {

// A function-local static, built on first use and shared by the whole test program. Lines of an
// earlier test would stay in it if Fixture did not clear it.
std::vector<std::string>& Journal() {
    static std::vector<std::string> lines;
    return lines;
}
// Stamps the line with the manager's progress at the moment of the call, so one comparison checks
// both order and progress: the second of three services writes "init AsyncLater @0.3333333".
void Note(const std::string& what) {
    Journal().push_back(what + " @" + Platform::Format::Single(ServicesManager::InitProgress()));
}

// Answers at once with the status given as template argument. The journal name comes from the
// object's runtime type, so SyncA and SyncB write different lines through this one body.
template <ServiceStatus Result>
class Sync : public IService {
public:
    ServiceStatus Init() override {
        Note("init " + Platform::Reflection::TypeOfObject(*this).Name());
        return Result;
    }
    void Reset() override { Note("reset " + Platform::Reflection::TypeOfObject(*this).Name()); }
};
class SyncA : public Sync<ServiceStatus::SUCCESS> {};
class SyncB : public Sync<ServiceStatus::SUCCESS> {};
class SyncFail : public Sync<ServiceStatus::FAILURE> {};
// NOT_STARTED is neither success nor failure, which makes this the synchronous service with an
// answer the manager has to reject.
class SyncNotStarted : public Sync<ServiceStatus::NOT_STARTED> {};

// Completes when a test says so.
class AsyncLater : public IServiceAsync {
public:
    // The instance constructed most recently, derived classes included, since their construction
    // runs this constructor too. It owns nothing, and when a list holds two such services it
    // points to the later one.
    static inline AsyncLater* last = nullptr;
    AsyncLater() { last = this; }
    ServiceStatus Init() override {
        Note("init AsyncLater");
        // Leaves the chain waiting here; the services after this one do not start until Complete
        // is called or a time-out strikes.
        return ServiceStatus::IN_PROGRESS;
    }
    void Reset() override {}
    void Complete(ServiceStatus status) { OnInitialized.Invoke(this, status); }
};
// Completes inside its Init.
class AsyncInside : public IServiceAsync {
public:
    // Reports success before it returns IN_PROGRESS, so the manager hears the final status first
    // and the provisional one second. The two notes around the call show what ran inside it.
    ServiceStatus Init() override {
        Note("init AsyncInside");
        OnInitialized.Invoke(this, ServiceStatus::SUCCESS);
        Note("return AsyncInside");
        return ServiceStatus::IN_PROGRESS;
    }
    void Reset() override {}
};
// An AsyncLater that brings its own time-out. The tests below expect a Delay of 0 to mean the
// default of ten game seconds and -1 to mean no time-out.
template <int32_t Delay>
class AsyncWithTimeout : public AsyncLater, public IServiceTimeoutOverride {
public:
    int32_t InitTimeoutDelay() const override { return Delay; }
};
class AsyncTimeoutDefault : public AsyncWithTimeout<0> {};
class AsyncNoTimeout : public AsyncWithTimeout<-1> {};
class AsyncTimeoutFive : public AsyncWithTimeout<5> {};
// Differs from AsyncLater in its type name alone and gives no delay, yet the time-out test expects
// it to fail as early as AsyncTimeoutDefault, while a plain AsyncLater waits for ever.
class FakeGDPRManager : public AsyncLater {};

// A service that lives on a scene object. It notes that object's name, which shows whether the
// manager took an existing component and which one.
class ComponentService : public Engine::Behaviour, public IService {
public:
    ServiceStatus Init() override {
        Note("init ComponentService on " + sceneObject()->name());
        return ServiceStatus::SUCCESS;
    }
    void Reset() override {}
};
// Never completes by itself. As a component it belongs to its scene object, so it can outlive the
// manager that listens to it.
class AsyncComponent : public Engine::Behaviour, public IServiceAsync {
public:
    ServiceStatus Init() override { return ServiceStatus::IN_PROGRESS; }
    void Reset() override {}
};
// Can be created by name like the others but does not implement IService, so it gets as far as
// creation and is not registered.
class NotAService {};
// Has no default constructor, so creating it by name fails with System.MissingMethodException.
class NeedsArgument : public IService {
public:
    explicit NeedsArgument(int) {}
    ServiceStatus Init() override { return ServiceStatus::SUCCESS; }
    void Reset() override {}
};
// Known to reflection but listed in no settings, for lookups of a type that was never registered.
class Unlisted : public IService {
public:
    ServiceStatus Init() override { return ServiceStatus::SUCCESS; }
    void Reset() override {}
};

}  // namespace SvcTest

// The names given here are what the settings refer to: each must equal "SvcTest." plus the class
// name, because Fixture::Settings builds its entries that way.
REFLECT_TYPE(SvcTest::SyncA, "SvcTest.SyncA", Pelnor::ServicesManager::IService) {}
REFLECT_TYPE(SvcTest::SyncB, "SvcTest.SyncB", Pelnor::ServicesManager::IService) {}
REFLECT_TYPE(SvcTest::SyncFail, "SvcTest.SyncFail", Pelnor::ServicesManager::IService) {}
REFLECT_TYPE(SvcTest::SyncNotStarted, "SvcTest.SyncNotStarted", Pelnor::ServicesManager::IService) {}
REFLECT_TYPE(SvcTest::AsyncLater, "SvcTest.AsyncLater", Pelnor::ServicesManager::IServiceAsync) {}
REFLECT_TYPE(SvcTest::AsyncInside, "SvcTest.AsyncInside", Pelnor::ServicesManager::IServiceAsync) {}
// The base given is AsyncLater, not the AsyncWithTimeout template in between, which has no
// reflected entry of its own here.
REFLECT_TYPE(SvcTest::AsyncTimeoutDefault, "SvcTest.AsyncTimeoutDefault", SvcTest::AsyncLater) {}
REFLECT_TYPE(SvcTest::AsyncNoTimeout, "SvcTest.AsyncNoTimeout", SvcTest::AsyncLater) {}
REFLECT_TYPE(SvcTest::AsyncTimeoutFive, "SvcTest.AsyncTimeoutFive", SvcTest::AsyncLater) {}
REFLECT_TYPE(SvcTest::FakeGDPRManager, "SvcTest.FakeGDPRManager", SvcTest::AsyncLater) {}
REFLECT_TYPE(SvcTest::ComponentService, "SvcTest.ComponentService", Engine::Behaviour,
             Pelnor::ServicesManager::IService) {}
REFLECT_TYPE(SvcTest::AsyncComponent, "SvcTest.AsyncComponent", Engine::Behaviour,
             Pelnor::ServicesManager::IServiceAsync) {}
REFLECT_TYPE(SvcTest::NotAService, "SvcTest.NotAService") {}
REFLECT_TYPE(SvcTest::NeedsArgument, "SvcTest.NeedsArgument", Pelnor::ServicesManager::IService) {}
REFLECT_TYPE(SvcTest::Unlisted, "SvcTest.Unlisted", Pelnor::ServicesManager::IService) {}

namespace {

using Journal = std::vector<std::string>;

// Runs the engine host and the log capture for one test and counts the two manager events. The
// host is declared first, so it exists before the capture starts and is destroyed after it.
struct Fixture {
    TestHost host;
    LogCapture log;
    int instantiated = 0, initialized = 0;

    Fixture() {
        // The reset has to come before the subscriptions below: once an event has been raised, a
        // later subscription to it is refused, and the counters would stay at zero in the next
        // test.
        ServicesManagerEvents::ResetForTests();
        ServicesManager::OnServicesReset.Clear();
        SvcTest::Journal().clear();
        SvcTest::AsyncLater::last = nullptr;
        ServicesManagerEvents::OnServicesInstantiated.Subscribe([this] { ++instantiated; });
        ServicesManagerEvents::OnServicesInitialized.Subscribe([this] {
            ++initialized;
            // Puts the event into the same journal as the services, so its place among their lines
            // can be checked.
            SvcTest::Note("all initialized");
        });
    }
    // The subscriptions above capture this fixture, so the events are cleared before its counters
    // go away. This body runs while the host and the log capture still exist.
    ~Fixture() {
        ServicesManagerEvents::ResetForTests();
        ServicesManager::OnServicesReset.Clear();
    }

    // A settings asset listing the SvcTest classes by key and type name.
    static ServicesManagerSettings* Settings(const std::vector<std::string>& classes) {
        // Fills two parallel lists, where entry i of one belongs to entry i of the other. "SyncA"
        // gives the key "SvcTest.SyncA" and the type name "SvcTest.SyncA, Duel". Tests change the
        // keys afterwards to make the lists disagree.
        auto* settings = Engine::Resources::CreateInstance<ServicesManagerSettings>();
        for (const auto& c : classes) {
            settings->registeredServices.push_back("SvcTest." + c);
            settings->servicesAssemblyNames.push_back("SvcTest." + c + ", Duel");
        }
        return settings;
    }
    // The chain starts inside this call: synchronous services at the head of the list have already
    // run when it returns, and a list without asynchronous ones is finished.
    static ServicesManager& Start(const std::vector<std::string>& classes) {
        return ServicesManager::CreateInStage(Settings(classes));
    }
    // Lines of the manager's own log, in order.
    std::vector<LogCapture::Line> ManagerLines() {
        // Take empties the capture, so a second call returns just what was logged since, and lines
        // dropped by the filter are gone too. Lines with "Exception" are kept so that an
        // unexpected one breaks the exact comparisons.
        std::vector<LogCapture::Line> out;
        for (auto& line : log.Take())
            if (line.first.rfind("[ServicesManager]", 0) == 0 ||
                line.first.find("Exception") != std::string::npos)
                out.push_back(line);
        return out;
    }
};

// Info and Error add the prefix that ManagerLines filters on, so expected lines are compared
// whole, by text and by severity.
LogCapture::Line Info(const std::string& m) {
    return {"[ServicesManager] " + m, EngineLogType::Log};
}
LogCapture::Line Error(const std::string& m) {
    return {"[ServicesManager] " + m, EngineLogType::Error};
}

}  // namespace

TEST(ServicesManager, AnEmptyListIsInitialisedDuringCreation) {
    Fixture f;
    auto& manager = f.Start({});
    EXPECT_EQ(ServicesManager::Instance(), &manager);
    EXPECT_TRUE(manager.IsInstantiated());
    EXPECT_TRUE(manager.IsInitialized());
    // No service means no fraction to compute, yet the progress has to read as complete, not as
    // zero or NaN.
    EXPECT_EQ(ServicesManager::InitProgress(), 1.0f);
    EXPECT_EQ(f.instantiated, 1);
    EXPECT_EQ(f.initialized, 1);
    // Both events were raised inside Start; the extra frames would show a second raise from a
    // later update.
    f.host.RunFrames(2);
    EXPECT_EQ(f.initialized, 1);
}

TEST(ServicesManager, ProgressWithTheSecondOfThreeAsynchronous) {
    Fixture f;
    auto& manager = f.Start({"SyncA", "AsyncLater", "SyncB"});
    // Progress is the finished share of the list, 0/3 and then 1/3. SyncB is absent because the
    // chain stands still at AsyncLater.
    EXPECT_EQ(SvcTest::Journal(), (Journal{"init SyncA @0", "init AsyncLater @0.3333333"}));
    EXPECT_FALSE(manager.IsInitialized());
    EXPECT_EQ(manager.GetServiceStatus<SvcTest::AsyncLater>(), ServiceStatus::IN_PROGRESS);
    EXPECT_EQ(manager.GetServiceStatus<SvcTest::SyncB>(), ServiceStatus::NOT_STARTED);
    // Passing frames alone must not move the chain; the service has to answer.
    f.host.RunFrames(3);
    ASSERT_NE(SvcTest::AsyncLater::last, nullptr);
    SvcTest::AsyncLater::last->Complete(ServiceStatus::SUCCESS);
    // Complete runs the rest of the chain before it returns: SyncB starts at 2/3, and the event
    // comes when the progress is already 1.
    EXPECT_EQ(SvcTest::Journal(), (Journal{"init SyncA @0", "init AsyncLater @0.3333333",
                                           "init SyncB @0.6666667", "all initialized @1"}));
    EXPECT_TRUE(manager.IsInitialized());
    for (auto status :
         {manager.GetServiceStatus<SvcTest::SyncA>(), manager.GetServiceStatus<SvcTest::AsyncLater>(),
          manager.GetServiceStatus<SvcTest::SyncB>()})
        EXPECT_EQ(status, ServiceStatus::SUCCESS);
    // The three creation lines come before the first Init line, which shows that the whole list is
    // instantiated before a service starts.
    EXPECT_EQ(f.ManagerLines(), (std::vector<LogCapture::Line>{
                                    Info("Created class of type SvcTest.SyncA."),
                                    Info("Created class of type SvcTest.AsyncLater."),
                                    Info("Created class of type SvcTest.SyncB."),
                                    Info("Service SvcTest.SyncA Init with success."),
                                    Info("Service SvcTest.AsyncLater Init with success."),
                                    Info("Service SvcTest.SyncB Init with success."),
                                }));
    // A second completion is not heard.
    SvcTest::AsyncLater::last->Complete(ServiceStatus::FAILURE);
    // The first answer stands. If the later FAILURE were heard, it would overwrite the status and
    // could drive the finished chain again.
    EXPECT_EQ(manager.GetServiceStatus<SvcTest::AsyncLater>(), ServiceStatus::SUCCESS);
    EXPECT_EQ(f.initialized, 1);
}

TEST(ServicesManager, AnAsynchronousServiceCompletingInsideInitStartsTheNextInsideThatCall) {
    Fixture f;
    auto& manager = f.Start({"AsyncInside", "SyncA"});
    // The completion starts SyncA at 1/2 and raises the final event while AsyncInside::Init is
    // still on the stack, so its own "return" line comes last.
    EXPECT_EQ(SvcTest::Journal(), (Journal{"init AsyncInside @0", "init SyncA @0.5", "all initialized @1",
                                           "return AsyncInside @1"}));
    // The IN_PROGRESS that Init returns afterwards must not replace the SUCCESS already stored.
    EXPECT_EQ(manager.GetServiceStatus<SvcTest::AsyncInside>(), ServiceStatus::SUCCESS);
    EXPECT_TRUE(manager.IsInitialized());
}

TEST(ServicesManager, SynchronousFailuresAndWrongAnswersAreLoggedAndTheChainGoesOn) {
    Fixture f;
    auto& manager = f.Start({"SyncFail", "SyncNotStarted", "SyncA"});
    // Initialized means that the chain reached its end, not that the services succeeded.
    EXPECT_TRUE(manager.IsInitialized());
    EXPECT_EQ(manager.GetServiceStatus<SvcTest::SyncFail>(), ServiceStatus::FAILURE);
    EXPECT_EQ(manager.GetServiceStatus<SvcTest::SyncNotStarted>(), ServiceStatus::NOT_STARTED);
    auto lines = f.ManagerLines();
    // Three creation lines at 0 to 2, then one result line for each service, so the failure is at
    // 3 and the wrong answer at 4.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[3], Error("Service error: Failed to Init service of type SvcTest.SyncFail."));
    EXPECT_EQ(
        lines[4],
        Error(
            "Service error: Service of type SvcTest.SyncNotStarted is synchronous, it should not return IN_PROGRESS."));
    EXPECT_NE(manager.GetService<SvcTest::SyncFail>(), nullptr) << "a failed service stays registered";
}

// The default time-out is ten seconds of game time. At a time scale of 0.5 that takes 10 / 0.5 =
// 20 real seconds, the number in the table.
TEST(ServicesManager, TimeOutsRunInScaledGameTime) {
    struct Case {
        std::string service;
        double timesOutAfter;  // real seconds at time scale 0.5; 0 for never
    } cases[] = {
        {"AsyncTimeoutDefault", 20}, {"FakeGDPRManager", 20}, {"AsyncNoTimeout", 0}, {"AsyncLater", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.service);
        Fixture f;
        Engine::Time::SetTimeScale(0.5f);
        auto& manager = f.Start({c.service, "SyncA"});
        // The table knows the service by name alone, so the status is asked for by reflected type,
        // not through the template.
        const auto& type = *Platform::Reflection::Registry::FindByFullName("SvcTest." + c.service);
        // 19.9 real seconds are 9.95 of game time, just short of the limit; the next 0.2 bring it
        // to 10.05, just past it.
        f.host.Advance(19.9);
        EXPECT_EQ(manager.GetServiceStatus(type), ServiceStatus::IN_PROGRESS);
        f.host.Advance(0.2);
        if (c.timesOutAfter == 0) {
            // Adds another 50 game seconds, far beyond the default, to tell "never" from "later".
            f.host.Advance(100);
            EXPECT_EQ(manager.GetServiceStatus(type), ServiceStatus::IN_PROGRESS);
            EXPECT_FALSE(manager.IsInitialized()) << "a silent service without a time-out holds the chain";
            continue;
        }
        EXPECT_EQ(manager.GetServiceStatus(type), ServiceStatus::FAILURE);
        // A time-out counts as a failure that ends the wait, so SyncA has run and the chain is
        // complete.
        EXPECT_TRUE(manager.IsInitialized());
        EXPECT_TRUE(
            f.log.Contains("[ServicesManager] Timeout error: Failed to Init async service of type SvcTest." +
                               c.service + ".",
                           EngineLogType::Error));
        // The late completion is ignored.
        SvcTest::AsyncLater::last->Complete(ServiceStatus::SUCCESS);
        // SyncA does not touch the static pointer, so the completion came from the service that
        // timed out. Its FAILURE has to stay, and the final event must not be raised again.
        EXPECT_EQ(manager.GetServiceStatus(type), ServiceStatus::FAILURE);
        EXPECT_EQ(f.initialized, 1);
    }
}

TEST(ServicesManager, ACompletionInsideTheTimeOutsOwnChainLeavesEveryRoutineSound) {
    Fixture f;
    // The first one's time-out starts the second, which completes at once, then the third,
    // whose own time-out routine starts inside the first one's.
    auto& manager = f.Start({"AsyncTimeoutDefault", "AsyncInside", "AsyncTimeoutFive"});
    // Just past the first service's ten seconds. Its time-out routine drives the chain through
    // AsyncInside into AsyncTimeoutFive, all within that one step.
    f.host.Advance(10.1);
    EXPECT_EQ(manager.GetServiceStatus<SvcTest::AsyncTimeoutDefault>(), ServiceStatus::FAILURE);
    EXPECT_EQ(manager.GetServiceStatus<SvcTest::AsyncInside>(), ServiceStatus::SUCCESS);
    EXPECT_EQ(manager.GetServiceStatus<SvcTest::AsyncTimeoutFive>(), ServiceStatus::IN_PROGRESS);
    f.host.Advance(2);
    // The list is instantiated in order, so the pointer holds AsyncTimeoutFive, not the first
    // service, which is also an AsyncLater. Two seconds have passed, within its delay of 5.
    SvcTest::AsyncLater::last->Complete(ServiceStatus::SUCCESS);
    EXPECT_TRUE(manager.IsInitialized());
    // Runs well past the third service's own delay. A time-out routine still alive after the
    // completion would turn the status to FAILURE and log a second time-out.
    f.host.Advance(10);
    EXPECT_EQ(manager.GetServiceStatus<SvcTest::AsyncTimeoutFive>(), ServiceStatus::SUCCESS);
    int timeouts = 0;
    for (const auto& line : f.ManagerLines())
        timeouts += line.first.find("Timeout error") != std::string::npos;
    EXPECT_EQ(timeouts, 1);
    // Neither the expired routine nor the one ended by the completion may stay with the host.
    EXPECT_EQ(f.host.Routines().ActiveCount(), 0u);
}

TEST(ServicesManager, LookupsByFullTypeName) {
    Fixture f;
    // Not yet awake: nothing is instantiated.
    Engine::SceneObject& object = f.host.Spawn("Registry");
    // Must come before AddComponent: on an active object the new manager would awake at once, and
    // the lookups below would no longer meet an uninstantiated one.
    object.SetActive(false);
    auto& early = object.AddComponent<ServicesManager>();
    EXPECT_EQ(early.GetService<SvcTest::SyncA>(), nullptr);
    EXPECT_EQ(early.GetServiceStatus<SvcTest::SyncA>(), ServiceStatus::UNKNOWN);
    EXPECT_EQ(f.ManagerLines(), (std::vector<LogCapture::Line>{
                                    Error("Services have not yet been instantiated."),
                                    Error("ServicesManager is not yet ready to provide services' statuses."),
                                }));

    auto* settings = Fixture::Settings({"SyncA", "SyncB"});
    settings->registeredServices[1] = "SyncB";  // not the full name
    auto& manager = ServicesManager::CreateInStage(settings);
    // Drops the creation and Init lines, so that the check for silence below sees the lookups
    // alone.
    f.log.Take();
    ASSERT_NE(manager.GetService<SvcTest::SyncA>(), nullptr);
    // Asking for the interface does not yield a service that implements it; the name of the
    // requested type itself is the key.
    EXPECT_NE(manager.GetService<IService>(), manager.GetService<SvcTest::SyncA>());
    // SyncB was created from its type name but is stored under the shortened key, so a lookup by
    // full name misses it.
    EXPECT_EQ(manager.GetService<SvcTest::SyncB>(), nullptr);
    EXPECT_EQ(manager.GetService<SvcTest::Unlisted>(), nullptr);
    EXPECT_TRUE(f.ManagerLines().empty()) << "unregistered lookups are silent";

    // Unlike GetService, a status query for an unregistered type logs an error, and it uses the
    // short type name.
    EXPECT_EQ(manager.GetServiceStatus<SvcTest::Unlisted>(), ServiceStatus::UNKNOWN);
    EXPECT_EQ(f.ManagerLines(), (std::vector<LogCapture::Line>{Error("Type 'Unlisted' is not a service.")}));
}

TEST(ServicesManager, LateSubscriptionsAreRefusedAndDoubleOnesRunOnce) {
    Fixture f;
    int early = 0, late = 0;
    auto once = ServicesManagerEvents::OnServicesInitialized.Subscribe([&] { ++early; });
    // Adds the same subscription a second time, which must not make the callback run twice.
    ServicesManagerEvents::OnServicesInitialized += once;
    auto dropped = ServicesManagerEvents::OnServicesInstantiated.Subscribe([&] { ++late; });
    // Removes it again before the manager starts, so this callback is never reached.
    ServicesManagerEvents::OnServicesInstantiated -= dropped;
    f.Start({"SyncA"});
    EXPECT_EQ(early, 1);
    EXPECT_EQ(late, 0);
    f.log.Take();

    // Both events have been raised by now, so these are refused with an error. They are neither
    // called at once nor kept, as the raises by hand below confirm.
    ServicesManagerEvents::OnServicesInstantiated.Subscribe([&] { ++late; });
    ServicesManagerEvents::OnServicesInitialized.Subscribe([&] { ++late; });
    EXPECT_EQ(
        f.ManagerLines(),
        (std::vector<LogCapture::Line>{
            Error(
                "Services were already instantiated. You should subscribe to OnServicesInstantiated event on creation."),
            Error(
                "Services were already initialized. You should subscribe to OnServicesInitialized event on creation."),
        }));
    ServicesManagerEvents::InvokeOnServicesInstantiated();
    ServicesManagerEvents::InvokeOnServicesInitialized();
    EXPECT_EQ(late, 0);
    EXPECT_EQ(early, 2) << "raised by hand, the held callback runs once more";
}

TEST(ServicesManager, SceneComponentsAreFoundOrCreatedUnderTheRegistry) {
    Fixture f;
    auto& first = f.host.Spawn("First").AddComponent<SvcTest::ComponentService>();
    f.host.Spawn("Second").AddComponent<SvcTest::ComponentService>();
    auto& manager = f.Start({"ComponentService"});
    // With two candidates in the scene the one spawned first is taken, and the duplicate leads to
    // a warning, not to a failure.
    EXPECT_EQ(manager.GetService<SvcTest::ComponentService>(), &first);
    auto lines = f.ManagerLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(
        lines[0],
        (LogCapture::Line{
            "[ServicesManager] More than one Component of type SvcTest.ComponentService found. Please ensure that only one is present.",
            EngineLogType::Warning}));
    EXPECT_EQ(lines[1], Info("Found component of type SvcTest.ComponentService."));
    EXPECT_EQ(SvcTest::Journal().front(), "init ComponentService on First @0");
}

TEST(ServicesManager, AMissingComponentIsMadeOnAChildNamedAfterItsType) {
    Fixture f;
    auto& manager = f.Start({"ComponentService"});
    auto* made = manager.GetService<SvcTest::ComponentService>();
    ASSERT_NE(made, nullptr);
    // The child gets the short type name, without "SvcTest.", and hangs under the manager's
    // transform.
    EXPECT_EQ(made->sceneObject()->name(), "ComponentService");
    EXPECT_EQ(made->transform()->parent(), manager.transform());
    EXPECT_EQ(
        f.ManagerLines().front(),
        Info(
            "Created component of type SvcTest.ComponentService. Please add this component to the scene if it needs configuration."));
}

TEST(ServicesManager, UnknownNamesAreSkippedAndObjectsThatAreNoServiceAreNotRegistered) {
    Fixture f;
    auto* settings = Fixture::Settings({"SyncA", "Missing", "NotAService", "SyncB"});
    auto& manager = ServicesManager::CreateInStage(settings);
    EXPECT_TRUE(manager.IsInitialized());
    // Two of the four entries are left out of the total: SyncB starts at 1/2, where counting the
    // whole list would give 1/4.
    EXPECT_EQ(SvcTest::Journal(), (Journal{"init SyncA @0", "init SyncB @0.5", "all initialized @1"}));
    auto lines = f.ManagerLines();
    ASSERT_GE(lines.size(), 3u);
    // The object is made first and turned down afterwards, so its creation is logged although its
    // status stays UNKNOWN.
    EXPECT_EQ(lines[1], Info("Created class of type SvcTest.NotAService."));
    EXPECT_EQ(manager.GetServiceStatus<SvcTest::NotAService>(), ServiceStatus::UNKNOWN);
}

// Covers a key used twice, a class that can't be built without an argument, and two type names
// with a single key, where index 1 has no partner. SyncA is sound and stands first in each case,
// yet it must not start.
TEST(ServicesManager, ConfigurationErrorsStopInstantiationAndStartNothing) {
    struct Case {
        std::vector<std::string> classes;
        std::vector<std::string> keys;  // replaces the keys when not empty
        std::string error;
    } cases[] = {
        {{"SyncA", "SyncB"}, {"SvcTest.SyncA", "SvcTest.SyncA"}, "System.ArgumentException"},
        {{"SyncA", "NeedsArgument"}, {}, "System.MissingMethodException"},
        {{"SyncA", "SyncB"}, {"SvcTest.SyncA"}, "System.IndexOutOfRangeException"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        Fixture f;
        auto* settings = Fixture::Settings(c.classes);
        if (!c.keys.empty()) settings->registeredServices = c.keys;
        auto& manager = ServicesManager::CreateInStage(settings);
        EXPECT_FALSE(manager.IsInstantiated());
        EXPECT_FALSE(manager.IsInitialized());
        EXPECT_TRUE(SvcTest::Journal().empty());
        EXPECT_EQ(f.instantiated + f.initialized, 0);
        // The exception ends up in the log and does not reach the caller, which is why
        // CreateInStage still returns a manager.
        EXPECT_TRUE(f.log.Contains(c.error, EngineLogType::Exception));
    }
}

TEST(ServicesManager, ResetClearsTheStateAndALateCompletionRestartsNothing) {
    Fixture f;
    int resets = 0;
    ServicesManager::OnServicesReset.Subscribe([&] { ++resets; });
    auto& manager = f.Start({"SyncA", "AsyncLater", "SyncB"});
    // Called while AsyncLater is still in progress, so the reset cuts the chain in the middle.
    manager.ResetAllServices();
    EXPECT_EQ(resets, 1);
    EXPECT_FALSE(manager.IsInstantiated());
    EXPECT_FALSE(manager.IsInitialized());
    EXPECT_EQ(ServicesManager::InitProgress(), 0.0f);
    f.log.Take();
    EXPECT_EQ(manager.GetServiceStatus<SvcTest::SyncA>(), ServiceStatus::UNKNOWN);
    EXPECT_TRUE(f.log.Contains("not yet ready", EngineLogType::Error));

    // The manager must have stopped listening; otherwise this answer would start SyncB on a
    // manager that was just reset.
    SvcTest::AsyncLater::last->Complete(ServiceStatus::SUCCESS);
    EXPECT_FALSE(manager.IsInitialized());
    EXPECT_EQ(f.initialized, 0);
    // The reset lines still carry 1/3, so the progress goes to zero after the services are reset.
    // SyncB is reset although it never started, and AsyncLater is missing because its Reset writes
    // nothing.
    EXPECT_EQ(SvcTest::Journal(), (Journal{"init SyncA @0", "init AsyncLater @0.3333333",
                                           "reset SyncA @0.3333333", "reset SyncB @0.3333333"}));
}

TEST(ServicesManager, TheShippedSettingsListTheAnalyticsServicesAndStartInAStageBuilder) {
    Fixture f;
    Engine::Resources::SetRoot(std::filesystem::path(DUEL_SOURCE_DIR) / "resources");
    auto* shipped = Engine::Resources::Load<ServicesManagerSettings>(ServicesManager::SettingsAssetPath);
    ASSERT_NE(shipped, nullptr);
    // The order is part of the check, since services are initialised in list order.
    EXPECT_EQ(
        shipped->registeredServices,
        (std::vector<std::string>{
            "Pelnor.Services.ExternalServices.Analytics.AnalyticsCenter",
            "Pelnor.Attribution.AttributionManager", "Pelnor.RemoteSettings.PelnorRemoteSettings",
            "Pelnor.Services.ExternalServices.Location.DeviceLocationManager", "Pelnor.IDFA.IdfaManager"}));
    EXPECT_EQ(shipped->servicesAssemblyNames.size(), 5u);

    constexpr int32_t stage = 901;
    // Called without settings, CreateInStage loads the asset at SettingsAssetPath, as the
    // comparison with the shipped one shows.
    Engine::Stages::Register(stage, "ServicesManagerTestStage", [] { ServicesManager::CreateInStage(); });
    ASSERT_TRUE(Engine::Stages::LoadStage(stage, Engine::LoadStageMode::Additive));
    // The builder has done its work once the stage is loaded. Removing it before the asserts below
    // keeps a failure there from leaving it registered for other tests.
    Engine::Stages::Unregister(stage);
    ASSERT_NE(ServicesManager::Instance(), nullptr);
    EXPECT_EQ(ServicesManager::Instance()->Settings(), shipped);
    EXPECT_EQ(ServicesManager::Instance()->sceneObject()->stage()->buildIndex(), stage);
    // Offline the asynchronous services answer within a few frames.
    for (int frame = 0; frame < 10 && !ServicesManager::Instance()->IsInitialized(); ++frame)
        f.host.RunFrames(1);
    EXPECT_TRUE(ServicesManager::Instance()->IsInitialized());
    EXPECT_EQ(f.initialized, 1);
}

TEST(ServicesManager, WithoutSettingsNothingStarts) {
    Fixture f;
    // The manager object is created even so; it logs the error and stays uninstantiated.
    auto& manager = ServicesManager::CreateInStage(nullptr);
    EXPECT_FALSE(manager.IsInstantiated());
    EXPECT_TRUE(
        f.log.Contains("[ServicesManager] No ServicesManagerSettings asset is set", EngineLogType::Error));
}

TEST(ServicesManager, AComponentServiceThatOutlivesTheManagerNoLongerCallsIt) {
    Fixture f;
    // Placed on an object of its own, not under the manager, so destroying the manager leaves the
    // service alive and the reference valid.
    auto& service = f.host.Spawn("Async").AddComponent<SvcTest::AsyncComponent>();
    auto& manager = f.Start({"AsyncComponent"});
    EXPECT_EQ(manager.GetServiceStatus<SvcTest::AsyncComponent>(), ServiceStatus::IN_PROGRESS);
    Engine::DestroyImmediate(manager.sceneObject());
    // The manager takes its handler off the service when it is destroyed. A handler left behind
    // would make the Invoke below call a dead object.
    EXPECT_TRUE(service.OnInitialized.Empty());
    service.OnInitialized.Invoke(&service, ServiceStatus::SUCCESS);
    EXPECT_EQ(f.initialized, 0);
}

// Works without Fixture, whose clean-up by hand would hide whether the state goes away with the
// host.
TEST(ServicesManager, ANewHostStartsWithoutTheManagerItsProgressOrSubscriptions) {
    int heard = 0;
    {
        TestHost host;
        ServicesManagerEvents::OnServicesInstantiated.Subscribe([&] { ++heard; });
        ServicesManagerEvents::OnServicesInitialized.Subscribe([&] { ++heard; });
        ServicesManager::OnServicesReset.Subscribe([&] { ++heard; });
        // Leaves a value other than zero, so the check on the new host can tell a reset from an
        // untouched default.
        ServicesManager::SetInitProgress(0.5f);
        // Null settings give a manager that raises no event, so the callbacks stay silent and
        // heard remains 0 until the raises at the end.
        ServicesManager::CreateInStage(nullptr);
        ASSERT_NE(ServicesManager::Instance(), nullptr);
    }
    Engine::Host plain;  // not a TestHost: nothing is reset by hand
    EXPECT_EQ(ServicesManager::Instance(), nullptr);
    EXPECT_EQ(ServicesManager::InitProgress(), 0.0f);
    EXPECT_TRUE(ServicesManagerEvents::OnServicesInstantiated.Empty());
    EXPECT_TRUE(ServicesManagerEvents::OnServicesInitialized.Empty());
    EXPECT_TRUE(ServicesManager::OnServicesReset.Empty());
    // Raising the events by hand shows that the old callbacks are really gone; one that survived
    // would raise heard.
    ServicesManagerEvents::InvokeOnServicesInstantiated();
    ServicesManagerEvents::InvokeOnServicesInitialized();
    ServicesManager::OnServicesReset.Invoke();
    EXPECT_EQ(heard, 0);
}
