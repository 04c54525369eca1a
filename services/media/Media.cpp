/*
 * Finds images, JSON files and asset bundles by URL. GetSplittedURL turns a URL into an id, which
 * gives the path of a record in the static data; GetSprite stops there, while GetJSONFile goes on
 * to a download. Downloads run as routines on the main thread executor: the caller gets a promise
 * at once, and the routine settles it when the request is done. Memory maps, the image queue and
 * the bundle versions live in one State per host. The version map has to be loaded by Init before
 * it is read or written back.
 */
#include "services/media/Media.h"

#include <cstring>
#include <deque>
#include <exception>

#include "engine/assets/DownloadCache.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/HostLocal.h"
#include "foundation/dispatch/MainThreadExecutor.h"
#include "foundation/singletons/KernixStaticData.h"
#include "platform/core/Dictionary.h"
#include "platform/core/Exceptions.h"
#include "platform/crypto/Md5.h"
#include "platform/net/WebRequest.h"
#include "services/cache/DataCache.h"
#include "services/media/MediaSettings.h"
#include "services/requests/PelnorError.h"

namespace Pelnor::Services::DevTools {

using Cache::DataCache;
using Libs::JSON::JSONNode;
using Libs::JSON::JSONNodePtr;
using Libs::JSON::JSONObject;
using Request::ERROR_STATUS;
using Request::PelnorError;
using Request::RequestSettler;
using Tools::KernixData::KernixStaticData;
using Tools::Runtime::MainThreadExecutor;

// The data shared by the static methods, one set per host, so hosts do not see each other's files,
// bundles or queue.
struct Media::State : Engine::Object {
    // Pending image and bundle downloads by id: made empty, and never filled.
    Platform::Dictionary<std::string, Platform::Promise<SpritePtr>> SPRITE_PROMISES;
    Platform::Dictionary<std::string, Platform::Promise<AssetBundlePtr>> ASSET_BUNDLE_PROMISES;
    Platform::Dictionary<std::string, std::shared_ptr<Engine::AssetBundle>> ASSET_BUNDLES;
    // Asset key to asset id. Init loads it from the data cache and CacheAssetBundle writes it back
    // whole.
    Platform::Dictionary<std::string, std::string> ASSET_BUNDLE_VERSIONS;
    // Keyed by the whole URL, query included, unlike the static data path, which drops the query.
    Platform::Dictionary<std::string, JSONObjectPtr> JSON_FILES;
    bool _initialized = false;
    // Starters of image downloads. The front one is running and stays until it ends; those behind
    // it wait.
    std::deque<std::function<Platform::Promise<SpritePtr>()>> DOWNLOAD_POOL;
};

Media::State& Media::Statics() {
    return Engine::HostLocal<State>::Get();
}

namespace {

Platform::Exception Failure(const std::string& message) {
    return Platform::Exception(message);
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    // An empty `from` would be found at each position and the loop would never end.
    if (from.empty()) return;
    // The search goes on after the inserted text, so a `to` that contains `from` is not replaced
    // again: "a" to "aa" turns "ba" into "baa" and stops.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// The transfer's error text, never empty for a failed request.
std::string ErrorText(const Platform::WebRequest& request) {
    std::string text = request.error();
    return text.empty() ? "Web request failed: " + Platform::ToString(request.result()) : text;
}

void Bound(Platform::WebRequest& request) {
    request.SetTimeout(MediaSettings::Instance()->requestTimeoutSeconds);
}

}  // namespace

// ---- Keys --------------------------------------------------------------------------------------

std::optional<std::pair<std::string, std::string>> Media::GetSplittedURL(
    const std::optional<std::string>& url) {
    // Traced with "h/img/ab.png?v=1.2" after the "://": the question mark splits it into
    // "h/img/ab.png" and "v=1.2", and the cut at the last dot of the path gives the pair
    // ("h/img/ab", "v=1.2").
    if (!url) return std::nullopt;
    const size_t scheme = url->find("://");
    if (scheme == std::string::npos) return std::nullopt;
    std::string rest = url->substr(scheme + 3);
    if (const size_t second = rest.find("://"); second != std::string::npos) rest.resize(second);
    const size_t mark = rest.find('?');
    std::string path = rest.substr(0, mark);
    std::string query;
    if (mark != std::string::npos) {
        query = rest.substr(mark + 1);
        if (const size_t next = query.find('?'); next != std::string::npos) query.resize(next);
    }
    if (const size_t dot = path.rfind('.'); dot != std::string::npos) path.resize(dot);
    return std::make_pair(path, query);
}

// The id may hold slashes, which stay in the path. URLs that differ only in extension or query
// share one record.
std::string Media::GetSpritePath(const std::string& spriteId) {
    return PATH_TO_CACHED_MEDIAS + "/" + spriteId + ".json";
}

std::optional<std::pair<std::string, std::string>> Media::GetAssetBundleInfos(
    const std::optional<std::string>& url) {
    auto split = GetSplittedURL(url);
    if (!split) return std::nullopt;
    const std::string& id = split->first;
    const size_t slash = id.rfind('/');
    if (slash == std::string::npos) return std::make_pair(std::string(), id);
    return std::make_pair(id.substr(0, slash), id.substr(slash + 1));
}

// ---- Images ------------------------------------------------------------------------------------

Platform::Promise<Media::SpritePtr> Media::GetSprite(const std::optional<std::string>& url, bool,
                                                     bool isEditorUsing,
                                                     const std::optional<std::string>& etag) {
    if (!url) return Platform::Promise<SpritePtr>::Rejected(Failure("Missing url"));
    std::string address = *url;
    const MediaSettings& settings = *MediaSettings::Instance();
    // Alias and bucket are brought to one form before the id is taken, so both spellings of a URL
    // reach the same record.
    if (isEditorUsing)
        ReplaceAll(address, settings.imageStoreAlias, settings.imageStoreBucket);
    else
        ReplaceAll(address, settings.imageStoreBucket, settings.imageStoreAlias);
    auto split = GetSplittedURL(address);
    if (!split) return Platform::Promise<SpritePtr>::Rejected(Failure("Wrong url : " + address));
    // With an entity tag the stored record is not even looked up, and the call ends in the refusal
    // below.
    if (!etag || etag->empty()) {
        if (auto record = LoadLocalSprite(split->first)) {
            SpritePtr sprite = record->GetSprite();
            if (!sprite)
                return Platform::Promise<SpritePtr>::Rejected(
                    Failure("The stored image of " + address + " cannot be decoded."));
            return Platform::Promise<SpritePtr>::Resolved(sprite);
        }
    }
    return Platform::Promise<SpritePtr>::Rejected(
        Failure("Not allowed to download distant image: " + address));
}

Platform::Promise<Media::SpritePtr> Media::DownloadProfilePicture(const std::optional<std::string>& url) {
    return GetSprite(url, false, false, std::nullopt);
}

Platform::Promise<Media::SpritePtr> Media::DownloadProfilePictureFacebook(const std::string& facebookId) {
    return GetSprite(MediaSettings::Instance()->pictureEndpoint + "/" + facebookId + "/picture?type=large",
                     false, false, std::nullopt);
}

std::shared_ptr<CachedImage> Media::LoadLocalSprite(const std::optional<std::string>& spriteId) {
    if (!spriteId) return nullptr;
    JSONNodePtr node = KernixStaticData::Instance()->GetJSON(GetSpritePath(*spriteId), nullptr);
    if (JSONNode::IsNullLike(node.get()) || !node->IsObject()) return nullptr;
    return std::make_shared<CachedImage>(node.AsObject());
}

void Media::RemoveImage(const std::optional<std::string>& url) {
    if (!url) return;
    if (auto split = GetSplittedURL(url)) KernixStaticData::Instance()->Remove(GetSpritePath(split->first));
}

Media::SpritePtr Media::CacheImage(const std::string& url, const SpritePtr& sprite, bool noAssetsCache) {
    if (!sprite) return nullptr;
    auto split = GetSplittedURL(url);
    if (!split) return sprite;
    // The query becomes the suffix ("v=2" for "ab.png?v=2"). The PNG encoding happens in ToJSON,
    // so with noAssetsCache it is not paid for.
    CachedImage image(split->second, sprite);
    if (!noAssetsCache)
        KernixStaticData::Instance()->Set(GetSpritePath(split->first), image.ToJSON()->ToString());
    return sprite;
}

Platform::Promise<Media::SpritePtr> Media::DownloadInPool(const std::string& url, const std::string& etag) {
    Platform::Promise<SpritePtr> promise;
    auto& pool = Statics().DOWNLOAD_POOL;
    // Queued as a starter, not as a running request: the routine begins only when ContinuePool
    // calls it. The captured `promise` is a copy that settles together with the one returned to
    // the caller.
    pool.emplace_back([url, etag, promise] {
        MainThreadExecutor::ExecuteRoutine(
            DownloadSpriteRoutine(url, RequestSettler<SpritePtr>(promise), etag));
        return promise;
    });
    // A size of 1 means nothing was running. With A running, B makes the size 2 and waits until
    // the end of A starts it.
    if (pool.size() == 1) ContinuePool(pool.front());
    return promise;
}

// Runs the front download and, at its end, the next one. Finally runs on success and on failure,
// so a failed download does not hold up those behind it.
void Media::ContinuePool(const std::function<Platform::Promise<SpritePtr>()>& download) {
    download()
        .Finally([] {
            // The host may have gone while the download ran: its pool went with it.
            State* state = Engine::HostLocal<State>::Find();
            if (!state || state->DOWNLOAD_POOL.empty()) return;
            // The finished starter has to go first, or the front would be the same download again.
            // `download` refers to that element and must not be used from here on.
            state->DOWNLOAD_POOL.pop_front();
            if (!state->DOWNLOAD_POOL.empty()) ContinuePool(state->DOWNLOAD_POOL.front());
        })
        .Catch([](const std::exception_ptr&) {});  // the caller holds the download's own promise
}

// The parameters are taken by value because the routine outlives the call that made it: references
// could dangle after the first co_yield.
Engine::Routine Media::DownloadSpriteRoutine(std::string url, RequestSettler<SpritePtr> promise,
                                             std::string etag) {
    auto request = Platform::WebRequest::Get(url);
    Bound(request);
    if (!etag.empty()) request.SetRequestHeader("If-None-Match", etag);
    request.SendWebRequest();
    co_yield Engine::WaitUntil{[&request] { return request.isDone(); }};
    if (request.result() != Platform::WebRequestResult::Success) {
        promise.Promise().TryReject(
            std::make_exception_ptr(PelnorError(static_cast<ERROR_STATUS>(-1), ErrorText(request))));
    } else if (request.responseCode() == 304) {
        // Status 304 answers the tag sent with If-None-Match: the picture is unchanged, and a null
        // sprite tells that to the holder of the promise.
        promise.Promise().TryResolve(SpritePtr());
    } else {
        auto texture = std::make_shared<Engine::Texture2D>(1, 1);
        if (texture->LoadImage(request.downloadHandler().data())) {
            std::string tag = request.GetResponseHeader("ETag").value_or("");
            // The quotes around the tag are cut: for abc in quotes, first is 1 and the last other
            // character is at 3, so 3 characters remain. A tag of quotes alone becomes empty.
            const size_t first = tag.find_first_not_of('"');
            tag = first == std::string::npos ? std::string()
                                             : tag.substr(first, tag.find_last_not_of('"') - first + 1);
            if (!tag.empty()) texture->SetName(tag);
            const Platform::Rect area{0, 0, static_cast<float>(texture->width()),
                                      static_cast<float>(texture->height())};
            promise.Promise().TryResolve(Engine::Sprite::Create(texture, area, {0, 0}));
        } else {
            promise.Promise().TryReject(std::make_exception_ptr(Failure(
                "No image found at " + url + ", responseCode: " + std::to_string(request.responseCode()))));
        }
    }
    request.Dispose();
}

// ---- Asset bundles -----------------------------------------------------------------------------
// Nothing in the system downloads a bundle: this road is the toolbox's own, reached by no caller.

void Media::Init() {
    State& state = Statics();
    if (state._initialized) return;
    // Set before the load, so an absent record is not looked for again in this host.
    state._initialized = true;
    state.ASSET_BUNDLE_VERSIONS.Clear();
    JSONObjectPtr stored = DataCache::GetJSONObject(ASSET_VERSIONS_CACHE_KEY);
    if (stored == nullptr) return;
    for (auto [key, value] : *stored) state.ASSET_BUNDLE_VERSIONS[key] = JSONNode::ToText(value);
}

int32_t Media::AssetVersion(const std::string& assetId) {
    const Platform::Md5::Digest digest = Platform::Md5::Hash(std::string_view(assetId));
    // Widened to unsigned before the shifts, since a byte of 0x80 or more shifted by 24 would not
    // fit an int. Digest bytes 01 02 03 84 give 0x84030201, which is negative once signed.
    const uint32_t bits = static_cast<uint32_t>(digest[0]) | static_cast<uint32_t>(digest[1]) << 8 |
                          static_cast<uint32_t>(digest[2]) << 16 | static_cast<uint32_t>(digest[3]) << 24;
    return static_cast<int32_t>(bits);
}

Platform::Promise<Media::AssetBundlePtr> Media::DownloadAssetBundle(const std::string& url,
                                                                    const std::string& assetId) {
    Platform::Promise<AssetBundlePtr> promise;
    MainThreadExecutor::ExecuteRoutine(
        DownloadAssetBundleRoutine(url, assetId, RequestSettler<AssetBundlePtr>(promise)));
    return promise;
}

// Waits in steps of 0.01 seconds until the download cache is ready, then asks it for the version
// made from the asset id, so a changed id asks for a new version.
Engine::Routine Media::DownloadAssetBundleRoutine(std::string url, std::string assetId,
                                                  RequestSettler<AssetBundlePtr> promise) {
    while (!Engine::DownloadCache::ready()) co_yield Engine::WaitForSeconds{0.01f};
    Engine::BundleDownloadOptions options;
    options.timeoutSeconds = MediaSettings::Instance()->requestTimeoutSeconds;
    auto request = Engine::DownloadCache::GetAssetBundle(url, AssetVersion(assetId), options);
    co_yield Engine::WaitUntil{[&request] { return request.isDone(); }};
    if (!request.error().empty() || !request.assetBundle())
        promise.Promise().TryReject(std::make_exception_ptr(
            Failure(request.error().empty() ? "No asset bundle at " + url : request.error())));
    else
        promise.Promise().TryResolve(request.assetBundle());
    request.Dispose();
}

void Media::CacheAssetBundle(const std::string& assetKey, const std::string& assetId,
                             AssetBundlePtr assetBundle) {
    State& state = Statics();
    state.ASSET_BUNDLES[assetKey] = std::move(assetBundle);
    state.ASSET_BUNDLE_VERSIONS[assetKey] = assetId;
    JSONObjectPtr versions(std::make_shared<JSONObject>());
    // The whole map is written on each call, not only the new entry, so Init must have loaded the
    // earlier ones before.
    for (const auto& [key, id] : state.ASSET_BUNDLE_VERSIONS) versions->Add(key, JSONNodePtr(id));
    DataCache::CacheJSONObject(ASSET_VERSIONS_CACHE_KEY, versions, -1, Cache::TIME_UNIT::Milliseconds, false);
}

std::string Media::HeldVersion(const std::string& assetKey) {
    Init();
    std::string id;
    Statics().ASSET_BUNDLE_VERSIONS.TryGetValue(assetKey, id);
    return id;
}

void Media::RemoveAssetBundleVersionName(const std::string& assetKey) {
    State& state = Statics();
    AssetBundlePtr bundle;
    if (state.ASSET_BUNDLES.TryGetValue(assetKey, bundle)) {
        // CacheAssetBundle keeps whatever pointer it gets, so the held one may be null.
        if (bundle) bundle->Unload(true);
        state.ASSET_BUNDLES.Remove(assetKey);
    }
    Engine::DownloadCache::ClearAllCachedVersions(assetKey);
}

// ---- JSON files --------------------------------------------------------------------------------

Platform::Promise<Media::JSONObjectPtr> Media::GetJSONFile(const std::optional<std::string>& url) {
    State& state = Statics();
    JSONObjectPtr held;
    if (url && state.JSON_FILES.TryGetValue(*url, held))
        return Platform::Promise<JSONObjectPtr>::Resolved(held);
    auto infos = GetAssetBundleInfos(url);
    if (!infos)
        return Platform::Promise<JSONObjectPtr>::Rejected(
            Failure(url ? "Wrong url : " + *url : "Missing url"));
    // The slash after the folder is added only for a non-empty folder: "h/img/ab" gives
    // "medias/h/img/ab.json", and "ab" gives "medias/ab.json".
    const std::string path = PATH_TO_CACHED_MEDIAS + "/" + (infos->first.empty() ? "" : infos->first + "/") +
                             infos->second + ".json";
    JSONNodePtr stored = KernixStaticData::Instance()->GetJSON(path, nullptr);
    if (!JSONNode::IsNullLike(stored.get()) && stored->IsObject() && !stored->IsArray()) {
        state.JSON_FILES[*url] = stored.AsObject();
        return Platform::Promise<JSONObjectPtr>::Resolved(stored.AsObject());
    }
    // Only the static data is filled here: the next call finds the file there and then puts it in
    // JSON_FILES. A failed download skips this step and stores nothing. `path` is copied, as the
    // callback can run after this method has returned.
    return DownloadJSONFileFromInternet(*url).Then([path](const JSONObjectPtr& file) {
        KernixStaticData::Instance()->Set(path, file->ToString());
        return file;
    });
}

Platform::Promise<Media::JSONObjectPtr> Media::DownloadJSONFileFromInternet(const std::string& url) {
    Platform::Promise<JSONObjectPtr> promise;
    MainThreadExecutor::ExecuteRoutine(DownloadJSONFileRoutine(url, RequestSettler<JSONObjectPtr>(promise)));
    return promise;
}

Engine::Routine Media::DownloadJSONFileRoutine(std::string url, RequestSettler<JSONObjectPtr> promise) {
    auto request = Platform::WebRequest::Get(url);
    Bound(request);
    request.SendWebRequest();
    co_yield Engine::WaitUntil{[&request] { return request.isDone(); }};
    if (request.result() != Platform::WebRequestResult::Success) {
        promise.Promise().TryReject(std::make_exception_ptr(Failure(ErrorText(request))));
    } else {
        JSONNodePtr parsed;
        try {
            // The body goes once parsed: a large file is then held once, as its tree.
            parsed = JSONNode::Parse(request.TakeDownloadedText());
        } catch (const std::exception&) {
            // Broken text is treated like a null answer, so it ends in the same rejection as valid
            // JSON that is no object, such as "[1]".
            parsed = nullptr;
        }
        if (!JSONNode::IsNullLike(parsed.get()) && parsed->IsObject() && !parsed->IsArray())
            promise.Promise().TryResolve(parsed.AsObject());
        else
            promise.Promise().TryReject(
                std::make_exception_ptr(Failure("Fail decode text to JSONObject format.")));
    }
    request.Dispose();
}

}  // namespace Pelnor::Services::DevTools
