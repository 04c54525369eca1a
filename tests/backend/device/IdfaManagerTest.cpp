/*
 * Checks how the advertising identifier and the user's consent travel from the platform through
 * IdfaManager into the data cache and analytics. Init looks at the cache first: a stored answer or
 * identifier ends it inside the call, otherwise it asks the platform, returns IN_PROGRESS and
 * reports on a later frame. A platform answer is cached as the identifier and a consent number and
 * then sent to analytics, while a time-out only ends initialisation. The platform's behaviour is
 * set through static calls, so a test must set it before the request or before it releases a held
 * one.
 */
#include <gtest/gtest.h>

#include "backend/device/IdfaAnalytics.h"
#include "backend/device/IdfaManager.h"
#include "foundation/json/JSONString.h"
#include "platform/device/Device.h"
#include "services/cache/DataCache.h"
#include "tests/foundation/logging/LogCapture.h"
#include "tests/support/backend/FakeBackend.h"
#include "tests/support/engine/TestHost.h"

using namespace Pelnor::IDFA;
using Pelnor::Libs::JSON::JSONNode;
using Pelnor::Services::DevTools::Cache::DataCache;
using Pelnor::ServicesManager::IServiceAsync;
using Pelnor::ServicesManager::ServiceStatus;
using Lines = std::vector<std::string>;

namespace {

// Turns each call into one line of text, so a single comparison checks kind, content and order
// together.
struct RecordingAnalytics : IdfaAnalytics {
    Lines calls;
    void SendGamePlayEvent(const std::string& key, float value, const Parameters& parameters) override {
        std::string line = "event " + key + " " + std::to_string(static_cast<int>(value));
        for (const auto& [k, v] : parameters) line += " " + k + "=" + v;
        calls.push_back(line);
    }
    void SetUserProperty(const std::string& key, const std::string& value) override {
        calls.push_back("property " + key + "=" + value);
    }
};

struct Consent : ::testing::Test {
    // Held by pointer so that Relaunch can destroy the host and build another within one test.
    std::unique_ptr<TestHost> host = std::make_unique<TestHost>();
    RecordingAnalytics analytics;
    std::vector<ServiceStatus> raised;
    std::unique_ptr<IdfaManager> idfa;

    void SetUp() override {
        IdfaAnalytics::SetFinder([this] { return &analytics; });
    }
    // The manager goes first, while the host and the analytics object it reports to still exist.
    void TearDown() override { idfa.reset(); }
    // A new launch on a new device: nothing stored, nothing in memory.
    void Relaunch() {
        TearDown();
        // The old host must be gone before the new one is built. Assigning alone would construct
        // the second while the first was still alive.
        host.reset();
        host = std::make_unique<TestHost>();
        raised.clear();
        analytics.calls.clear();
        SetUp();
    }

    IdfaManager& Make() {
        idfa = std::make_unique<IdfaManager>();
        // Subscribed before the caller runs Init, because a launch with a stored answer raises the
        // event inside that call.
        idfa->OnInitialized.Subscribe([this](IServiceAsync*, ServiceStatus s) { raised.push_back(s); });
        return *idfa;
    }
    // Numbers and strings come back in the same text form: a consent stored as 3 reads "3".
    std::string Stored(const std::string& key) { return JSONNode::ToText(DataCache::GetValue(key)); }
};

}  // namespace

TEST_F(Consent, FirstLaunchRecordsTheAnswerAndReportsItAfterInitReturned) {
    struct Case {
        const char* name;
        std::string id;
        bool tracking;
        std::string error;
        std::string recorded;
        std::string consent;
    };
    // The recorded number follows the consent: 3 for Authorized, 2 for Denied, 0 for
    // NotDetermined. The error row has tracking set to true to show that an error outweighs it.
    const std::vector<Case> cases = {
        {"tracking on", "ad-1234", true, "", "3", "Authorized"},
        {"tracking limited", "ad-5678", false, "", "2", "Denied"},
        {"an error", "", true, "service unavailable", "0", "NotDetermined"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Relaunch();
        Platform::Device::Identity::SetAdvertisingAnswer(c.id, c.tracking, c.error);
        auto& manager = Make();
        EXPECT_EQ(manager.Init(), ServiceStatus::IN_PROGRESS);
        // Even an answer that is ready at once is not reported inside Init, so a caller can still
        // act on IN_PROGRESS first.
        EXPECT_TRUE(raised.empty());
        ASSERT_TRUE(RunFramesUntil(*host, [&] { return !raised.empty(); }));
        host->Advance(IdfaAndroidBridge::AnswerTimeoutSeconds + 1);  // the time-out adds nothing
        EXPECT_EQ(raised, std::vector<ServiceStatus>{ServiceStatus::SUCCESS});
        EXPECT_EQ(Stored(IdfaAndroidBridge::CONSENT_CACHE_KEY), c.id);
        EXPECT_EQ(Stored(IdfaManager::CONSENT_KEY), c.recorded);
        // The event comes before the user property, and each is sent once.
        EXPECT_EQ(analytics.calls, (Lines{"event idfa consent response 1 consent=" + c.consent,
                                          "property idfa consent=" + c.consent}));
        EXPECT_EQ(manager.GetIdfa(), c.id);
    }
}

TEST_F(Consent, TheDesktopAnswersWithAnErrorSoInitialisationEndsNotDetermined) {
    auto& manager = Make();
    EXPECT_EQ(manager.Init(), ServiceStatus::IN_PROGRESS);
    ASSERT_TRUE(RunFramesUntil(*host, [&] { return !raised.empty(); }));
    // An error counts as an answer and is stored as 0, unlike a time-out, which stores nothing.
    EXPECT_EQ(Stored(IdfaManager::CONSENT_KEY), "0");
    EXPECT_EQ(analytics.calls.at(0), "event idfa consent response 1 consent=NotDetermined");
}

TEST_F(Consent, APlatformThatStaysSilentTimesOutOnceAndItsLateAnswerIsRecorded) {
    Platform::Device::Identity::SetAdvertisingSilent(true);
    auto& manager = Make();
    EXPECT_EQ(manager.Init(), ServiceStatus::IN_PROGRESS);
    // Stops one second short of the limit, where nothing may be reported yet. The next step of two
    // seconds passes it.
    host->Advance(IdfaAndroidBridge::AnswerTimeoutSeconds - 1);
    EXPECT_TRUE(raised.empty());
    host->Advance(2);
    // Waits twice the limit again, so a timer that fired repeatedly would add a report.
    host->Advance(IdfaAndroidBridge::AnswerTimeoutSeconds * 2);
    // A silent platform ends in SUCCESS and not in FAILURE.
    EXPECT_EQ(raised, std::vector<ServiceStatus>{ServiceStatus::SUCCESS});
    // The time-out is no answer: nothing is recorded as the final one.
    EXPECT_FALSE(DataCache::HasDataKey(IdfaManager::CONSENT_KEY));
    EXPECT_FALSE(DataCache::HasDataKey(IdfaAndroidBridge::CONSENT_CACHE_KEY));
    EXPECT_TRUE(analytics.calls.empty());

    Platform::Device::Identity::SetAdvertisingAnswer("ad-late", true, "");
    // Releases the request held since Init. Its answer still goes through the full path of cache,
    // event and property, but initialisation is not reported again.
    Platform::Device::Identity::AnswerHeldAdvertisingRequests();
    host->RunFrames(2);
    EXPECT_EQ(Stored(IdfaAndroidBridge::CONSENT_CACHE_KEY), "ad-late");
    EXPECT_EQ(Stored(IdfaManager::CONSENT_KEY), "3");
    EXPECT_EQ(analytics.calls, (Lines{"event idfa consent response 1 consent=Authorized",
                                      "property idfa consent=Authorized"}));
    EXPECT_EQ(manager.GetIdfa(), "ad-late");
    EXPECT_EQ(raised.size(), 1u) << "initialisation ended once";
}

TEST_F(Consent, AnAnswerThatNeverCameIsAskedForAtTheNextLaunch) {
    Platform::Device::Identity::SetAdvertisingSilent(true);
    Make().Init();
    host->Advance(IdfaAndroidBridge::AnswerTimeoutSeconds + 1);
    ASSERT_EQ(raised.size(), 1u);
    // With the manager gone, the held answer released next must leave nothing in the cache.
    // Otherwise the next launch would not ask.
    idfa.reset();  // the application quits before the platform answers
    Platform::Device::Identity::AnswerHeldAdvertisingRequests();
    host->RunFrames(2);

    raised.clear();
    // Drops the first launch's request from the record, so the check below counts the second
    // launch only.
    Platform::Device::Record::Clear();
    Platform::Device::Identity::SetAdvertisingSilent(false);
    Platform::Device::Identity::SetAdvertisingAnswer("ad-7", false, "");
    auto& next = Make();
    EXPECT_EQ(next.Init(), ServiceStatus::IN_PROGRESS) << "the platform is asked again";
    ASSERT_TRUE(RunFramesUntil(*host, [&] { return !raised.empty(); }));
    EXPECT_EQ(Platform::Device::Record::Take(), (Lines{"RequestAdvertisingIdentifier"}));
    EXPECT_EQ(Stored(IdfaManager::CONSENT_KEY), "2");
    EXPECT_EQ(next.GetIdfa(), "ad-7");
}

TEST_F(Consent, AskingTheBridgeAnswersOnceAndALateIdentifierIsStillKept) {
    Platform::Device::Identity::SetAdvertisingSilent(true);
    auto& manager = Make();
    std::vector<USER_CONSENT> answers;
    // Forced asking runs the callback once. After the time-out it gets NotDetermined, and the
    // later answer updates the stored identifier without calling it again.
    manager.AskUserConsentIfNeeded([&](USER_CONSENT c) { answers.push_back(c); }, true);
    host->Advance(IdfaAndroidBridge::AnswerTimeoutSeconds + 1);
    EXPECT_EQ(answers, std::vector<USER_CONSENT>{USER_CONSENT::NotDetermined});
    Platform::Device::Identity::SetAdvertisingAnswer("ad-3", true, "");
    Platform::Device::Identity::AnswerHeldAdvertisingRequests();
    host->RunFrames(2);
    EXPECT_EQ(answers.size(), 1u) << "the callback runs once";
    EXPECT_EQ(manager.GetIdfa(), "ad-3");
    EXPECT_EQ(Stored(IdfaAndroidBridge::CONSENT_CACHE_KEY), "ad-3");
}

TEST_F(Consent, ASecondLaunchSucceedsInsideInitWithoutAskingOrEvents) {
    // 3 is the stored form of Authorized. With both values present, Init has nothing to ask.
    DataCache::CacheValue(IdfaManager::CONSENT_KEY, Pelnor::Libs::JSON::JSONNodePtr(3));
    DataCache::CacheValue(
        IdfaAndroidBridge::CONSENT_CACHE_KEY,
        Pelnor::Libs::JSON::JSONNodePtr(std::make_shared<Pelnor::Libs::JSON::JSONString>("ad-1")));
    Platform::Device::Record::Clear();
    auto& manager = Make();
    EXPECT_EQ(manager.Init(), ServiceStatus::SUCCESS);
    // No frame has run yet, so the report was raised inside Init itself.
    EXPECT_EQ(raised, std::vector<ServiceStatus>{ServiceStatus::SUCCESS});
    host->RunFrames(3);
    EXPECT_EQ(raised.size(), 1u);
    EXPECT_TRUE(analytics.calls.empty());
    // The record of platform calls is empty: the identifier below comes from the cache.
    EXPECT_TRUE(Platform::Device::Record::Take().empty());
    EXPECT_EQ(manager.GetIdfa(), "ad-1");
}

TEST_F(Consent, AStoredIdentifierWithoutAnAnswerIsReportedSkipped) {
    DataCache::CacheValue(
        IdfaAndroidBridge::CONSENT_CACHE_KEY,
        Pelnor::Libs::JSON::JSONNodePtr(std::make_shared<Pelnor::Libs::JSON::JSONString>("ad-1")));
    auto& manager = Make();
    // The stored identifier alone is enough for Init to finish without asking. The missing answer
    // is reported as NotSubmitted, with an event but no user property.
    EXPECT_EQ(manager.Init(), ServiceStatus::SUCCESS);
    EXPECT_EQ(raised, std::vector<ServiceStatus>{ServiceStatus::SUCCESS});
    EXPECT_EQ(analytics.calls, (Lines{"event idfa consent skipped 1 consent=NotSubmitted"}));
}

TEST_F(Consent, WithoutAHubTheAnswerIsStillRecorded) {
    // An empty finder makes Find return null. The manager must leave out the reports and still
    // store the answer.
    IdfaAnalytics::SetFinder({});
    Platform::Device::Identity::SetAdvertisingAnswer("ad-9", true, "");
    auto& manager = Make();
    manager.Init();
    ASSERT_TRUE(RunFramesUntil(*host, [&] { return !raised.empty(); }));
    EXPECT_EQ(Stored(IdfaManager::CONSENT_KEY), "3");
    EXPECT_TRUE(analytics.calls.empty());
}

TEST_F(Consent, AskUserConsentIfNeededAsksOnlyWhenForced) {
    auto& manager = Make();
    std::vector<USER_CONSENT> answers;
    Platform::Device::Record::Clear();
    // Without force the callback runs inside the call with NotSubmitted, and the platform is not
    // asked.
    manager.AskUserConsentIfNeeded([&](USER_CONSENT c) { answers.push_back(c); }, false);
    EXPECT_EQ(answers, std::vector<USER_CONSENT>{USER_CONSENT::NotSubmitted});
    EXPECT_TRUE(analytics.calls.empty());
    EXPECT_TRUE(Platform::Device::Record::Take().empty());

    Platform::Device::Identity::SetAdvertisingAnswer("ad-2", false, "");
    manager.AskUserConsentIfNeeded([&](USER_CONSENT c) { answers.push_back(c); }, true);
    // Checked before any frame runs, so only the event for showing the request is there, and it
    // carries no parameters.
    EXPECT_EQ(analytics.calls, (Lines{"event idfa consent show 1"}));
    // Two, because the first entry is the NotSubmitted from the call without force.
    ASSERT_TRUE(RunFramesUntil(*host, [&] { return answers.size() == 2; }));
    EXPECT_EQ(answers.back(), USER_CONSENT::Denied);
    EXPECT_EQ(Platform::Device::Record::Take(), (Lines{"RequestAdvertisingIdentifier"}));
}

TEST(IdfaEditorBridge, TheDevelopmentAnswers) {
    TestHost host;
    // The development answers are the base of every bridge; call them past the phone's overrides.
    IdfaInternalManager& bridge = *IdfaInternalManager::Instance();
    LogCapture log;
    std::vector<USER_CONSENT> answers;
    bridge.IdfaEditorBridge::AskUserConsent([&](USER_CONSENT c) { answers.push_back(c); });
    EXPECT_EQ(answers, std::vector<USER_CONSENT>{USER_CONSENT::NotSubmitted});
    EXPECT_TRUE(log.Contains("[IDFA] Asking developer... He said YES!", Engine::EngineLogType::Log));
    EXPECT_EQ(bridge.IdfaEditorBridge::GetIdfa(), "EDITOR-IDFA");
    // This call goes through the usual override. The YES in the log does not become a consent,
    // which stays NotSubmitted.
    EXPECT_EQ(bridge.GetUserConsent(), USER_CONSENT::NotSubmitted);
    EXPECT_EQ(ToString(USER_CONSENT::Authorized), "Authorized");
    // The consent numbers are written to the data cache, so renumbering them would change the
    // meaning of answers already stored. -1 keeps NotSubmitted apart from the 0 of NotDetermined.
    EXPECT_EQ(static_cast<int32_t>(USER_CONSENT::NotSubmitted), -1);
}
