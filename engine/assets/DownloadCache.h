// The versioned download cache of asset bundles: a bundle asked for at a URL and a version is
// downloaded once, kept on disk, and served from there whenever that version is asked for again.
//
// On disk a version is <path()>/<name>/<version>.bundle, path() being <persistentDataPath>/cache
// ($XDG_DATA_HOME/duel/cache). A bundle's name is the last segment of its URL's path without the
// extension (".../bundles/fighters.zip?v=1" is "fighters"); names are escaped for the file system.
// Only an answer that reads whole as a bundle (AssetBundle::LoadFromMemory) is kept: it is written
// to a temporary file beside its place, flushed and renamed into place, so a process killed on
// the way leaves no entry, only a temporary file that the cache sweeps when it next opens. The
// total size is bounded: storing past the bound evicts the versions stored longest ago.
//
//   auto request = Engine::DownloadCache::GetAssetBundle(url, version);
//   co_yield Engine::WaitUntil{[&] { return request.isDone(); }};
//   if (!request.error().empty()) Log(request.error());
//   else Use(request.assetBundle());
//
// Main thread only; the disk work of a request runs on a worker.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "platform/net/TransferLimits.h"

namespace Engine {

struct BundleDownloadOptions {
    int timeoutSeconds = 300;  // the whole transfer; 0 or below takes 300
    Platform::TransferLimits limits;
};

// One request of the cache. Letting it go (or Dispose) aborts a transfer still running.
class AssetBundleDownload {
public:
    AssetBundleDownload(AssetBundleDownload&&) noexcept = default;
    AssetBundleDownload& operator=(AssetBundleDownload&&) noexcept = default;
    ~AssetBundleDownload();

    const std::string& url() const;
    int32_t version() const;
    bool isDone() const;
    // Empty while running and after success; else what went wrong, e.g. "HTTP/1.1 404 Not Found",
    // "Request aborted", or "<url> is not an asset bundle: <the reason>".
    const std::string& error() const;
    // The bundle once done without an error.
    std::shared_ptr<AssetBundle> assetBundle() const;
    // Served from the disk, with no request sent.
    bool fromCache() const;
    void Dispose();

    struct State;

private:
    friend class DownloadCache;
    explicit AssetBundleDownload(std::shared_ptr<State> state) : state(std::move(state)) {}
    std::shared_ptr<State> state;
};

class DownloadCache {
public:
    static constexpr int64_t DefaultMaximumAvailableStorageSpace = int64_t{1} << 30;  // 1 GiB

    // Whether the cache has opened its folder (made it and swept what a killed process left);
    // the first call starts the opening on a worker. A folder that cannot be used still opens:
    // each request then fails naming the reason.
    static bool ready();
    static std::filesystem::path path();
    // Another folder (empty: the default one); the cache opens anew there.
    static void SetPath(std::filesystem::path folder);
    static int64_t maximumAvailableStorageSpace();
    // Bytes the stored versions may take together; below 1 takes the default.
    static void SetMaximumAvailableStorageSpace(int64_t bytes);
    static int64_t spaceOccupied();

    // The name a URL's bundle is kept under; empty when its path names none.
    static std::string BundleName(const std::string& url);
    static bool IsVersionCached(const std::string& url, int32_t version);
    // The versions stored under a name, the one stored longest ago first.
    static std::vector<int32_t> GetCachedVersions(const std::string& name);
    // Removes every stored version of the name; false when some could not be removed.
    static bool ClearAllCachedVersions(const std::string& name);

    // The bundle at `url` in `version`: from the disk when that version is stored, else
    // downloaded (GET, bounded by `options`), checked and stored.
    static AssetBundleDownload GetAssetBundle(const std::string& url, int32_t version,
                                              const BundleDownloadOptions& options = {});
};

}  // namespace Engine
