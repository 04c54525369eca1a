// The child program of the download cache's kill test: asks the cache in FOLDER for version 1 of
// URL and runs frames until it is killed. A program of its own, so that the child starts clean
// instead of inheriting a forked copy of the test's threads and locks.
//
//   download_cache_child FOLDER URL
#include <unistd.h>

#include <cstdio>

#include "engine/assets/DownloadCache.h"
#include "engine/core/Host.h"
#include "engine/log/Debug.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: download_cache_child FOLDER URL\n");
        return 2;
    }
    Engine::LogCallbacks::SetConsoleOutput(false);
    Engine::Host host;
    Engine::DownloadCache::SetPath(argv[1]);
    auto request = Engine::DownloadCache::GetAssetBundle(argv[2], 1);
    for (;;) {
        host.RunFrames(1);
        usleep(500);
    }
}
