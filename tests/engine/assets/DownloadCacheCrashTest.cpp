// A child process (the program download_cache_child) asks the download cache for a bundle and is
// killed with SIGKILL on the way: once while the answer is half received, then as soon as a file
// shows in its cache folder, and at a range of moments while a large bundle is received, checked
// and written. The parent must find each version either absent or whole, and nothing but whole
// versions once the cache has opened the folder again.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <thread>

#include "engine/assets/DownloadCache.h"
#include "tests/support/engine/BundleArchive.h"
#include "tests/support/engine/TestHost.h"
#include "tests/support/platform/LocalServer.h"

using Engine::DownloadCache;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// The child program (DownloadCacheChild.cpp), asking for version 1 of `url` in `folder`; killed
// with SIGKILL and reaped when Kill is called or the guard goes.
class Child {
public:
    Child(const fs::path& folder, const std::string& url) {
        const std::string folderText = folder.string();
        const char* argv[] = {DOWNLOAD_CACHE_CHILD, folderText.c_str(), url.c_str(), nullptr};
        if (posix_spawn(&pid, DOWNLOAD_CACHE_CHILD, nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
            pid = -1;
    }
    ~Child() {
        if (pid > 0) Kill();
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    bool Started() const { return pid > 0; }

    void Kill() {
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended before the kill";
        pid = -1;
    }

private:
    pid_t pid = -1;
};

using BundleArchive::FilesBelow;

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WaitReady() {
    const auto end = Clock::now() + std::chrono::seconds(10);
    while (!DownloadCache::ready() && Clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(DownloadCache::ready());
}

}  // namespace

TEST(DownloadCacheCrash, AKillOnTheWayLeavesNoPartOfABundle) {
    TestHost host;
    std::mt19937 random(7);
    std::string padding(24 << 20, '\0');
    for (auto& c : padding) c = static_cast<char>(random());
    const std::string whole =
        BundleArchive::Make({{"big.bin", padding}, {"flag.json", "{}"}}, BundleArchive::Kind::Tar);

    // Killed with half of the answer received.
    std::atomic<bool> halfSent{false};
    RawServer cut([&](RawServer::Peer& peer) {
        peer.ReadRequest();
        peer.Send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(whole.size()) + "\r\n\r\n" +
                  whole.substr(0, whole.size() / 2));
        halfSent = true;
        peer.Hold(30000);
    });
    const fs::path halfFolder = host.TempDir() / "half";
    Child half(halfFolder, cut.Url("/bundles/big.tar"));
    ASSERT_TRUE(half.Started());
    const auto end = Clock::now() + std::chrono::seconds(20);
    while (!halfSent && Clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(halfSent) << "the child sent no request";
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    half.Kill();
    EXPECT_EQ(FilesBelow(halfFolder), std::vector<std::string>{});

    // Killed at moments from the request's arrival to well after the bundle was stored.
    LocalServer server;
    std::atomic<int64_t> arrivedNs{0};
    server.Answer("/bundles/big.tar", [&](const RecordedRequest&) {
        arrivedNs = Clock::now().time_since_epoch().count();
        return ScriptedAnswer::Ok(whole);
    });
    std::vector<fs::path> folders;
    int none = 0, partial = 0, stored = 0;
    // -1: as soon as a file shows in the folder, the moment a write has begun.
    for (int delayMs : {-1, -1, -1, 0, 10, 20, 30, 40, 60, 80, 120, 160, 3000}) {
        const std::string label = "round" + std::to_string(folders.size());
        SCOPED_TRACE(label + ": killed " +
                     (delayMs < 0 ? std::string("as a file appeared")
                                  : std::to_string(delayMs) + " ms after the request"));
        const fs::path folder = host.TempDir() / label;
        folders.push_back(folder);
        arrivedNs = 0;
        Child child(folder, server.Url("/bundles/big.tar"));
        ASSERT_TRUE(child.Started());
        const auto limit = Clock::now() + std::chrono::seconds(20);
        while (arrivedNs == 0 && Clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        ASSERT_NE(arrivedNs.load(), 0) << "the child sent no request";
        if (delayMs < 0) {
            while (FilesBelow(folder).empty() && Clock::now() < limit) std::this_thread::yield();
        } else {
            std::this_thread::sleep_until(Clock::time_point(Clock::duration(arrivedNs.load())) +
                                          std::chrono::milliseconds(delayMs));
        }
        child.Kill();

        bool sawPart = false, sawEntry = false;
        for (const auto& file : FilesBelow(folder)) {
            if (file.ends_with(".part")) {
                sawPart = true;
                continue;
            }
            ASSERT_EQ(file, "big/00000001.bundle");
            sawEntry = true;
            EXPECT_TRUE(Read(folder / file) == whole) << "a stored version is whole";
        }
        none += !sawPart && !sawEntry;
        partial += sawPart && !sawEntry;
        stored += sawEntry;
        if (delayMs == 3000) {
            EXPECT_TRUE(sawEntry) << "a child left alone stores the bundle";
        }
    }
    std::cout << "kills before anything was written: " << none << ", during the write: " << partial
              << ", after the bundle was stored: " << stored << "\n";

    // Opened again, each folder holds whole versions only.
    for (const auto& folder : folders) {
        SCOPED_TRACE(folder.string());
        DownloadCache::SetPath(folder);
        WaitReady();
        for (const auto& file : FilesBelow(folder)) EXPECT_EQ(file, "big/00000001.bundle");
    }
}
