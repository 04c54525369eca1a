/*
 * Calls the actions of the TestRemoteSettings panel by name through reflection and checks what
 * they log, which entries they leave in DataCache and which requests and analytics events their
 * runs cause. PanelFixture starts the hub and the service against the local settings server, so
 * one fetch is already done when a test body begins; one test spawns a bare panel instead, to see
 * the actions without a service. Reading log lines empties the capture, so the line of an action
 * has to be checked before anything else takes the log.
 */
#include <gtest/gtest.h>

#include "backend/remotesettings/TestRemoteSettings.h"
#include "foundation/extensions/ExposeAttributes.h"
#include "platform/reflection/Reflect.h"
#include "services/registry/ServicesManagerEvents.h"
#include "tests/backend/remotesettings/RemoteSettingsFixture.h"

using namespace RemoteSettingsTest;
using Engine::EngineLogType;
using Pelnor::RemoteSettings::TestRemoteSettings;
using namespace Pelnor::ServicesManager;

namespace {

// The order counts: the first test compares this list element by element with the marked methods
// in the order reflection returns them.
const std::vector<std::string> kActions = {
    "UpdateCache", "ForceAsFirstDl",      "ResetDelay",    "ResetETag",    "ResetDataExist", "ResetAllPrefs",
    "GetUrl",      "GetVersionNumber",    "GetDelay",      "GetDelayType", "DataDl",         "Data",
    "GameData",    "GetDelayRemoteValue", "LoadDataCache", "LoadAsset",    "ResetDataCache"};

void Invoke(TestRemoteSettings& panel, const std::string& action) {
    // A name that reflection doesn't find ends this helper only; the calling test goes on with the
    // failure recorded.
    const auto* method = Platform::Reflection::TypeOf<TestRemoteSettings>().GetMethod(action);
    ASSERT_NE(method, nullptr) << action;
    method->Invoke(Platform::Value::Ref(panel));
}

// The services manager with the remote settings and the hub (over a recorder), started against
// the test's settings server, and the panel on its own object.
struct PanelFixture {
    // Declared first, so the host outlives the log and the server. The raw pointers below are
    // borrowed: the manager hands out the service, the hub's factory makes the recorder and the
    // spawned object holds the panel.
    TestHost host;
    LogCapture log;
    SettingsServer files;
    PelnorRemoteSettings* service = nullptr;
    AnalyticsTest::Recorder* recorder = nullptr;
    TestRemoteSettings* panel = nullptr;

    PanelFixture() {
        ServicesManagerEvents::ResetForTests();
        AnalyticsTest::WriteRecorderSettings(host);
        // The file, the application and the server root have to be in place before StartServices,
        // because the service fetches during its start.
        files.Serve(File(4), "\"v4\"");
        SelectApplication(kSlug);
        RemoteSettingsAsset::Instance()->serverRoot = files.Root();
        auto& manager = StartServices(host, {kHubName, kServiceName});
        service = manager.GetService<PelnorRemoteSettings>();
        auto* hub = manager.GetService<AnalyticsTest::AnalyticsCenter>();
        hub->Reset();
        // The factory has to be set between Reset and Init, so that Init builds the recorder that
        // GetProvider then returns.
        hub->SetProviderFactories({[] { return std::make_unique<AnalyticsTest::Recorder>("RecA"); }});
        hub->Init();
        recorder = dynamic_cast<AnalyticsTest::Recorder*>(hub->GetProvider("RecA"));
        panel = &host.Spawn("RemoteSettingsPanel").AddComponent<TestRemoteSettings>();
        host.RunFrames(1);
        // Drops the lines logged during the start, so that InfoLine can't match one of them.
        log.Take();
    }
    // Runs before the members are destroyed, so the static events are reset while the host still
    // exists.
    ~PanelFixture() { ServicesManagerEvents::ResetForTests(); }

    // Runs the action and frames until `done`.
    void Act(
        const std::string& action, const std::function<bool()>& done = [] { return true; }) {
        // The default condition holds at once, so it suits actions that finish within the call.
        // One that starts a run needs a condition of its own.
        Invoke(*panel, action);
        EXPECT_TRUE(RunFramesUntil(host, done, 20000)) << action << " never finished";
    }
    // Runs an action that starts an update run, until the run's event has come.
    void ActAndWaitForTheRun(const std::string& action) {
        // Counted before the action, so events of earlier runs don't end the wait: with 1
        // recorded, it lasts until there are 2.
        const size_t before = Events();
        Act(action, [&] { return Events() > before; });
        // The run's own task completes a few frames after its event.
        host.RunFrames(5);
    }
    size_t Events() const {
        size_t n = 0;
        for (const auto& e : recorder->events) n += e.key == "remotesettings";
        return n;
    }
    // Returns the first info line that starts with the prefix and discards the rest of the
    // captured lines with it, so a second call finds only what was logged in between.
    std::string InfoLine(const std::string& prefix) {
        for (const auto& [message, type] : log.Take())
            if (type == EngineLogType::Log && message.rfind(prefix, 0) == 0) return message;
        return "<no line " + prefix + ">";
    }
    // Searches from the newest event back. The parameter's key has a blank, while its values, such
    // as "no_time", keep their underscores.
    std::string LastRoad() const {
        for (auto it = recorder->events.rbegin(); it != recorder->events.rend(); ++it)
            if (it->key == "remotesettings")
                return AnalyticsTest::ParameterText(*it->parameters.Find("remote time"));
        return "<no event>";
    }
};

}  // namespace

TEST(TestRemoteSettings, ExposesItsSeventeenActionsToTheEditor) {
    const auto& type = Platform::Reflection::TypeOf<TestRemoteSettings>();
    EXPECT_NE(type.GetCustomAttribute<Pelnor::InGame::Editor::ExposeClassAttribute>(), nullptr);
    std::vector<std::string> marked;
    for (const auto* method : type.GetMethods()) {
        const auto* marker = method->GetCustomAttribute<Pelnor::InGame::Editor::ExposeMethodAttribute>();
        if (!marker) continue;
        marked.push_back(method->Name());
        EXPECT_EQ(marker->GroupName, "RemoteSettings") << method->Name();
        EXPECT_FALSE(marker->ForceFavorite);
        EXPECT_EQ(marker->AutoUpdateFrames, 0);
        EXPECT_TRUE(method->GetParameters().empty()) << method->Name();
    }
    EXPECT_EQ(marked, kActions);
}

TEST(TestRemoteSettings, ActionsPrintTheServiceState) {
    PanelFixture f;
    // Parsed and written out again, so the expected text has the serializer's formatting and not
    // that of the literal.
    const std::string file = Pelnor::Libs::JSON::JSONNode::Parse(File(4))->ToString();
    // Only the "configs" part of the file: Data prints this, while DataDl prints the whole file.
    // Likewise GetDelay prints the asset's 24, and GetDelayRemoteValue the 2 from the "game"
    // section.
    const std::string copy = R"({"game":{"delay":2,"n":4},"shop":{"price":4}})";
    const struct Case {
        const char* action;
        std::string line;
    } cases[] = {
        {"GetUrl", "Remote Settings: url: " + f.files.Root() + "duel_android_prod.json"},
        {"GetVersionNumber", "Remote Settings: version number: 1.2.0"},
        {"GetDelay", "Remote Settings: delay: 24"},
        {"GetDelayType", "Remote Settings: delayType: Hours"},
        {"DataDl", "Remote Settings: GetDataDownloaded(): " + file},
        {"Data", "Remote Settings: GetData(): " + copy},
        {"GameData", R"(Remote Settings: GetGameData(): {"delay":2,"n":4})"},
        {"GetDelayRemoteValue", "Remote Settings: GetDelay(): 2"},
        {"LoadDataCache", "Remote Settings: LoadDataCache: " + copy},
        {"LoadAsset", "Remote Settings: LoadAsset: "},
    };
    for (const auto& c : cases) {
        f.Act(c.action);
        // "Remote Settings: " takes up 17 characters, so the search from 17 finds the colon after
        // the label. For "url:" that is index 20 and the prefix is 21 characters long, which
        // leaves out the colons inside the URL.
        EXPECT_EQ(f.InfoLine(c.line.substr(0, c.line.find(':', 17) + 1)), c.line);
    }
    f.service->Reset();
    f.Act("Data");
    EXPECT_EQ(f.InfoLine("Remote Settings: GetData(): "), "Remote Settings: GetData(): {}");
    // Changed after the start to show that the panel reads the asset at each call.
    RemoteSettingsAsset::Instance()->delay = 3;
    RemoteSettingsAsset::Instance()->delayType = "Minutes";
    f.Act("GetDelay");
    f.Act("GetDelayType");
    EXPECT_EQ(f.InfoLine("Remote Settings: delay: "), "Remote Settings: delay: 3");
}

TEST(TestRemoteSettings, ActionsResetTheStoredEntriesAndRunUpdates) {
    PanelFixture f;
    ASSERT_EQ(f.files.RequestCount(), 1u);
    ASSERT_EQ(Fixture::StoredTag(), "\"v4\"");

    f.files.Serve(File(5), "\"v5\"");
    f.ActAndWaitForTheRun("ForceAsFirstDl");
    ASSERT_EQ(f.files.RequestCount(), 2u);
    // Index 1 is the request after the one made at start. The header must be present and empty; it
    // then can't match "v5", so the server sends the file and not a 304.
    EXPECT_EQ(f.files.Requests()[1].Header("If-None-Match"), "") << "fetched again with an empty tag";
    EXPECT_EQ(Fixture::StoredCopy(), R"({"game":{"delay":2,"n":5},"shop":{"price":5}})");
    EXPECT_EQ(f.LastRoad(), "invalid_time");

    f.Act("ResetDelay");
    EXPECT_FALSE(Fixture::Valid());
    f.Act("ResetETag");
    EXPECT_EQ(Fixture::StoredTag(), "");
    f.Act("ResetDataExist");
    EXPECT_FALSE(Fixture::DataExist());
    f.Act("ResetDataCache");
    EXPECT_EQ(Fixture::StoredCopy(), "");
    EXPECT_EQ(f.InfoLine("Remote Settings: Reset DataCache"), "Remote Settings: Reset DataCache");

    // With the flag gone the next run takes the first-launch road and stores the file again.
    f.ActAndWaitForTheRun("UpdateCache");
    // The server still has "v5" under the same tag. Had ResetETag not emptied the stored one, the
    // request could be answered with 304 and no body to store.
    EXPECT_EQ(f.LastRoad(), "no_time");
    EXPECT_EQ(Fixture::StoredCopy(), R"({"game":{"delay":2,"n":5},"shop":{"price":5}})");
    f.Act("ResetAllPrefs");
    EXPECT_EQ(Fixture::StoredCopy(), "");
    EXPECT_EQ(Fixture::StoredTag(), "");
    EXPECT_FALSE(Fixture::Valid());
    EXPECT_FALSE(Fixture::DataExist());
    f.ActAndWaitForTheRun("UpdateCache");
    EXPECT_EQ(f.LastRoad(), "no_time");
    EXPECT_TRUE(Fixture::DataExist());
}

TEST(TestRemoteSettings, WithoutTheServiceEveryActionOnlyWarns) {
    TestHost host;
    LogCapture log;
    auto& panel = host.Spawn("RemoteSettingsPanel").AddComponent<TestRemoteSettings>();
    host.RunFrames(1);
    // Stored by hand so that a reset action which worked without the service would show up in the
    // last check.
    DataCache::SetString(PelnorRemoteSettings::REMOTE_SETTINGS_ETAG, "\"kept\"");
    for (const auto& action : kActions) {
        SCOPED_TRACE(action);
        Invoke(panel, action);
        host.RunFrames(2);
        size_t warnings = 0;
        for (const auto& [message, type] : log.Take()) {
            EXPECT_NE(type, EngineLogType::Error) << message;
            if (type == EngineLogType::Warning &&
                message == "Remote Settings: the remote settings service is not registered: " + action +
                               " does nothing")
                ++warnings;
        }
        // The log is emptied for each action, so the count covers this one alone; warnings with
        // other texts are not counted.
        EXPECT_EQ(warnings, 1u);
    }
    EXPECT_EQ(Fixture::StoredTag(), "\"kept\"");
}

TEST(TestRemoteSettings, AnErrorOfAnAwaitedRunIsLogged) {
    PanelFixture f;
    // The exception leaves the listener inside the service's run, and the panel, which awaits that
    // run, has to turn it into an error line.
    auto token = f.service->OnInitialized.Subscribe(
        [](IServiceAsync*, ServiceStatus) { throw std::runtime_error("listener broke"); });
    for (const char* action : {"UpdateCache", "ForceAsFirstDl"}) {
        SCOPED_TRACE(action);
        // Waits for the error line and not for an event. The text contains the action's name, so
        // the second round can't be satisfied by the line of the first.
        f.Act(action, [&] {
            return f.log.Contains(std::string("Remote Settings: ") + action + " failed: ",
                                  EngineLogType::Error);
        });
        EXPECT_TRUE(f.log.Contains("listener broke", EngineLogType::Error));
    }
    f.service->OnInitialized -= token;
}
