// Media access: image records in the static data, the refusal texts, JSON files from memory,
// static data and a bounded GET, the image download pool, the asset version numbers and the
// asset bundles through the engine's download cache.
#include <gtest/gtest.h>

#include "engine/assets/DownloadCache.h"
#include "engine/assets/Texture2D.h"
#include "engine/prefs/Prefs.h"
#include "foundation/singletons/KernixStaticData.h"
#include "platform/crypto/Base64.h"
#include "platform/reflection/Reflect.h"
#include "services/cache/DataCache.h"
#include "services/media/Media.h"
#include "services/media/MediaSettings.h"
#include "services/requests/PelnorError.h"
#include "tests/support/backend/FakeBackend.h"
#include "tests/support/engine/BundleArchive.h"
#include "tests/support/engine/TestHost.h"

namespace MediaBundleTest {
struct Banner : Engine::Asset {
    std::string motto;
};
}  // namespace MediaBundleTest

// The name given here is what "$type" must hold in a bundle's JSON, and "motto" is the key read
// into the field. BannerBundle writes both, so they have to change together.
REFLECT_TYPE(MediaBundleTest::Banner, "MediaBundleTest.Banner", Engine::Asset) {
    field("motto", &Self::motto);
}

using namespace Pelnor::Services::DevTools;
using Pelnor::Libs::JSON::JSONNode;
using Pelnor::Tools::KernixData::KernixStaticData;

namespace Pelnor::Services::DevTools {
// Reaches the toolbox's private roads, which no public operation calls.
struct MediaTestAccess {
    static auto Split(const std::string& url) { return Media::GetSplittedURL(url); }
    static auto DownloadInPool(const std::string& url, const std::string& etag) {
        return Media::DownloadInPool(url, etag);
    }
    static auto CacheImage(const std::string& url, const Media::SpritePtr& sprite, bool noAssetsCache) {
        return Media::CacheImage(url, sprite, noAssetsCache);
    }
    static int32_t AssetVersion(const std::string& id) { return Media::AssetVersion(id); }
    // Leaving out the bundle records the version id alone, with no loaded bundle held for the key.
    static void CacheAssetBundle(const std::string& key, const std::string& id,
                                 Media::AssetBundlePtr bundle = nullptr) {
        Media::CacheAssetBundle(key, id, std::move(bundle));
    }
    static auto DownloadAssetBundle(const std::string& url, const std::string& id) {
        return Media::DownloadAssetBundle(url, id);
    }
    static std::string Version(const std::string& key) { return Media::HeldVersion(key); }
};
}  // namespace Pelnor::Services::DevTools

namespace {

std::shared_ptr<Engine::Texture2D> Picture(int32_t width, int32_t height) {
    auto texture = std::make_shared<Engine::Texture2D>(width, height);
    // Every pixel is full red, so one pixel read back with a red value of 1 is enough to show that
    // the picture was decoded.
    std::vector<Platform::Color> colours(static_cast<size_t>(width * height), Platform::Color{1, 0, 0, 1});
    texture->SetPixels(colours);
    texture->Apply();
    return texture;
}

std::string PngText(int32_t width, int32_t height) {
    const auto png = Picture(width, height)->EncodeToPNG();
    // Built from the byte range because PNG data holds zero bytes, at which a C string would end.
    return std::string(png.begin(), png.end());
}

// A media record of a width x height picture.
std::string Record(int32_t width, int32_t height, const std::string& suffix = "v=2") {
    // The suffix is put in without escaping, so it must hold no quote or backslash. Base64 text
    // needs no escaping in JSON.
    return R"({"suffix":")" + suffix + R"(","image64":")" + Platform::Base64::Encode(PngText(width, height)) +
           "\"}";
}

template <class T>
bool Settle(TestHost& host, const Platform::Promise<T>& promise, int timeoutMs = 10000) {
    return RunFramesUntil(
        host, [&] { return !promise.IsPending(); }, timeoutMs);
}

template <class T>
T ValueOf(const Platform::Promise<T>& promise) {
    T value{};
    promise.Then([&](const T& v) { value = v; });
    return value;
}

// Maps to the static data key medias/cdn.example.com/img/ab.json: scheme, extension and query are
// dropped, and "v=2" is the default suffix of Record.
const std::string kImage = "https://cdn.example.com/img/ab.png?v=2";

}  // namespace

TEST(Media, GetSpriteRefusesWithItsTexts) {
    TestHost host;
    KernixStaticData::Instance()->Set("medias/cdn.example.com/img/ab.json", Record(4, 2));
    struct Case {
        std::optional<std::string> url;
        std::optional<std::string> etag;
        std::string message;
    } cases[] = {
        {std::nullopt, std::nullopt, "Missing url"},
        {"cdn.example.com/img/ab.png", std::nullopt, "Wrong url : cdn.example.com/img/ab.png"},
        {"https://cdn.example.com/img/other.png", std::nullopt,
         "Not allowed to download distant image: https://cdn.example.com/img/other.png"},
        // A stored image is still refused once an entity tag asks for a newer one.
        {kImage, "\"e1\"", "Not allowed to download distant image: " + kImage},
    };
    for (const auto& c : cases) {
        auto promise = Media::GetSprite(c.url, false, false, c.etag);
        // The refusals are there as soon as the call returns, with no frame run.
        ASSERT_TRUE(promise.IsRejected()) << c.message;
        EXPECT_EQ(MessageOf(RejectionOf(promise)), c.message);
    }
}

TEST(Media, StoredRecordGivesASpriteOfItsSizeWithACentredPivot) {
    TestHost host;
    KernixStaticData::Instance()->Set("medias/cdn.example.com/img/ab.json", Record(4, 2));
    auto promise = Media::GetSprite(kImage);
    // A stored picture also resolves within the call, so no Settle is needed.
    ASSERT_TRUE(promise.IsResolved());
    auto sprite = ValueOf(promise);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->rect(), (Platform::Rect{0, 0, 4, 2}));
    EXPECT_EQ(sprite->pivot().x, 0.5f);
    EXPECT_EQ(sprite->pivot().y, 0.5f);
    // The last column and the top row of the 4 x 2 picture, so the whole area was filled.
    EXPECT_EQ(sprite->texture()->GetPixel(3, 1).r, 1.0f);

    // A record whose picture is not a PNG is refused with a clear text, not served empty.
    KernixStaticData::Instance()->Set("medias/cdn.example.com/img/bad.json", R"({"image64":"AAAA"})");
    auto broken = Media::GetSprite("https://cdn.example.com/img/bad.png");
    ASSERT_TRUE(broken.IsRejected());
    EXPECT_EQ(MessageOf(RejectionOf(broken)),
              "The stored image of https://cdn.example.com/img/bad.png cannot be decoded.");
}

TEST(Media, ImageStoreAddressIsSwappedBeforeTheLookUp) {
    TestHost host;
    auto& settings = *MediaSettings::Instance();
    settings.imageStoreAlias = "https://images.example.com";
    settings.imageStoreBucket = "https://storage.example.com/bucket";
    // The two records differ in size so that the width shows which address was looked up: 2 for
    // the alias, 3 for the bucket.
    KernixStaticData::Instance()->Set("medias/images.example.com/a.json", Record(2, 2));
    KernixStaticData::Instance()->Set("medias/storage.example.com/bucket/a.json", Record(3, 3));
    auto toAlias = Media::GetSprite("https://storage.example.com/bucket/a.png");
    ASSERT_TRUE(toAlias.IsResolved());
    EXPECT_EQ(ValueOf(toAlias)->rect().width, 2);
    // The third argument turns the swap round. By default a bucket address becomes the alias; with
    // true an alias address becomes the bucket.
    auto toBucket = Media::GetSprite("https://images.example.com/a.png", false, true);
    ASSERT_TRUE(toBucket.IsResolved());
    EXPECT_EQ(ValueOf(toBucket)->rect().width, 3);
    // The refusal names the rewritten address.
    EXPECT_EQ(MessageOf(RejectionOf(Media::GetSprite("https://storage.example.com/bucket/b.png"))),
              "Not allowed to download distant image: https://images.example.com/b.png");
}

TEST(Media, SplitsUrlsIntoIdAndQuery) {
    struct Case {
        std::string url;
        std::string id;
        std::string query;
    } cases[] = {
        {"https://cdn.example.com/img/ab.png?v=2", "cdn.example.com/img/ab", "v=2"},
        // No extension in the path: the cut falls inside the host name.
        {"https://graph.example.com/123/picture?type=large", "graph.example", "type=large"},
        {"http://a.example.com/x.json", "a.example.com/x", ""},
        {"https://a.example.com/x.png?q=1?r=2", "a.example.com/x", "q=1"},
        {"https://a.example.com/x.png://b.example.com/y", "a.example.com/x", ""},
    };
    for (const auto& c : cases) {
        // The id is what follows the scheme, up to the last dot before the query. For
        // graph.example.com/123/picture that dot stands before "com", which leaves
        // "graph.example". The query runs from the first question mark to the second, so
        // "?q=1?r=2" gives "q=1". A second "://" ends the part that is read.
        auto split = MediaTestAccess::Split(c.url);
        ASSERT_TRUE(split.has_value()) << c.url;
        EXPECT_EQ(split->first, c.id) << c.url;
        EXPECT_EQ(split->second, c.query) << c.url;
    }
    EXPECT_FALSE(MediaTestAccess::Split("no-scheme/x.png").has_value());
    auto infos = Media::GetAssetBundleInfos("https://cdn.example.com/bundles/fighters.bundle");
    ASSERT_TRUE(infos.has_value());
    // The image id "cdn.example.com/bundles/fighters" is cut again at its last slash, into a
    // folder and a bundle name.
    EXPECT_EQ(infos->first, "cdn.example.com/bundles");
    EXPECT_EQ(infos->second, "fighters");
}

TEST(Media, CachedImageWritesItsSpriteAsPngAndReadsItBack) {
    TestHost host;
    auto texture = Picture(5, 3);
    auto sprite = Engine::Sprite::Create(texture, {0, 0, 5, 3}, {0, 0});
    CachedImage made("v=1", sprite);
    auto json = made.ToJSON();
    EXPECT_EQ(JSONNode::ToText(json["suffix"]), "v=1");
    const auto png = Platform::Base64::Decode(JSONNode::ToText(json["image64"]));
    // The record holds the same bytes that the texture encodes to, so writing it loses nothing of
    // the picture.
    EXPECT_EQ(png, texture->EncodeToPNG());

    // Goes through text and back, as a record in the static data does.
    CachedImage read(JSONNode::Parse(json->ToString()).AsObject());
    auto back = read.GetSprite();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->rect(), (Platform::Rect{0, 0, 5, 3}));
    // The sprite was made with its pivot at 0,0. The record does not keep a pivot, so the sprite
    // read back has the centred one.
    EXPECT_EQ(back->pivot().x, 0.5f);
    EXPECT_EQ(back->pivot().y, 0.5f);
    EXPECT_EQ(read.GetSprite(), back);  // made once

    // Empty members are left out.
    EXPECT_EQ(CachedImage().ToJSON()->ToString(), "{}");

    CachedImage unnamed(JSONNode::Parse(R"({"image64":"x"})").AsObject());
    // A missing suffix counts as an empty one. Otherwise the comparison is exact, letter case
    // included.
    EXPECT_TRUE(unnamed.SuffixEquals(""));
    EXPECT_FALSE(unnamed.SuffixEquals("v=1"));
    EXPECT_TRUE(read.SuffixEquals("v=1"));
    EXPECT_FALSE(read.SuffixEquals(""));
    EXPECT_FALSE(read.SuffixEquals("V=1"));
}

TEST(Media, CacheImageAndRemoveImageChangeTheStaticData) {
    TestHost host;
    auto sprite = Engine::Sprite::Create(Picture(2, 2), {0, 0, 2, 2}, {0, 0});
    const std::string url = "https://cdn.example.com/img/c.png?v=9";
    // With the flag set, the sprite is handed back and nothing is written.
    EXPECT_EQ(MediaTestAccess::CacheImage(url, sprite, true), sprite);
    EXPECT_FALSE(KernixStaticData::Instance()->hasKey("medias/cdn.example.com/img/c.json"));
    MediaTestAccess::CacheImage(url, sprite, false);
    // Takes the id without scheme, extension or query, whereas RemoveImage below takes the full
    // address and derives the id itself.
    auto record = Media::LoadLocalSprite("cdn.example.com/img/c");
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->SuffixEquals("v=9"));
    EXPECT_TRUE(Media::GetSprite(url).IsResolved());
    Media::RemoveImage(url);
    EXPECT_EQ(Media::LoadLocalSprite("cdn.example.com/img/c"), nullptr);
    EXPECT_EQ(Media::LoadLocalSprite(std::nullopt), nullptr);
    // A null sprite gives null back, so a caller can pass on a download that brought no picture.
    EXPECT_EQ(MediaTestAccess::CacheImage(url, nullptr, false), nullptr);
}

TEST(Media, JsonFileFromStaticDataIsThenServedFromMemory) {
    TestHost host;
    const std::string url = "https://cdn.example.com/levels/one.json";
    KernixStaticData::Instance()->Set("medias/cdn.example.com/levels/one.json", R"({"rounds":3})");
    auto first = Media::GetJSONFile(url);
    ASSERT_TRUE(first.IsResolved());
    EXPECT_EQ(ValueOf(first)->ToString(), R"({"rounds":3})");
    // With the stored text gone, the second call can be answered just from memory.
    KernixStaticData::Instance()->Remove("medias/cdn.example.com/levels/one.json");
    auto second = Media::GetJSONFile(url);
    ASSERT_TRUE(second.IsResolved());
    // Compares pointers, not text: both calls hand out the same parsed object, so a change made by
    // one caller would be seen by the other.
    EXPECT_EQ(ValueOf(second), ValueOf(first));
}

TEST(Media, DownloadedJsonFileIsKeptInTheStaticData) {
    TestHost host;
    LocalServer server;
    server.Answer("/files/two.json",
                  ScriptedAnswer::Ok(R"({"rounds":5})").WithContentType("application/json"));
    const std::string url = server.Url("/files/two.json");
    auto first = Media::GetJSONFile(url);
    ASSERT_TRUE(Settle(host, first));
    ASSERT_TRUE(first.IsResolved()) << MessageOf(RejectionOf(first));
    EXPECT_EQ(ValueOf(first)->ToString(), R"({"rounds":5})");
    // The host part of the key includes the port, so servers on one address do not share files.
    EXPECT_EQ(KernixStaticData::Instance()->Get(
                  "medias/127.0.0.1:" + std::to_string(server.Port()) + "/files/two.json", ""),
              R"({"rounds":5})");
    auto second = Media::GetJSONFile(url);
    ASSERT_TRUE(second.IsResolved());
    EXPECT_EQ(ValueOf(second)->ToString(), R"({"rounds":5})");
    // The second call was resolved without running a frame, and the server saw just the first one.
    EXPECT_EQ(server.RequestCount(), 1u);
}

TEST(Media, JsonFileFailuresRejectWithTheirTexts) {
    TestHost host;
    // The three times are ordered on purpose: the media time-out is 1 second, Settle waits up to 4
    // and the slow server answers after 5. The promise can then be rejected in time by the
    // time-out alone. Raising this value past 4 would break the test.
    MediaSettings::Instance()->requestTimeoutSeconds = 1;
    LocalServer server;
    // Valid JSON, but an array. The caller is promised an object, so it fails with the same text
    // as a page of HTML.
    server.Answer("/list.json", ScriptedAnswer::Ok("[1,2]"));
    server.Answer("/page.json", ScriptedAnswer::Ok("<html></html>"));
    server.Answer("/slow.json", ScriptedAnswer::Ok("{}").WithDelay(5000));
    struct Case {
        std::string path;
        std::string message;
    } cases[] = {
        {"/list.json", "Fail decode text to JSONObject format."},
        {"/page.json", "Fail decode text to JSONObject format."},
        {"/missing.json", "HTTP/1.1 404 Not Found"},
        // Bounded like every transfer: a silent server fails within the media time-out.
        {"/slow.json", "Request timeout"},
    };
    for (const auto& c : cases) {
        auto promise = Media::GetJSONFile(server.Url(c.path));
        ASSERT_TRUE(Settle(host, promise, 4000)) << c.path;
        ASSERT_TRUE(promise.IsRejected()) << c.path;
        EXPECT_EQ(MessageOf(RejectionOf(promise)), c.message) << c.path;
    }
    // Refused before a transfer starts, so no frames are needed.
    EXPECT_EQ(MessageOf(RejectionOf(Media::GetJSONFile("no-scheme.json"))), "Wrong url : no-scheme.json");
}

TEST(Media, ImageDownloadsRunOneAtATimeWithTheEntityTag) {
    TestHost host;
    LocalServer server;
    // The delay makes the first answer slow. If downloads ran side by side, /b.png could reach the
    // server and finish while /a.png was still waiting.
    server.Answer("/a.png", ScriptedAnswer::Ok(PngText(3, 2)).WithHeader("ETag", "\"tag-a\"").WithDelay(200));
    server.Answer("/b.png", ScriptedAnswer::Status(304));
    server.Answer("/c.png", ScriptedAnswer::Ok("not a picture"));
    auto a = MediaTestAccess::DownloadInPool(server.Url("/a.png"), "");
    auto b = MediaTestAccess::DownloadInPool(server.Url("/b.png"), "\"old\"");
    auto missing = MediaTestAccess::DownloadInPool(server.Url("/missing.png"), "");
    auto c = MediaTestAccess::DownloadInPool(server.Url("/c.png"), "");
    // Waiting for the last one is enough, since the pool works in order. The loop below confirms
    // that the earlier three have ended.
    ASSERT_TRUE(Settle(host, c));
    for (const auto* p : {&a, &b, &missing}) EXPECT_FALSE(p->IsPending());

    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 4u);
    // In request order, each after the one before it ended.
    EXPECT_EQ(requests[0].path, "/a.png");
    EXPECT_EQ(requests[1].path, "/b.png");
    EXPECT_EQ(requests[2].path, "/missing.png");
    EXPECT_EQ(requests[3].path, "/c.png");
    // An empty tag sends no If-None-Match header, while a given one is sent as it is, with its
    // quotes.
    EXPECT_FALSE(requests[0].Header("If-None-Match").has_value());
    EXPECT_EQ(requests[1].Header("If-None-Match"), "\"old\"");

    auto sprite = ValueOf(a);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->rect(), (Platform::Rect{0, 0, 3, 2}));
    // A downloaded sprite has its pivot at 0, unlike the 0.5 of one read from a stored record.
    EXPECT_EQ(sprite->pivot().x, 0.0f);
    // The entity tag, without its quotes, is kept as the texture's name.
    EXPECT_EQ(sprite->texture()->name(), "tag-a");
    ASSERT_TRUE(b.IsResolved());
    // A 304 is not a failure: the promise resolves with null, meaning that there is no new
    // picture.
    EXPECT_EQ(ValueOf(b), nullptr);
    ASSERT_TRUE(missing.IsRejected());
    try {
        // The stored exception is thrown again to reach its type and code. The code is -1, and the
        // 404 can be found in the text alone.
        std::rethrow_exception(RejectionOf(missing));
    } catch (const Request::PelnorError& e) {
        EXPECT_EQ(static_cast<int>(e.Code()), -1);
        EXPECT_EQ(std::string(e.what()).find("404") != std::string::npos, true) << e.what();
    }
    // The transfer worked, but its body is not a picture. The message names the response code,
    // 200, to tell this from an HTTP failure.
    EXPECT_EQ(MessageOf(RejectionOf(c)), "No image found at " + server.Url("/c.png") + ", responseCode: 200");
}

TEST(Media, AssetVersionsComeFromTheDigestAndPersist) {
    {
        TestHost host;
        // MD5 of the bytes, first four read little-endian as a signed number.
        EXPECT_EQ(MediaTestAccess::AssetVersion("abc"), -1739587184);
        // Here the fourth byte is 0x59, so the top bit is clear and the version stays positive.
        EXPECT_EQ(MediaTestAccess::AssetVersion("fighters-v3"), 1499070135);
        MediaTestAccess::CacheAssetBundle("fighters", "fighters-v3");
        // Looks for a fragment, so the check does not depend on what else the saved text holds.
        EXPECT_EQ(Engine::Prefs::GetString("ASSET_VERSIONS_CACHE_KEY", "")
                          .find(R"("data":[{"fighters":"fighters-v3"}])") != std::string::npos,
                  true);
        // Closing the preferences and dropping the cache held in memory makes the next read come
        // from what was saved.
        Engine::Prefs::Close();
        Pelnor::Services::DevTools::Cache::DataCache::ResetForTests();
        EXPECT_EQ(MediaTestAccess::Version("fighters"), "fighters-v3");
    }
}

namespace {

std::string BannerBundle(const std::string& motto) {
    // The motto goes into the JSON unescaped, so it must hold no quote or backslash. The entry is
    // stored as banner.json and later loaded as "banner".
    return BundleArchive::Make(
        {{"banner.json", R"({"$type": "MediaBundleTest.Banner", "motto": ")" + motto + "\"}"}});
}

}  // namespace

TEST(Media, AssetBundlesComeThroughTheDownloadCacheAtTheVersionOfTheirId) {
    TestHost host;
    LocalServer server;
    server.Answer("/bundles/fighters.zip", ScriptedAnswer::Ok(BannerBundle("onward")));
    const std::string url = server.Url("/bundles/fighters.zip");

    // The version of "abc": MD5 90 01 50 98 ..., read little-endian and signed.
    auto first = MediaTestAccess::DownloadAssetBundle(url, "abc");
    ASSERT_TRUE(Settle(host, first));
    ASSERT_TRUE(first.IsResolved()) << MessageOf(RejectionOf(first));
    auto* banner = ValueOf(first)->LoadAsset<MediaBundleTest::Banner>("banner");
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->motto, "onward");
    // The folder is the bundle name taken from the address, and the file name is the version in
    // hexadecimal: -1739587184 is 98500190.
    EXPECT_EQ(BundleArchive::FilesBelow(Engine::DownloadCache::path()),
              (std::vector<std::string>{"fighters/98500190.bundle"}));
    EXPECT_EQ(Engine::DownloadCache::GetCachedVersions("fighters"), (std::vector<int32_t>{-1739587184}));

    auto again = MediaTestAccess::DownloadAssetBundle(url, "abc");
    ASSERT_TRUE(Settle(host, again));
    EXPECT_TRUE(again.IsResolved());
    // Same address, other id: the id decides the version, so a changed id is what brings a new
    // download.
    auto other = MediaTestAccess::DownloadAssetBundle(url, "fighters-v3");
    ASSERT_TRUE(Settle(host, other));
    EXPECT_TRUE(other.IsResolved());
    EXPECT_EQ(server.RequestCount(), 2u) << "the same id is served from the disk, a new one downloaded";
    // The older version is kept beside the new one; downloading does not clear it.
    EXPECT_EQ(Engine::DownloadCache::GetCachedVersions("fighters"),
              (std::vector<int32_t>{-1739587184, 1499070135}));
}

TEST(Media, AFailedBundleDownloadRejectsWithTheCacheErrorText) {
    TestHost host;
    LocalServer server;
    // The server answers 200 here, so the failure comes from reading the body as an archive. The
    // path gone.zip has no answer set and gets a 404, which covers the other way to fail.
    server.Answer("/bundles/page.zip", ScriptedAnswer::Ok("<html>down for maintenance</html>"));
    const struct {
        std::string url;
        std::string message;
    } cases[] = {
        {server.Url("/bundles/gone.zip"), "HTTP/1.1 404 Not Found"},
        {server.Url("/bundles/page.zip"),
         server.Url("/bundles/page.zip") + " is not an asset bundle: Unrecognized archive format"},
    };
    for (const auto& c : cases) {
        auto promise = MediaTestAccess::DownloadAssetBundle(c.url, "v1");
        ASSERT_TRUE(Settle(host, promise));
        ASSERT_TRUE(promise.IsRejected());
        EXPECT_EQ(MessageOf(RejectionOf(promise)), c.message);
    }
    // Neither failure leaves a file behind, so a later attempt does not find a broken entry under
    // the same version.
    EXPECT_EQ(BundleArchive::FilesBelow(Engine::DownloadCache::path()), std::vector<std::string>{});
}

TEST(Media, RemovingABundleVersionNameUnloadsItAndClearsItsCachedVersions) {
    TestHost host;
    LocalServer server;
    server.Answer("/bundles/fighters.zip", ScriptedAnswer::Ok(BannerBundle("onward")));
    server.Answer("/bundles/arenas.zip", ScriptedAnswer::Ok(BannerBundle("stand")));
    auto fighters = MediaTestAccess::DownloadAssetBundle(server.Url("/bundles/fighters.zip"), "f1");
    auto arenas = MediaTestAccess::DownloadAssetBundle(server.Url("/bundles/arenas.zip"), "a1");
    ASSERT_TRUE(Settle(host, fighters));
    ASSERT_TRUE(Settle(host, arenas));
    ASSERT_TRUE(fighters.IsResolved() && arenas.IsResolved());
    // Hands the loaded bundle to the version map, which is what lets the removal below unload it.
    // The download of "arenas" is deliberately not handed over.
    MediaTestAccess::CacheAssetBundle("fighters", "f1", ValueOf(fighters));
    // The reference turns false once its asset is destroyed, so the test can ask about the banner
    // after the unload without touching freed memory.
    Engine::Ref<MediaBundleTest::Banner> banner =
        ValueOf(fighters)->LoadAsset<MediaBundleTest::Banner>("banner");
    ASSERT_TRUE(banner);

    // Goes by the bundle name, not by its address or version id.
    Media::RemoveAssetBundleVersionName("fighters");
    EXPECT_FALSE(banner) << "what was loaded from the held bundle is gone";
    EXPECT_EQ(Engine::DownloadCache::GetCachedVersions("fighters"), std::vector<int32_t>{});
    EXPECT_EQ(MediaTestAccess::Version("fighters"), "f1") << "the version map is left as it is";

    // A key with no bundle held still loses its cached versions.
    Media::RemoveAssetBundleVersionName("arenas");
    // Both names have now been removed, so no cached file of either bundle is left on the disk.
    EXPECT_EQ(BundleArchive::FilesBelow(Engine::DownloadCache::path()), std::vector<std::string>{});
}
