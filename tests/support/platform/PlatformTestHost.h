// The platform's share of a test host, for the platform's own tests (which know no engine): the
// calling thread is the main one, each frame runs what other threads queued for it, and a
// temporary folder holds the files a test writes. At the end the test doors of the platform (the
// device recorder, secret overrides, the main-thread queue) are left clean for the next test.
//
//   PlatformTestHost host;
//   auto task = LoadOnWorker();
//   while (!task.IsDone()) host.RunFrames(1);
#pragma once
#include <cstdint>
#include <filesystem>

#include "tests/support/platform/TempFolder.h"

class PlatformTestHost {
public:
    PlatformTestHost();
    ~PlatformTestHost();
    PlatformTestHost(const PlatformTestHost&) = delete;
    PlatformTestHost& operator=(const PlatformTestHost&) = delete;

    // Each frame drains the main-thread queue once; a failing item is printed, the rest still run.
    void RunFrames(int32_t count);
    const std::filesystem::path& TempDir() const { return temp.Path(); }

    // What the platform keeps for tests between hosts, forgotten: the device recorder and its
    // scripted answers, the secret overrides and the main-thread queue.
    static void ResetPlatformDoors();

private:
    TempFolder temp;
};
