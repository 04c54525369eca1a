// The versioned download cache against a local server: what is downloaded, what is served from
// the disk, what is refused and what is evicted.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "engine/assets/DownloadCache.h"
#include "platform/reflection/Reflect.h"
#include "tests/support/engine/BundleArchive.h"
#include "tests/support/engine/TestHost.h"
#include "tests/support/platform/LocalServer.h"

namespace CacheTest {
// Drives the download cache through whole requests and checks both what the caller gets and which
// files lie in the cache folder. Bundle makes an archive holding one Pennant, a local server hands
// it out, Finish runs frames until the request is done, and ColourOf reads the colour back. The
// colour tells which answer a bundle came from, and the server's request count tells whether the
// disk was used. The cache's folder and bound are static state, so each test sets up its TestHost
// before touching them.
struct Pennant : Engine::Asset {
    std::string colour;
};
}  // namespace CacheTest

REFLECT_TYPE(CacheTest::Pennant, "CacheTest.Pennant", Engine::Asset) {
    field("colour", &Self::colour);
}

namespace {

using Engine::DownloadCache;
namespace fs = std::filesystem;

// The padding sets the size: a plain tar is not compressed, so 30000 more bytes of padding make it
// about that much larger. The URLs below may end in .zip all the same, so the format has to be
// found from the bytes and not from the name.
std::string Bundle(const std::string& colour, size_t padding = 0) {
    return BundleArchive::Make(
        {{"pennant.json", R"({"$type": "CacheTest.Pennant", "colour": ")" + colour + "\"}"},
         {"padding.txt", std::string(padding, 'p')}},
        BundleArchive::Kind::Tar);
}

// Runs frames until the request is done (or 10 s have passed).
bool Finish(TestHost& host, const Engine::AssetBundleDownload& request) {
    // The time limit makes a stuck request fail the caller's assertion instead of hanging the run.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!request.isDone() && std::chrono::steady_clock::now() < end) {
        host.RunFrames(1);
        // Leaves time between frames for work outside this thread, such as the server's answer.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return request.isDone();
}

// Failures come back as text too, so a failed comparison prints the request's error in place of a
// colour.
std::string ColourOf(const Engine::AssetBundleDownload& request) {
    auto bundle = request.assetBundle();
    if (!bundle) return "no bundle: " + request.error();
    auto* pennant = bundle->LoadAsset<CacheTest::Pennant>("pennant");
    return pennant ? pennant->colour : "no pennant";
}

using BundleArchive::FilesBelow;

TEST(DownloadCache, DownloadsOnceAVersionThenServesItFromTheDisk) {
    TestHost host;
    LocalServer server;
    std::atomic<int> served{0};
    // Only the first answer is red. A bundle that is red later must therefore come from the disk,
    // and a blue one from a new download.
    server.Answer("/bundles/flags.zip", [&](const RecordedRequest&) {
        return ScriptedAnswer::Ok(Bundle(++served == 1 ? "red" : "blue"));
    });
    const std::string url = server.Url("/bundles/flags.zip?build=12");
    // The name drops the folders, the extension and the query, so a different build number in the
    // URL would still mean the same bundle.
    EXPECT_EQ(DownloadCache::BundleName(url), "flags");
    EXPECT_EQ(DownloadCache::path(), host.TempDir() / "cache");

    auto first = DownloadCache::GetAssetBundle(url, 7);
    ASSERT_TRUE(Finish(host, first));
    EXPECT_EQ(first.error(), "");
    EXPECT_FALSE(first.fromCache());
    EXPECT_EQ(ColourOf(first), "red");
    EXPECT_EQ(server.RequestCount(), 1u);
    // A version is written as eight hex digits of its 32 bits: 7 becomes 00000007, and -2 below
    // becomes fffffffe.
    EXPECT_EQ(FilesBelow(DownloadCache::path()), (std::vector<std::string>{"flags/00000007.bundle"}));
    EXPECT_TRUE(DownloadCache::IsVersionCached(url, 7));

    auto again = DownloadCache::GetAssetBundle(url, 7);
    ASSERT_TRUE(Finish(host, again));
    EXPECT_TRUE(again.fromCache());
    EXPECT_EQ(ColourOf(again), "red") << "the stored version, not the server's newer answer";
    EXPECT_EQ(server.RequestCount(), 1u) << "no request for a stored version";

    // A negative version (the digest's top bit set) is a version like any other.
    auto newer = DownloadCache::GetAssetBundle(url, -2);
    ASSERT_TRUE(Finish(host, newer));
    EXPECT_FALSE(newer.fromCache());
    EXPECT_EQ(ColourOf(newer), "blue");
    EXPECT_EQ(server.RequestCount(), 2u);
    // The order is not that of signed numbers, which would put -2 before 7.
    EXPECT_EQ(DownloadCache::GetCachedVersions("flags"), (std::vector<int32_t>{7, -2}));
    EXPECT_EQ(DownloadCache::spaceOccupied(),
              static_cast<int64_t>(fs::file_size(DownloadCache::path() / "flags/00000007.bundle") +
                                   fs::file_size(DownloadCache::path() / "flags/fffffffe.bundle")));

    // A stored version damaged on the disk is dropped and downloaded again.
    std::ofstream(DownloadCache::path() / "flags/00000007.bundle", std::ios::binary | std::ios::trunc)
        << "torn";
    // The file is still there under its right name, so its presence alone is not enough to serve
    // it: the contents have to be checked. The new download is the third request and so brings
    // blue.
    auto damaged = DownloadCache::GetAssetBundle(url, 7);
    ASSERT_TRUE(Finish(host, damaged));
    EXPECT_FALSE(damaged.fromCache());
    EXPECT_EQ(ColourOf(damaged), "blue");
    EXPECT_EQ(server.RequestCount(), 3u);

    EXPECT_TRUE(DownloadCache::ClearAllCachedVersions("flags"));
    EXPECT_EQ(FilesBelow(DownloadCache::path()), std::vector<std::string>{});
    EXPECT_FALSE(DownloadCache::IsVersionCached(url, 7));
    // With the files gone the same version costs a request again, the fourth, which shows that no
    // copy was kept in memory either.
    auto cleared = DownloadCache::GetAssetBundle(url, 7);
    ASSERT_TRUE(Finish(host, cleared));
    EXPECT_FALSE(cleared.fromCache());
    EXPECT_EQ(server.RequestCount(), 4u);
}

TEST(DownloadCache, AnAnswerThatIsNoWholeBundleIsRefusedAndLeavesNothing) {
    TestHost host;
    LocalServer server;
    // The padding makes the bundle large enough for half of it to end inside padding.txt, after
    // the whole of pennant.json. A cut bundle is refused even though its asset arrived.
    const std::string whole = Bundle("green", 20000);
    server.Answer("/page.zip", ScriptedAnswer::Ok("<html>maintenance</html>"));
    server.Answer("/missing.zip", ScriptedAnswer::Status(404));
    // Headers promising the whole bundle, then half of it and a closed connection.
    RawServer cut([&](RawServer::Peer& peer) {
        // The request is read before the answer goes out, and the connection ends when this
        // handler returns, short of the promised length.
        peer.ReadRequest();
        peer.Send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(whole.size()) + "\r\n\r\n" +
                  whole.substr(0, whole.size() / 2));
    });
    const struct {
        std::string url;
        std::string error;  // the start of the error
    } cases[] = {
        {server.Url("/page.zip"), server.Url("/page.zip") + " is not an asset bundle: "},
        {server.Url("/missing.zip"), "HTTP/1.1 404 Not Found"},
        {cut.Url("/cut.zip"), ""},
        {server.Url("/"), server.Url("/") + " names no asset bundle"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        auto request = DownloadCache::GetAssetBundle(c.url, 1);
        ASSERT_TRUE(Finish(host, request));
        EXPECT_EQ(request.assetBundle(), nullptr);
        EXPECT_FALSE(request.error().empty());
        // Searching backwards from position 0 can match only at the start, so this is a test for a
        // prefix.
        EXPECT_EQ(request.error().rfind(c.error, 0), 0u) << request.error();
        EXPECT_FALSE(DownloadCache::IsVersionCached(c.url, 1));
        // The folder is shared by all the cases, so a file left by one would also fail those after
        // it.
        EXPECT_EQ(FilesBelow(DownloadCache::path()), std::vector<std::string>{});
    }
}

TEST(DownloadCache, StoringPastTheBoundEvictsTheVersionsStoredLongestAgo) {
    TestHost host;
    LocalServer server;
    const std::string bundle = Bundle("white", 30000);
    server.Answer("/a.tar", ScriptedAnswer::Ok(bundle));
    server.Answer("/big.tar", ScriptedAnswer::Ok(Bundle("black", 200000)));
    const auto size = static_cast<int64_t>(bundle.size());
    // Room for two and a half bundles: two fit, and the third brings the total to 3 * size, so one
    // has to go and 2 * size remains.
    DownloadCache::SetMaximumAvailableStorageSpace(size * 5 / 2);

    // An hour back keeps the times set below in the past, at 59 to 57 minutes ago.
    const auto base = fs::file_time_type::clock::now() - std::chrono::hours(1);
    // The file times are set between requests, so when version 3 is stored, version 1 is already
    // marked as older than version 2. The file name is built from one digit, which holds for
    // versions 1 to 9.
    for (int32_t version = 1; version <= 3; ++version) {
        auto request = DownloadCache::GetAssetBundle(server.Url("/a.tar"), version);
        ASSERT_TRUE(Finish(host, request));
        ASSERT_EQ(request.error(), "");
        // Stored a minute apart, whatever the file system's clock grain.
        fs::last_write_time(
            DownloadCache::path() / "a" / (std::string("0000000") + char('0' + version) + ".bundle"),
            base + std::chrono::minutes(version));
    }
    EXPECT_EQ(DownloadCache::GetCachedVersions("a"), (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(DownloadCache::spaceOccupied(), 2 * size);

    // A bundle larger than the whole bound is handed out, and not kept: nothing is evicted for it.
    auto big = DownloadCache::GetAssetBundle(server.Url("/big.tar"), 1);
    // Its 200000 bytes of padding alone exceed the bound, so evicting versions 2 and 3 could not
    // make room for it.
    ASSERT_TRUE(Finish(host, big));
    EXPECT_EQ(ColourOf(big), "black");
    EXPECT_FALSE(DownloadCache::IsVersionCached(server.Url("/big.tar"), 1));
    EXPECT_EQ(DownloadCache::GetCachedVersions("a"), (std::vector<int32_t>{2, 3}));
}

TEST(DownloadCache, OpensOnAWorkerAndSweepsWhatAnInterruptedWriteLeft) {
    TestHost host;
    const fs::path root = host.TempDir() / "other-cache";
    fs::create_directories(root / "flags");
    // One whole version beside unfinished .part files: the opening must keep the first and remove
    // the others. They are laid down before SetPath, so that the opening finds them.
    std::ofstream(root / "flags" / "00000003.bundle", std::ios::binary) << Bundle("gold");
    std::ofstream(root / "flags" / "00000004.bundle.4242-0.part", std::ios::binary) << "half";
    std::ofstream(root / "%2Eleft" / "x.part").close();
    DownloadCache::SetPath(root);

    EXPECT_FALSE(DownloadCache::ready()) << "the first call starts the opening";
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // No frames are run here, so the opening must finish without the host's help.
    while (!DownloadCache::ready() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(DownloadCache::ready());
    EXPECT_EQ(FilesBelow(root), (std::vector<std::string>{"flags/00000003.bundle"}));

    // Names are escaped, so none reaches out of the cache folder.
    std::ofstream(host.TempDir() / "keep.txt") << "mine";
    // Unescaped, this name would mean the parent of the cache folder, the temporary folder with
    // keep.txt and the cache itself in it. The call returns true although nothing is stored under
    // the name.
    EXPECT_TRUE(DownloadCache::ClearAllCachedVersions(".."));
    EXPECT_TRUE(fs::exists(host.TempDir() / "keep.txt"));
    EXPECT_TRUE(fs::exists(root / "flags" / "00000003.bundle"));

    // A folder that cannot be made opens all the same, and each request names the reason.
    std::ofstream(host.TempDir() / "a-file") << "x";
    // The parent of this path is a regular file, so no folder can be created below it.
    DownloadCache::SetPath(host.TempDir() / "a-file" / "cache");
    while (!DownloadCache::ready() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(DownloadCache::ready());
    auto request = DownloadCache::GetAssetBundle("http://127.0.0.1:9/flags.zip", 1);
    ASSERT_TRUE(Finish(host, request));
    // The error is about the folder and not about a failed connection, so the caller learns the
    // real cause.
    EXPECT_EQ(request.error().rfind("The download cache cannot use the folder ", 0), 0u) << request.error();
}

}  // namespace
