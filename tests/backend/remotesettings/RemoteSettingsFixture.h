// A remote settings file server on 127.0.0.1 that serves one file with an entity tag and answers
// 304 when If-None-Match matches it (or a scripted failure instead), and a host with the
// analytics hub registered over a recorder, a selected application and the service under test.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "backend/cloud/ApplicationSettings.h"
#include "backend/remotesettings/PelnorRemoteSettings.h"
#include "backend/remotesettings/RemoteSettingsAsset.h"
#include "services/cache/DataCache.h"
#include "tests/analytics/AnalyticsFixture.h"
#include "tests/support/backend/FakeBackend.h"
#include "tests/support/platform/LocalServer.h"

namespace RemoteSettingsTest {

using Pelnor::RemoteSettings::PelnorRemoteSettings;
using Pelnor::RemoteSettings::RemoteSettingsAsset;
using Pelnor::Services::DevTools::Cache::DataCache;
using Pelnor::ServicesManager::ServiceStatus;

inline const std::string kSlug = "duel";
inline const std::string kPath = "/duel_android_prod.json";

// A settings file of generation `n`: version text "n", revision "r<n>", a "game" section that
// names n, and an empty diff table.
inline std::string File(int n) {
    const std::string t = std::to_string(n);
    return R"({"v":)" + t + R"(,"rev":"r)" + t + R"(","configs":{"game":{"delay":2,"n":)" + t +
           R"(},"shop":{"price":)" + t + R"(}},"diffs":{}})";
}

class SettingsServer {
public:
    SettingsServer() {
        server.Answer(kPath, [this](const RecordedRequest& request) { return Reply(request); });
    }
    // Serves `body` under `etag` (none when empty) from now on.
    void Serve(std::string body, std::string etag) {
        std::lock_guard l(lock);
        file = std::move(body);
        tag = std::move(etag);
        failure.reset();
    }
    // Answers every request with `answer` until the next Serve.
    void Fail(ScriptedAnswer answer) {
        std::lock_guard l(lock);
        failure = std::move(answer);
    }
    // Each answer waits this long first.
    void SetDelay(int ms) { delayMs = ms; }
    // The most requests that were being answered at once.
    int MaxInFlight() const { return maxInFlight; }
    // Answers 304 to any request, tag or not.
    void AlwaysNotModified() { Fail(ScriptedAnswer::Status(304)); }

    std::string Root() const { return server.Url("/"); }
    std::vector<RecordedRequest> Requests() const { return server.Requests(); }
    size_t RequestCount() const { return server.RequestCount(); }

private:
    ScriptedAnswer Reply(const RecordedRequest& request) {
        const int now = ++inFlight;
        for (int seen = maxInFlight; now > seen && !maxInFlight.compare_exchange_weak(seen, now);) {
        }
        if (delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs.load()));
        --inFlight;
        std::lock_guard l(lock);
        if (failure) return *failure;
        const auto sent = request.Header("If-None-Match");
        if (!tag.empty() && sent && *sent == tag) return ScriptedAnswer::Status(304).WithHeader("ETag", tag);
        ScriptedAnswer answer = ScriptedAnswer::Ok(file).WithContentType("application/json");
        if (!tag.empty()) answer.WithHeader("ETag", tag);
        return answer;
    }

    mutable std::mutex lock;
    std::string file;
    std::string tag;
    std::optional<ScriptedAnswer> failure;
    std::atomic<int> delayMs{0};
    std::atomic<int> inFlight{0};
    std::atomic<int> maxInFlight{0};
    LocalServer server;
};

inline void SelectApplication(const std::string& slug, const std::string& version = "1.2.0", int build = 42) {
    auto& settings = *Pelnor::Services::Cirrane::ApplicationSettings::Instance();
    settings.Set(slug.empty() ? "noslug" : slug, R"({"slug":")" + slug + R"(","versionNumber":")" + version +
                                                     R"(","buildNumber":)" + std::to_string(build) + "}");
    settings.selectedApplication = slug.empty() ? "noslug" : slug;
}

inline const std::string kServiceName = "Pelnor.RemoteSettings.PelnorRemoteSettings";
inline const std::string kHubName = "Pelnor.Services.ExternalServices.Analytics.AnalyticsCenter";

// A services manager over `services` (full type names, in start order), run until every service
// has reported.
inline Pelnor::ServicesManager::ServicesManager& StartServices(TestHost& host,
                                                               const std::vector<std::string>& services) {
    using namespace Pelnor::ServicesManager;
    bool initialized = false;
    auto token = ServicesManagerEvents::OnServicesInitialized.Subscribe([&] { initialized = true; });
    auto* settings = Engine::Resources::CreateInstance<ServicesManagerSettings>();
    for (const std::string& name : services) {
        settings->registeredServices.push_back(name);
        settings->servicesAssemblyNames.push_back(name + ", Duel");
    }
    auto& manager = ServicesManager::CreateInStage(settings);
    EXPECT_TRUE(RunFramesUntil(
        host, [&] { return initialized; }, 20000))
        << "the services never all reported";
    ServicesManagerEvents::OnServicesInitialized -= token;
    return manager;
}

struct Fixture {
    AnalyticsTest::RegisteredHub run;
    SettingsServer files;
    std::unique_ptr<PelnorRemoteSettings> service;
    std::vector<ServiceStatus> statuses;

    Fixture() {
        SelectApplication(kSlug);
        Asset().serverRoot = files.Root();
        files.Serve(File(1), "W/\"v1\"");
        NewService();
    }
    ~Fixture() { service.reset(); }

    static RemoteSettingsAsset& Asset() { return *RemoteSettingsAsset::Instance(); }
    TestHost& host() { return run.host; }

    // A fresh service, as a new launch makes it (the stored entries stay).
    void NewService() {
        service.reset();
        statuses.clear();
        service = std::make_unique<PelnorRemoteSettings>();
        service->OnInitialized.Subscribe([this](Pelnor::ServicesManager::IServiceAsync*,
                                                ServiceStatus status) { statuses.push_back(status); });
    }
    // One update run to its end; its result.
    bool Update() {
        Platform::Task<bool> task = service->UpdateCache();
        EXPECT_TRUE(Settle(task)) << "the update never ended";
        return task.IsCompletedSuccessfully() && task.Result();
    }
    template <class T>
    bool Settle(const Platform::Task<T>& task, int timeoutMs = 20000) {
        return RunFramesUntil(
            host(), [&] { return task.IsCompleted(); }, timeoutMs);
    }
    // A parameter of the last "remotesettings" event as text, by the key the service sends (the
    // hub writes keys with blanks).
    std::string Param(std::string key) const {
        std::replace(key.begin(), key.end(), '_', ' ');
        const auto& event = run.Last("remotesettings");
        const auto* value = event.parameters.Find(key);
        return value ? AnalyticsTest::ParameterText(*value) : "<absent>";
    }
    size_t EventCount() const {
        size_t n = 0;
        for (const auto& e : run.a->events) n += e.key == "remotesettings";
        return n;
    }
    // The three outcome flags of the last event: stored copy, asset, success.
    std::string Flags() const {
        return Param("remote_load_data_cache") + " " + Param("remote_load_asset") + " " +
               Param("remote_load_success");
    }
    static std::string StoredCopy() {
        return DataCache::GetObject<std::string>(PelnorRemoteSettings::REMOTE_SETTINGS, std::string());
    }
    static std::string StoredTag() {
        return DataCache::GetString(PelnorRemoteSettings::REMOTE_SETTINGS_ETAG, "");
    }
    static bool Valid() {
        return DataCache::GetTemporaryBool(PelnorRemoteSettings::REMOTE_SETTINGS_VALID, false);
    }
    static bool DataExist() {
        return DataCache::GetBool(PelnorRemoteSettings::REMOTE_SETTINGS_DATA_EXIST, false);
    }
    std::string Data() { return Pelnor::Libs::JSON::JSONNode::ToText(service->GetData()); }
    bool Logged(const std::string& text, Engine::EngineLogType type) { return run.log.Contains(text, type); }
};

}  // namespace RemoteSettingsTest
