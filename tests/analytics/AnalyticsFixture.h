// A recording analytics provider and a hub over recorders named "RecA" and "RecB", both in the
// gameplay list of a settings asset written for the test (the other kinds keep their defaults).
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "analytics/hub/AnalyticsCenter.h"
#include "engine/assets/Resources.h"
#include "engine/prefs/Prefs.h"
#include "services/registry/ServicesManager.h"
#include "services/registry/ServicesManagerEvents.h"
#include "tests/foundation/logging/LogCapture.h"
#include "tests/support/engine/TestHost.h"

namespace AnalyticsTest {

using namespace Pelnor::Services::ExternalServices::Analytics;

// Stands in for a real provider: each call the hub makes ends up in a public vector that tests
// read back. The flags ready, throws and scribbles can be changed between calls to make the
// provider late, failing or meddlesome.
class Recorder : public IAnalyticsProvider {
public:
    // Holds its own copy of the parameters, so what the hub, the caller or the recorder does to
    // the map afterwards does not alter the record.
    struct Event {
        std::string key;
        float value;
        AnalyticsParameters parameters;
    };
    explicit Recorder(std::string providerName) : name(std::move(providerName)) {}

    bool IsReady() const override { return ready; }
    std::string Name() const override { return name; }
    void Init(AnalyticsConfigTemplate* config) override {
        configuration = config;
        ++inits;
        // Comes last, so a callback run from here already sees the configuration and the raised
        // count.
        FlushInitCallBacks();
    }
    void SendTransaction(const std::string& productId, const std::string& currency, int32_t quantity,
                         double unitPrice, const std::string& transactionId, const std::string&,
                         const std::string&, const std::string&) override {
        // Gives text such as "gems EUR 1 1.99 t-1". The price goes through ParameterText to stay
        // independent of the culture; the three unnamed arguments are not recorded.
        transactions.push_back(productId + " " + currency + " " + std::to_string(quantity) + " " +
                               ParameterText(Platform::Value::From(unitPrice)) + " " + transactionId);
    }
    void SendEvent(const std::string& key, float value, AnalyticsParameters& parameters) override {
        // Thrown before anything is stored, so a failed event leaves no entry in events.
        if (throws) throw std::runtime_error("recorder broke");
        events.push_back({key, value, parameters});
        // Written after the copy was stored: the mark is missing from this recorder's own entry
        // and shows up elsewhere only if the map is shared with another provider or the caller.
        if (scribbles) parameters["scribbled by " + name] = Platform::Value::From(true);
    }
    void SetUserConsent(bool consent) override { consents.push_back(consent); }
    void SetUserProperty(const std::string& key, int32_t value) override { Property(key, value); }
    void SetUserProperty(const std::string& key, float value) override { Property(key, value); }
    void SetUserProperty(const std::string& key, const std::string& value) override { Property(key, value); }
    void SetUserProperty(const std::string& key, bool value) override { Property(key, value); }

    // Keys come in the map's iteration order, which tests compare exactly. An index without an
    // event throws std::out_of_range.
    std::vector<std::string> Keys(size_t i) const {
        std::vector<std::string> keys;
        for (const auto& [k, v] : events.at(i).parameters) keys.push_back(k);
        return keys;
    }
    std::string Text(size_t i, const std::string& key) const {
        const auto* v = events.at(i).parameters.Find(key);
        // The marker tells a missing key from a null value, whose text is empty.
        return v ? ParameterText(*v) : "<absent>";
    }

    std::string name;
    bool ready = true;
    bool throws = false;
    bool scribbles = false;  // writes into the map it is handed
    int inits = 0;
    std::vector<bool> consents;
    std::vector<Event> events;
    std::vector<std::string> properties;  // "key=value"
    std::vector<std::string> transactions;

private:
    template <class V>
    void Property(const std::string& key, const V& value) {
        // Boxing the value by its own type keeps a bool readable as "False" instead of 0.
        properties.push_back(key + "=" + ParameterText(Platform::Value::From(value)));
    }
};

inline void WriteResource(const TestHost& host, const std::string& path, const std::string& text) {
    auto file = host.TempDir() / "resources" / path;
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of the statement, so the text is on disk when the
    // function returns. An existing file is replaced.
    std::ofstream(file) << text;
}

// The two recorders' entries: an editor entry named "RecA" and a Firebase entry named "RecB".
inline void WriteRecorderSettings(const TestHost& host) {
    // The names must equal those the recorders are built with, as events are dispatched by exact
    // name. Only RecB is marked for UA, which the provider list tests rely on.
    WriteResource(host, "Analytics/AnalyticsConfig.json", R"({"configurations": [
        {"$type": "Pelnor.Services.ExternalServices.Analytics.EditorAnalyticsProviderConfiguration",
         "name": "RecA", "useForGamePlay": true},
        {"$type": "Pelnor.Services.ExternalServices.Analytics.FirebaseAnalyticsConfig",
         "name": "RecB", "useForGamePlay": true, "useForUA": true}]})");
}

// Members are destroyed in reverse order, so the hub and its providers go before the log and the
// host they were used with.
struct HubFixture {
    TestHost host;
    LogCapture log;
    AnalyticsCenter hub;
    Recorder* a = nullptr;
    Recorder* b = nullptr;
    AnalyticsCenter::Providers both{"RecA", "RecB"};

    // Passing false leaves the hub without Init and both pointers null, so a test can send early
    // or put in other factories first.
    explicit HubFixture(bool init = true) {
        WriteRecorderSettings(host);
        // The untagged lines are information lines under the Kernix source: switched on to be seen.
        WriteResource(host, "Console/ConsoleTagEnablerObject.json",
                      R"({"TagsEnabled": [{"source": "Kernix", "enabled": true}]})");
        hub.SetProviderFactories({[] { return std::make_unique<Recorder>("RecA"); },
                                  [] { return std::make_unique<Recorder>("RecB"); }});
        if (init) Init();
    }
    void Init() {
        hub.Init();
        // Looked up after each Init, because a restarted hub holds newly made providers. A pointer
        // is null when no factory made a recorder of that name.
        a = dynamic_cast<Recorder*>(hub.GetProvider("RecA"));
        b = dynamic_cast<Recorder*>(hub.GetProvider("RecB"));
    }
    size_t Lines(const std::string& text, Engine::EngineLogType type) {
        size_t n = 0;
        // Take also empties the log, so a second call counts only what was written since the
        // first.
        for (const auto& [message, kind] : log.Take())
            if (kind == type && message.find(text) != std::string::npos) ++n;
        return n;
    }
};

// The hub as the services manager makes it, restarted over the two recorders. `previousRun`, when
// given, is the preference store of an earlier run, copied in first.
struct RegisteredHub {
    TestHost host;
    LogCapture log;
    AnalyticsCenter* hub = nullptr;
    Recorder* a = nullptr;

    explicit RegisteredHub(const std::filesystem::path& previousRun = {}) {
        if (!previousRun.empty()) {
            // The store is closed while its file is replaced, then opened on the copy. This comes
            // before the manager is created, so services start with the earlier run's values.
            Engine::Prefs::Close();
            std::filesystem::copy_file(previousRun, host.TempDir() / "prefs.db",
                                       std::filesystem::copy_options::overwrite_existing);
            Engine::Prefs::SetPath(host.TempDir() / "prefs.db");
        }
        WriteRecorderSettings(host);
        auto* settings =
            Engine::Resources::CreateInstance<Pelnor::ServicesManager::ServicesManagerSettings>();
        settings->registeredServices = {"Pelnor.Services.ExternalServices.Analytics.AnalyticsCenter"};
        settings->servicesAssemblyNames = {
            "Pelnor.Services.ExternalServices.Analytics.AnalyticsCenter, Duel"};
        auto& manager = Pelnor::ServicesManager::ServicesManager::CreateInStage(settings);
        hub = manager.GetService<AnalyticsCenter>();
        EXPECT_NE(hub, nullptr);
        // The manager has already handed out a hub of its own making; it is reset so that Init
        // builds its providers from the recorder factory.
        hub->Reset();
        hub->SetProviderFactories({[] { return std::make_unique<Recorder>("RecA"); }});
        hub->Init();
        a = dynamic_cast<Recorder*>(hub->GetProvider("RecA"));
        // Init sets user properties itself, such as "is Pelnorer=False"; tests begin without them.
        a->properties.clear();
    }
    // The body runs before the members are destroyed, so host and log still exist during the
    // reset.
    ~RegisteredHub() { Pelnor::ServicesManager::ServicesManagerEvents::ResetForTests(); }
    // The preference store as it is now, saved to `file` for a later run.
    void SaveRun(const std::filesystem::path& file) {
        // Written out first, so the copied file holds the latest values.
        Engine::Prefs::Save();
        std::filesystem::copy_file(host.TempDir() / "prefs.db", file,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    std::vector<std::string> EventKeys() const {
        std::vector<std::string> keys;
        for (const auto& e : a->events) keys.push_back(e.key);
        return keys;
    }
    const Recorder::Event& Last(const std::string& key) const {
        // Walks from the newest event back. The reference points into the recorder's vector, so it
        // may dangle once another event is recorded.
        for (auto it = a->events.rbegin(); it != a->events.rend(); ++it)
            if (it->key == key) return *it;
        throw std::runtime_error("no event " + key);
    }
};

}  // namespace AnalyticsTest
