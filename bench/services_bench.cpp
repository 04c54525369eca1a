// Start-up cost of the services manager: 100 synchronous plain services made by type name,
// registered and initialised one after another, reported per service.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/Host.h"
#include "engine/log/Debug.h"
#include "platform/reflection/Reflect.h"
#include "services/registry/ServicesManager.h"

namespace ServicesBench {
// A service whose Init succeeds at once, so the time measured is the manager's own work rather
// than the services'. The benchmark lists it a hundred times in a settings object, then has each
// iteration create a manager from those settings and destroy it again off the clock.
class SyncService : public Pelnor::ServicesManager::IService {
public:
    Pelnor::ServicesManager::ServiceStatus Init() override {
        return Pelnor::ServicesManager::ServiceStatus::SUCCESS;
    }
    void Reset() override {}
};
}  // namespace ServicesBench

// The quoted name is what the settings entries below refer to, before their comma; the two must
// stay the same for the type to be found.
REFLECT_TYPE(ServicesBench::SyncService, "ServicesBench.SyncService", Pelnor::ServicesManager::IService) {}

namespace {

using Pelnor::ServicesManager::ServicesManager;
using Pelnor::ServicesManager::ServicesManagerSettings;

void BM_StartUpOf100SynchronousServices(benchmark::State& state) {
    constexpr int count = 100;
    Engine::LogCallbacks::SetConsoleOutput(false);
    Engine::Host host;
    auto* settings = Engine::Resources::CreateInstance<ServicesManagerSettings>();
    // The two lists run in parallel: entry i of one holds the key and entry i of the other the
    // type to make for it, so both must grow together.
    for (int i = 0; i < count; ++i) {
        // One class under a hundred keys: every entry is made, registered and started.
        settings->registeredServices.push_back("ServicesBench.SyncService" + std::to_string(i));
        settings->servicesAssemblyNames.emplace_back("ServicesBench.SyncService, Duel");
    }
    for (auto _ : state) {
        ServicesManager& manager = ServicesManager::CreateInStage(settings);
        benchmark::DoNotOptimize(manager.IsInitialized());
        state.PauseTiming();
        // Removes the manager so that the next iteration starts up a new one.
        Engine::DestroyImmediate(manager.sceneObject());
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
    // The inverted rate is a time per service: 10 iterations are 1,000 services, and if they take
    // 0.02 s the counter shows 20 microseconds.
    state.counters["per_service"] =
        benchmark::Counter(static_cast<double>(state.iterations() * count),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    Engine::LogCallbacks::SetConsoleOutput(true);
}
BENCHMARK(BM_StartUpOf100SynchronousServices)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
