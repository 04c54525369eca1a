#include "tests/support/TestHost.h"

#include <cstdlib>
#include <random>

#include "engine/assets/Resources.h"
#include "engine/log/Debug.h"
#include "engine/prefs/Prefs.h"
#include "foundation/dispatch/MainThreadExecutor.h"
#include "platform/core/MainThread.h"
#include "platform/core/Secrets.h"
#include "platform/device/Device.h"
#include "services/cache/DataCache.h"

namespace {
std::filesystem::path MakeTempDir() {
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    for (;;) {
        auto dir = base / ("duel-test-" + std::to_string(rd()));
        if (std::filesystem::create_directory(dir)) return dir;
    }
}
}  // namespace

Engine::Host::Options TestHost::DefaultOptions() {
    Engine::Host::Options o;
    o.randomSeed = 12345;
    o.frameTime = 1.0 / 60.0;
    return o;
}

TestHost::TestHost() : TestHost(DefaultOptions()) {}

TestHost::TestHost(Engine::Host::Options options) : Engine::Host(options), tempDir(MakeTempDir()) {
    Platform::MainThread::Clear();
    Engine::Prefs::SetPath(tempDir / "prefs.db");
    // Each test reads its own resources folder: <TempDir>/resources (Resources::Root()).
    std::filesystem::create_directory(tempDir / "resources");
    Engine::Resources::UnloadAll();
    Engine::Resources::SetRoot(tempDir / "resources");
    ResetProcessState();
}

// Each test host is a fresh run of the application. State that lives as long as a host starts
// clean by itself; what outlives hosts is dropped here: the dispatcher's queues (nothing queued
// by an earlier test runs here) and the data cache's statics.
void TestHost::ResetProcessState() {
    Pelnor::Tools::Runtime::MainThreadExecutor::ResetForTests();
    Pelnor::Services::DevTools::Cache::DataCache::ResetForTests();
}

TestHost::~TestHost() {
    Engine::Prefs::Close();
    Platform::Device::ResetForTests();
    Platform::Secrets::ClearOverrides();
    Engine::Resources::UnloadAll();
    Engine::Resources::SetRoot({});
    Platform::MainThread::Clear();
    Engine::LogCallbacks::ClearListeners();
    std::error_code ec;
    std::filesystem::remove_all(tempDir, ec);
}
