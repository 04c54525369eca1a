// Cost on the main thread of the online logger (a staff run): one frame in which 100 lines are
// logged, each one rewriting the session's record, with the store written as the frame goes.
// Every iteration is a fresh run (host, logger and an empty session); only the frame is timed.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "backend/device/PelnorerChecker.h"
#include "bench/TempPrefsStore.h"
#include "devtools/onlinelog/OnlineLogger.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Host.h"
#include "engine/log/Debug.h"

namespace {

using Pelnor::Services::ExternalServices::PelnorerChecker::PelnorerChecker;
using Pelnor::Tools::Runtime::OnlineLogger;

// Logs its lines in the frame's update.
class Talker : public Engine::Behaviour {
public:
    int32_t lines = 0;

protected:
    void Update() override {
        for (int32_t i = 0; i < lines; ++i)
            Engine::Debug::Log("[bench] line " + std::to_string(i) +
                               " of a busy frame, with some words in it");
        lines = 0;
    }
};

void BM_HundredLinesLoggedInOneFrame(benchmark::State& state) {
    Engine::LogCallbacks::SetConsoleOutput(false);
    Bench::TempPrefsStore store;
    for (auto _ : state) {
        state.PauseTiming();
        auto host = std::make_unique<Engine::Host>();
        PelnorerChecker::SetAnswerForTests(true);
        OnlineLogger::InstantiateOnGameStart();
        auto& talker = host->Spawn("talker").AddComponent<Talker>();
        host->RunFrames(2);
        talker.lines = 100;
        state.ResumeTiming();
        host->RunFrames(1);
        state.PauseTiming();
        host.reset();
        state.ResumeTiming();
    }
    Engine::LogCallbacks::SetConsoleOutput(true);
}
BENCHMARK(BM_HundredLinesLoggedInOneFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
