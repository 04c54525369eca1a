// The SDK's access point for images, JSON files and asset bundles named by URL.
// - Images come only from the static data ("medias/" + id + ".json", a CachedImage record);
//   an image that is not there is refused, never downloaded.
// - JSON files come from memory, then from the static data, then from a GET (bounded by
//   MediaSettings' time-out), which is then kept in the static data for the rest of the run.
// - Asset bundles come from the engine's versioned download cache, at the version of their asset
//   id; no public operation downloads one.
//
//   Media::GetSprite("https://cdn.example.com/img/ab.png?v=2")
//       .Then([](const std::shared_ptr<Engine::Sprite>& sprite) { ... })
//       .Catch([](std::exception_ptr e) { ... });   // "Missing url", "Wrong url : ...", ...
//
// The id of a URL is its text after "://" up to "?", without its last "." and what follows; so
// for a path without an extension the cut falls inside the host name.
//
// Main thread only: state is per host, downloads run as routines of the dispatcher.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/Sprite.h"
#include "engine/routines/Routine.h"
#include "foundation/json/JSON.h"
#include "platform/async/Promise.h"
#include "services/http/WebRequest.h"
#include "services/media/CachedImage.h"

namespace Pelnor::Services::DevTools {

class Media {
public:
    using SpritePtr = std::shared_ptr<Engine::Sprite>;
    using JSONObjectPtr = Libs::JSON::JSONObjectPtr;
    using AssetBundlePtr = std::shared_ptr<Engine::AssetBundle>;

    static inline const std::string ASSET_VERSIONS_CACHE_KEY = "ASSET_VERSIONS_CACHE_KEY";
    static inline const std::string PATH_TO_CACHED_MEDIAS = "medias";

    // Resolves at once with the stored image of the URL; rejects with "Missing url" (none),
    // "Wrong url : " + url (no "://"), or "Not allowed to download distant image: " + url (not
    // stored, or an entity tag given). The image store's alias and bucket address are swapped in
    // the URL first: to the bucket with isEditorUsing, else to the alias.
    static Platform::Promise<SpritePtr> GetSprite(const std::optional<std::string>& url,
                                                  bool noStreamingAssetsCache = false,
                                                  bool isEditorUsing = false,
                                                  const std::optional<std::string>& etag = std::nullopt);
    static Platform::Promise<SpritePtr> DownloadProfilePicture(const std::optional<std::string>& url);
    // The social network's picture endpoint (a setting) + "/" + id + "/picture?type=large".
    static Platform::Promise<SpritePtr> DownloadProfilePictureFacebook(const std::string& facebookId);

    // The record stored for an image id, or null (no id, nothing or a null-like node stored).
    static std::shared_ptr<CachedImage> LoadLocalSprite(const std::optional<std::string>& spriteId);
    // Drops the stored record of the URL's image (memory only).
    static void RemoveImage(const std::optional<std::string>& url);

    // (folder, name) of the URL's id: the name after its last "/", the folder before it; an id
    // without "/" has the empty folder. None for a URL without "://".
    static std::optional<std::pair<std::string, std::string>> GetAssetBundleInfos(
        const std::optional<std::string>& url);
    // Unloads the bundle held under the key, with every object loaded from it, and removes every
    // version of the key kept in the engine's download cache (held or not). The version map and
    // its record are left as they are.
    static void RemoveAssetBundleVersionName(const std::string& assetKey);

    // The JSON object of the URL: from memory, else from the static data at
    // "medias/" + folder + "/" + name + ".json", else downloaded. Rejects with "Wrong url : " +
    // url for a URL without "://", with the transfer's error text, or with "Fail decode text to
    // JSONObject format." for an answer that is not a JSON object.
    static Platform::Promise<JSONObjectPtr> GetJSONFile(const std::optional<std::string>& url);

private:
    friend struct MediaTestAccess;
    struct State;
    static State& Statics();

    // Loads the asset version map from the data cache once.
    static void Init();
    // (id, query), or none for a URL without "://".
    static std::optional<std::pair<std::string, std::string>> GetSplittedURL(
        const std::optional<std::string>& url);
    static std::string GetSpritePath(const std::string& spriteId);
    // Keeps the sprite as the URL's image record in the static data (unless noAssetsCache).
    static SpritePtr CacheImage(const std::string& url, const SpritePtr& sprite, bool noAssetsCache);

    // Image downloads, one at a time in request order. No public operation reaches them while
    // remote images are refused.
    static Platform::Promise<SpritePtr> DownloadInPool(const std::string& url, const std::string& etag);
    static void ContinuePool(const std::function<Platform::Promise<SpritePtr>()>& download);
    static Engine::Routine DownloadSpriteRoutine(std::string url, Request::RequestSettler<SpritePtr> promise,
                                                 std::string etag);

    // The version of an asset id in the download cache: the first four bytes of the MD5 of its
    // UTF-8 bytes, little-endian, signed.
    static int32_t AssetVersion(const std::string& assetId);
    // The bundle at the URL in the version of `assetId`, from the engine's download cache (which
    // downloads it when that version is not kept). Rejects with the cache's error text.
    static Platform::Promise<AssetBundlePtr> DownloadAssetBundle(const std::string& url,
                                                                 const std::string& assetId);
    static Engine::Routine DownloadAssetBundleRoutine(std::string url, std::string assetId,
                                                      Request::RequestSettler<AssetBundlePtr> promise);
    static void CacheAssetBundle(const std::string& assetKey, const std::string& assetId,
                                 AssetBundlePtr assetBundle);
    // The asset id of the version held for a key (the version map loaded first); empty for none.
    static std::string HeldVersion(const std::string& assetKey);

    static Platform::Promise<JSONObjectPtr> DownloadJSONFileFromInternet(const std::string& url);
    static Engine::Routine DownloadJSONFileRoutine(std::string url,
                                                   Request::RequestSettler<JSONObjectPtr> promise);
};

}  // namespace Pelnor::Services::DevTools
