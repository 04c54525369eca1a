#include "tests/support/engine/TestHost.h"

#include <vector>

#include "engine/assets/DownloadCache.h"
#include "engine/assets/Resources.h"
#include "engine/log/Debug.h"
#include "engine/prefs/Prefs.h"
#include "platform/core/MainThread.h"
#include "tests/support/platform/PlatformTestHost.h"

namespace {
std::vector<void (*)()>& ProcessResets() {
    static std::vector<void (*)()> resets;
    return resets;
}
}  // namespace

Engine::Host::Options TestHost::DefaultOptions() {
    Engine::Host::Options o;
    o.randomSeed = 12345;
    o.frameTime = 1.0 / 60.0;
    return o;
}

TestHost::TestHost() : TestHost(DefaultOptions()) {}

TestHost::TestHost(Engine::Host::Options options) : Engine::Host(options) {
    Platform::MainThread::Clear();
    Engine::Prefs::SetPath(TempDir() / "prefs.db");
    // Each test reads its own resources folder: <TempDir>/resources (Resources::Root()).
    std::filesystem::create_directory(TempDir() / "resources");
    Engine::Resources::UnloadAll();
    Engine::Resources::SetRoot(TempDir() / "resources");
    Engine::DownloadCache::SetPath(TempDir() / "cache");
    Engine::DownloadCache::SetMaximumAvailableStorageSpace(
        Engine::DownloadCache::DefaultMaximumAvailableStorageSpace);
    ResetProcessState();
}

// Each test host is a fresh run of the application. State that lives as long as a host starts
// clean by itself; what outlives hosts is dropped here, so nothing queued by an earlier test
// runs in this one.
void TestHost::ResetProcessState() {
    for (auto reset : ProcessResets()) reset();
}

void TestHost::AddProcessReset(void (*reset)()) {
    ProcessResets().push_back(reset);
}

TestHost::~TestHost() {
    Engine::Prefs::Close();
    Engine::Resources::UnloadAll();
    Engine::Resources::SetRoot({});
    Engine::DownloadCache::SetPath({});
    Engine::LogCallbacks::ClearListeners();
    PlatformTestHost::ResetPlatformDoors();
}
