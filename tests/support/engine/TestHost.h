// A host on a manual clock for tests: seeded randomness, a 540x960 screen, a temporary folder
// for files a test writes (the preference store's file and the download cache's folder are there;
// the store closes with the host), and a clean main-thread queue and log listeners afterwards.
//
//   TestHost host;
//   auto& c = host.Spawn("counter").AddComponent<Counter>();
//   host.RunFrames(4);
#pragma once
#include <filesystem>
#include <string>

#include "engine/core/Host.h"
#include "tests/support/platform/TempFolder.h"

class TestHost : public Engine::Host {
public:
    TestHost();
    explicit TestHost(Engine::Host::Options options);
    ~TestHost();

    // A folder removed when the host goes.
    const std::filesystem::path& TempDir() const { return tempDir.Path(); }

    static Engine::Host::Options DefaultOptions();
    // Forgets the state that outlives hosts (the dispatcher's queues), as each test host does as
    // it starts.
    static void ResetProcessState();
    // Such state belongs to a layer above the engine: that layer's test support adds its reset
    // here, from a static initialiser.
    static void AddProcessReset(void (*reset)());

private:
    TempFolder tempDir;
};
