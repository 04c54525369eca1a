// The event client's two hot paths, each beside its peer in the same run:
// - an event through SendEvent into the batch, against a baseline that only copies the event's map
//   into a list (target: within 3x); the client's loop copies the map too, as the hub hands each
//   provider its own copy;
// - the publish body of a 1,000-event batch, against nlohmann::json building and dumping the same
//   body (target: at least 2x faster).
// - the frame cost of the kept backlog: one batch of 10 events stored, and one acknowledgement
//   handled (with the next send it starts), while 100, 1,000 or 10,000 unacknowledged events are
//   kept. Neither should grow with the backlog ("per_ack": events an acknowledgement covers).
// Each pair runs in alternating blocks and keeps the fastest block of each, so the ratio holds up
// on a busy machine. The ratios are printed at the end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "analytics/hub/AnalyticsParameters.h"
#include "analytics/pubsub/PubSubWrapper.h"
#include "analytics/telvantix/TelvantixClient.h"
#include "bench/TempPrefsStore.h"
#include "engine/core/Host.h"
#include "engine/log/Debug.h"
#include "platform/core/MainThread.h"
#include "services/cache/DataCache.h"

namespace {

using Pelnor::Cloud::Sdk::Google::PubSubEvent;
using Pelnor::Cloud::Sdk::Google::PubSubWrapper;
using Pelnor::Services::Analytics::TelvantixClient;
using Pelnor::Services::ExternalServices::Analytics::AnalyticsParameters;
using Pelnor::Services::ExternalServices::Analytics::ParameterText;
using Platform::Value;
using Clock = std::chrono::steady_clock;

// A transport that acknowledges everything at once.
class BenchClient : public TelvantixClient {
public:
    bool IsReady() const override { return true; }
    std::string Name() const override { return "BenchTelvantix"; }
    std::string DATASTORE() const override { return "BenchTelvantixDataStore"; }

protected:
    Platform::Task<bool> SendFinalEvents(const Batch& list, bool) override {
        sent += list.size();
        return Platform::Task<>::FromResult(true);
    }
    void SendAllUserProperties(const AnalyticsParameters&) override {}
    size_t sent = 0;
};

// An event as the hub hands it over: five caller parameters and the hub's own.
const AnalyticsParameters& Prototype() {
    static const AnalyticsParameters event{
        {"skin name", Value::From("NONE")},
        {"attempt", Value::From(3)},
        {"retry", Value::From(1)},
        {"score", Value::From(12.5f)},
        {"win", Value::From(true)},
        {"menu", Value::From("main")},
        {"mode", Value::From("duel")},
        {"level", Value::From(4)},
        {"occurence", Value::From(17)},
        {"id", Value::From("1718000000_0123456789abcdef0123456789abcdef")}};
    return event;
}

double sendRatio = 0, bodyRatio = 0;

void BM_SendEventBesideMapCopy(benchmark::State& state) {
    Engine::LogCallbacks::SetConsoleOutput(false);
    Engine::Host host;
    Bench::TempPrefsStore store;
    BenchClient client;
    client.Init(nullptr);
    constexpr int block = 2000;
    std::vector<PubSubEvent> copies;
    copies.reserve(block);
    double bestBaseline = 1e300, bestClient = 1e300;
    for (auto _ : state) {
        copies.clear();
        const auto t0 = Clock::now();
        for (int i = 0; i < block; ++i) copies.push_back({"start game", 1, Prototype()});
        const auto t1 = Clock::now();
        for (int i = 0; i < block; ++i) {
            AnalyticsParameters mine = Prototype();
            client.SendEvent("start game", 1, mine);
        }
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(copies.data());
        client.FlushBatching();
        host.RunFrames(2);
        bestBaseline =
            std::min(bestBaseline, std::chrono::duration<double, std::nano>(t1 - t0).count() / block);
        bestClient = std::min(bestClient, std::chrono::duration<double, std::nano>(t2 - t1).count() / block);
    }
    sendRatio = bestClient / bestBaseline;
    state.counters["baseline_ns"] = bestBaseline;
    state.counters["client_ns"] = bestClient;
    state.counters["events_per_s"] = 1e9 / bestClient;
    state.counters["ratio"] = sendRatio;
    Engine::LogCallbacks::SetConsoleOutput(true);
}
BENCHMARK(BM_SendEventBesideMapCopy)->Iterations(50)->Unit(benchmark::kMillisecond);

// 1,000 events as the client batches them: the hub's parameters plus the mandatory block.
std::vector<PubSubEvent> Batch() {
    std::vector<PubSubEvent> batch;
    for (int i = 0; i < 1000; ++i) {
        PubSubEvent e{"start game", 1, Prototype()};
        e.parameters["date"] = Value::From("2024-06-01T09:30:00Z");
        e.parameters["app_slug"] = Value::From("duel");
        e.parameters["platform"] = Value::From("android");
        e.parameters["user_id"] = Value::From("0123456789abcdef0123456789abcdef");
        e.parameters["session_id"] = Value::From("fedcba9876543210fedcba9876543210");
        e.parameters["session_number"] = Value::From(12);
        e.parameters["session_play_time"] = Value::From(i);
        e.parameters["total_play_time"] = Value::From(1000 + i);
        e.parameters["app_version"] = Value::From("1.4.0");
        batch.push_back(std::move(e));
    }
    return batch;
}

std::string NlohmannBody(const std::vector<PubSubEvent>& events) {
    nlohmann::ordered_json messages = nlohmann::ordered_json::array();
    for (const auto& e : events) {
        nlohmann::ordered_json attributes;
        attributes["name"] = e.name;
        attributes["value"] = ParameterText(Value::From(e.value));
        for (const auto& [k, v] : e.parameters) attributes[k] = ParameterText(v);
        messages.push_back({{"attributes", std::move(attributes)}});
    }
    nlohmann::ordered_json body;
    body["messages"] = std::move(messages);
    return body.dump();
}

void BM_EventsBodyBesideNlohmann(benchmark::State& state) {
    const auto batch = Batch();
    if (PubSubWrapper::EventsBody(batch) != NlohmannBody(batch)) {
        state.SkipWithError("the two bodies differ");
        return;
    }
    double bestOurs = 1e300, bestPeer = 1e300;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        std::string ours = PubSubWrapper::EventsBody(batch);
        const auto t1 = Clock::now();
        std::string peer = NlohmannBody(batch);
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(ours.data());
        benchmark::DoNotOptimize(peer.data());
        bestOurs = std::min(bestOurs, std::chrono::duration<double, std::micro>(t1 - t0).count());
        bestPeer = std::min(bestPeer, std::chrono::duration<double, std::micro>(t2 - t1).count());
    }
    bodyRatio = bestPeer / bestOurs;
    state.counters["ours_us"] = bestOurs;
    state.counters["nlohmann_us"] = bestPeer;
    state.counters["speedup"] = bodyRatio;
}
BENCHMARK(BM_EventsBodyBesideNlohmann)->Iterations(100)->Unit(benchmark::kMillisecond);

// A transport whose sends wait until the bench answers them: the front batch stays in flight and
// the backlog behind it stays kept.
class HeldClient : public TelvantixClient {
public:
    bool IsReady() const override { return true; }
    std::string Name() const override { return "HeldTelvantix"; }
    std::string DATASTORE() const override { return "HeldTelvantixDataStore"; }
    // The service acknowledges the batch on its way; the answer is handled at the next drain.
    void Acknowledge() {
        if (!pending) return;
        auto send = std::move(*pending);
        pending.reset();
        send.SetResult(true);
    }

protected:
    Platform::Task<bool> SendFinalEvents(const Batch&, bool) override {
        pending.emplace();
        return pending->GetTask();
    }
    void SendAllUserProperties(const AnalyticsParameters&) override {}
    std::optional<Platform::TaskCompletionSource<bool>> pending;
};

// A record as an earlier run left it: `kept` events in batches of 10, each with the mandatory block.
void StoreKeptRecord(const std::string& key, int kept) {
    std::string text =
        R"({"total_play_time":12,"ltv_iap":0,"user_properties":{"tier":"gold"},"pending_events":[)";
    for (int b = 0; b < kept / 10; ++b) {
        if (b) text += ',';
        text += '[';
        for (int i = 0; i < 10; ++i) {
            if (i) text += ',';
            text +=
                R"({"name":"start game","value":1,"attributes":{"skin_name":"NONE","attempt":"3","retry":"1",)"
                R"("score":"12.5","win":"True","menu":"main","mode":"duel","level":"4","occurence":")" +
                std::to_string(b * 10 + i) +
                R"(","id":"1718000000_0123456789abcdef0123456789abcdef","date":"2024-06-01T09:30:00Z",)"
                R"("app_slug":"duel","platform":"android","user_id":"0123456789abcdef0123456789abcdef",)"
                R"("session_id":"fedcba9876543210fedcba9876543210","session_number":"12",)"
                R"("session_play_time":"40","total_play_time":"1040","app_version":"1.4.0"}})";
        }
        text += ']';
    }
    text += "]}";
    auto record = Pelnor::Libs::JSON::JSONNode::Parse(text).AsObject();
    Pelnor::Services::DevTools::Cache::DataCache::CacheJSONObject(key, record);
    // Read back from the store, as a new run does.
    Pelnor::Services::DevTools::Cache::DataCache::ResetForTests();
}

// The client over a store that keeps `kept` events, the oldest batch on its way.
struct Backlog {
    Engine::Host host;
    Bench::TempPrefsStore store;
    HeldClient client;
    size_t target;
    size_t acknowledged = 0, acknowledgements = 0;
    explicit Backlog(size_t kept) : target(kept) {
        Engine::LogCallbacks::SetConsoleOutput(false);
        StoreKeptRecord(client.DATASTORE(), static_cast<int>(kept));
        client.Init(nullptr);
    }
    ~Backlog() { Engine::LogCallbacks::SetConsoleOutput(true); }
    // `count` events sent and flushed as one batch, in one frame.
    void Send(size_t count) {
        for (size_t i = 0; i < count; ++i) {
            AnalyticsParameters mine = Prototype();
            client.SendEvent("start game", 1, mine);
        }
        client.FlushBatching();
        host.RunFrames(1);
    }
    void Batch() { Send(10); }
    void Acknowledgement() {
        const size_t before = client.KeptEvents();
        client.Acknowledge();
        Platform::MainThread::Drain();
        host.RunFrames(1);
        acknowledged += before - client.KeptEvents();
        ++acknowledgements;
    }
    // Back to the backlog it started with.
    void TopUp() {
        const size_t kept = client.KeptEvents();
        if (kept < target) Send(target - kept);
    }
    void Report(benchmark::State& state) const {
        state.counters["kept"] = static_cast<double>(client.KeptEvents());
        state.counters["per_ack"] =
            acknowledgements ? static_cast<double>(acknowledged) / static_cast<double>(acknowledgements) : 0;
    }
};

void BM_BatchWithKeptEvents(benchmark::State& state) {
    Backlog b(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        b.Batch();
        state.PauseTiming();
        b.Acknowledgement();
        b.TopUp();
        state.ResumeTiming();
    }
    b.Report(state);
}
BENCHMARK(BM_BatchWithKeptEvents)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_AcknowledgementWithKeptEvents(benchmark::State& state) {
    Backlog b(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        b.Acknowledgement();
        state.PauseTiming();
        b.TopUp();
        state.ResumeTiming();
    }
    b.Report(state);
}
BENCHMARK(BM_AcknowledgementWithKeptEvents)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (sendRatio > 0)
        std::printf("SendEvent / map copy time per event: %.2f (target: within 3)\n", sendRatio);
    if (bodyRatio > 0) std::printf("publish body, nlohmann / ours: %.2f (target: at least 2)\n", bodyRatio);
    return 0;
}
