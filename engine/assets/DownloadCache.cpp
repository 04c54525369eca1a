/*
 * Serves asset bundles from a folder of versioned files and downloads those that are not there. A
 * request shares its State with the coroutine Run, which looks on the disk on a worker, sends a
 * GET on a miss, has a worker check and store the answer, and reports through Finish. Folder work
 * takes the one lock in Shared and first calls EnsureOpenLocked, which prepares a folder on first
 * use. Storing and opening both end in eviction, which keeps the total under the bound.
 */
#include "engine/assets/DownloadCache.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>

#include "engine/core/Time.h"
#include "engine/log/Debug.h"
#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/async/WorkerPool.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpStatus.h"
#include "platform/net/Uri.h"

namespace fs = std::filesystem;

namespace Engine {

struct AssetBundleDownload::State {
    std::string url;
    int32_t version = 0;
    // Set by Finish together with the outcome; from then on the error and the bundle no longer
    // change, and exactly one of them is filled.
    bool done = false;
    bool fromCache = false;
    // Set by Dispose. It tells an abort by the caller from a timeout, since both reach Run as the
    // same cancellation exception.
    bool aborted = false;
    std::string error;
    std::shared_ptr<AssetBundle> bundle;
    Platform::CancellationTokenSource cancel;
};

namespace {

constexpr const char* kVersionSuffix = ".bundle";
constexpr const char* kTempSuffix = ".part";

struct Shared {
    // Held by every change of the folder (and every look at it), on whichever thread.
    std::mutex lock;
    fs::path opened;  // the folder opened last, under `lock`
    // The result of opening that folder, empty when it is usable. It is kept so later calls repeat
    // the answer without trying the folder again.
    std::string openError;
    // Main thread only.
    fs::path folder;  // empty: the default
    // Read by workers.
    std::atomic<int64_t> maximum{DownloadCache::DefaultMaximumAvailableStorageSpace};
    // Raised by SetPath, so that an opening still queued for an earlier folder cannot report the
    // new one as ready.
    std::atomic<uint64_t> generation{0};
    std::atomic<bool> isReady{false};
    // Set once an opening has been queued, so that polling ready() queues it a single time per
    // SetPath.
    std::atomic<bool> opening{false};
    std::atomic<uint64_t> tempCounter{0};
};

Shared& S() {
    static Shared& shared = *new Shared;  // workers may still use it while the process exits
    return shared;
}

// A name as one folder name: bytes outside [A-Za-z0-9_-.] and a leading "." are escaped as %XX,
// so no name reaches outside the cache, and two names never share a folder.
std::string FolderName(const std::string& name) {
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        // Unsigned, because isalnum is undefined for negative values and bytes above 127 may be
        // negative as char.
        const unsigned char c = static_cast<unsigned char>(name[i]);
        const bool plain = std::isalnum(c) || c == '_' || c == '-' || (c == '.' && i > 0);
        if (plain) {
            out += static_cast<char>(c);
        } else {
            char escaped[4];
            // "%" is not a plain character, so it becomes %25 and cannot be mistaken for an
            // escape. "a b" gives "a%20b", and ".." gives "%2E.", an ordinary folder name. The
            // buffer holds the three characters and the terminator.
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            out += escaped;
        }
    }
    return out;
}

// Eight lower-case hex digits of the version's bits, so negative versions work too: 26 gives
// "0000001a.bundle" and -1 gives "ffffffff.bundle". VersionOf reads this form back and must change
// with it.
std::string VersionFile(int32_t version) {
    char text[16];
    std::snprintf(text, sizeof text, "%08x", static_cast<uint32_t>(version));
    return std::string(text) + kVersionSuffix;
}

// The version a stored file holds, or none for another file.
std::optional<int32_t> VersionOf(const fs::path& file) {
    const std::string name = file.filename().string();
    // The exact length and suffix keep temporary files out: their names start like a stored file's
    // but go on to end in ".part", so they are neither listed, counted nor evicted.
    if (name.size() != 8 + std::strlen(kVersionSuffix) || !name.ends_with(kVersionSuffix))
        return std::nullopt;
    uint32_t bits = 0;
    for (size_t i = 0; i < 8; ++i) {
        const char c = name[i];
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0) return std::nullopt;
        bits = bits << 4 | static_cast<uint32_t>(digit);
    }
    return static_cast<int32_t>(bits);
}

struct StoredVersion {
    fs::path file;
    int32_t version;
    int64_t size;
    fs::file_time_type stored;
};

// Every stored version, the one stored longest ago first.
std::vector<StoredVersion> ListStored(const fs::path& root, const fs::path& only = {}) {
    std::vector<StoredVersion> out;
    std::error_code ec;
    for (auto dir = fs::directory_iterator(root, ec); !ec && dir != fs::directory_iterator();
         dir.increment(ec)) {
        if (!dir->is_directory(ec) || (!only.empty() && dir->path() != only)) continue;
        std::error_code inner;
        for (auto f = fs::directory_iterator(dir->path(), inner); !inner && f != fs::directory_iterator();
             f.increment(inner)) {
            auto version = VersionOf(f->path());
            if (!version || !f->is_regular_file(inner)) continue;
            std::error_code stat;
            const auto size = f->file_size(stat);
            const auto time = f->last_write_time(stat);
            if (!stat) out.push_back({f->path(), *version, static_cast<int64_t>(size), time});
        }
    }
    std::sort(out.begin(), out.end(), [](const StoredVersion& a, const StoredVersion& b) {
        // The order is by write time, and reading a bundle does not renew it, so a version in
        // frequent use can be evicted before a newer one. The path breaks ties to keep the order
        // definite.
        return a.stored != b.stored ? a.stored < b.stored : a.file < b.file;
    });
    return out;
}

void RemoveIfEmpty(const fs::path& dir) {
    std::error_code ec;
    if (fs::is_empty(dir, ec) && !ec) fs::remove(dir, ec);
}

// Removes the versions stored longest ago until the rest fit in `maximum`. Under S().lock.
void EvictLocked(const fs::path& root, int64_t maximum) {
    // With a bound of 100 and sizes 40, 50 and 30, oldest first, the total is 120; removing the 40
    // leaves 80 and the loop stops.
    auto stored = ListStored(root);
    int64_t total = 0;
    for (const auto& s : stored) total += s.size;
    for (const auto& s : stored) {
        if (total <= maximum) break;
        std::error_code ec;
        // A file that cannot be removed stays in the total, so the loop goes on to the next oldest
        // instead of counting space that was not freed.
        if (fs::remove(s.file, ec)) {
            total -= s.size;
            RemoveIfEmpty(s.file.parent_path());
        }
    }
}

// Opens the folder once: made when missing, temporary files of interrupted writes removed, and
// the stored versions brought under the bound. The folder's problem, or empty. Under S().lock.
const std::string& EnsureOpenLocked(const fs::path& root) {
    Shared& s = S();
    if (s.opened == root) return s.openError;
    // Recorded before the folder is tried, so a failure is remembered as well: later calls return
    // the same error until SetPath clears it or another root is opened. The returned reference
    // points into Shared and must be read or copied while the lock is held.
    s.opened = root;
    s.openError.clear();
    std::error_code ec;
    fs::create_directories(root, ec);
    if (ec || !fs::is_directory(root, ec)) {
        s.openError = "The download cache cannot use the folder " + root.string() + ": " +
                      (ec ? ec.message() : std::string("it is not a folder"));
        return s.openError;
    }
    for (auto dir = fs::directory_iterator(root, ec); !ec && dir != fs::directory_iterator();
         dir.increment(ec)) {
        std::error_code inner;
        if (!dir->is_directory(inner)) continue;
        for (auto f = fs::directory_iterator(dir->path(), inner); !inner && f != fs::directory_iterator();
             f.increment(inner)) {
            std::error_code gone;
            if (f->path().filename().string().ends_with(kTempSuffix)) fs::remove(f->path(), gone);
        }
        RemoveIfEmpty(dir->path());
    }
    // Needed here as well as in Store, since the bound may have been lowered since the files were
    // written.
    EvictLocked(root, s.maximum.load());
    return s.openError;
}

// Nothing when the file cannot be opened, which FromDisk takes as a version that is not stored.
std::optional<std::vector<uint8_t>> ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Writes `bytes` to `file` by way of a flushed temporary file and a rename, so the file is
// either absent or whole. The problem, or empty.
std::string WriteWhole(const fs::path& file, const std::string& bytes) {
    // The process id and the counter keep two writers of the same version on separate temporary
    // files. It lies beside the final file because a rename cannot cross file systems.
    const fs::path temp = file.string() + "." + std::to_string(::getpid()) + "-" +
                          std::to_string(S().tempCounter.fetch_add(1)) + kTempSuffix;
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return "cannot write " + temp.string() + ": " + std::strerror(errno);
    size_t written = 0;
    std::string problem;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        // A signal that interrupts the write before any byte went out is no failure; the same
        // piece is tried again.
        if (n < 0 && errno == EINTR) continue;
        // Zero counts as a failure too, or a write that makes no progress would loop forever.
        if (n <= 0) {
            problem = "cannot write " + temp.string() + ": " + std::strerror(errno);
            break;
        }
        written += static_cast<size_t>(n);
    }
    // Flushed before the rename; in the other order a power cut could leave the final name on a
    // file whose bytes never reached the disk.
    if (problem.empty() && ::fsync(fd) != 0)
        problem = "cannot flush " + temp.string() + ": " + std::strerror(errno);
    ::close(fd);
    if (problem.empty() && ::rename(temp.c_str(), file.c_str()) != 0)
        problem = "cannot move " + temp.string() + " into place: " + std::strerror(errno);
    if (!problem.empty()) {
        std::error_code ec;
        fs::remove(temp, ec);
        return problem;
    }
    // The rename itself survives a power cut once the folder is flushed.
    const int dir = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Best effort: the file is already in place, so a folder that cannot be opened or flushed does
    // not fail the store.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

// What the disk gave for one version.
struct Lookup {
    std::string error;  // the folder cannot be used
    // When both members are empty, the version is not stored in a readable form and Run goes on to
    // download it.
    std::shared_ptr<AssetBundle> bundle;
};

Lookup FromDisk(const fs::path& root, const std::string& name, int32_t version) {
    const fs::path file = root / FolderName(name) / VersionFile(version);
    std::optional<std::vector<uint8_t>> bytes;
    {
        std::lock_guard l(S().lock);
        if (const std::string& problem = EnsureOpenLocked(root); !problem.empty()) return {problem, nullptr};
        // Read under the lock, so an eviction or a clearing in this process cannot take the file
        // away between the opening and the read. Parsing waits until the lock is released, as it
        // needs only the bytes.
        bytes = ReadAll(file);
    }
    if (!bytes) return {};
    std::string problem;
    auto bundle = AssetBundle::LoadFromMemory(*bytes, name, problem);
    if (!bundle) {
        // Damaged on the disk since it was stored: dropped, so the download replaces it.
        Debug::LogWarning("Download cache: the stored " + file.string() + " cannot be read (" + problem +
                          "); it is downloaded again");
        std::lock_guard l(S().lock);
        std::error_code ec;
        fs::remove(file, ec);
    }
    // For a damaged file the bundle is null and the error stays empty, so the caller sees a plain
    // miss and not a failure.
    return {{}, bundle};
}

// Checks a downloaded answer and stores it. The bundle, or the problem in `error`.
Lookup Store(const fs::path& root, const std::string& name, int32_t version, const std::string& url,
             const std::string& body) {
    std::string problem;
    // Parsed before the lock is taken and before anything is written, so an answer that is not a
    // bundle, such as an error page sent with status 200, never enters the cache.
    auto bundle = AssetBundle::LoadFromMemory(
        std::span(reinterpret_cast<const uint8_t*>(body.data()), body.size()), name, problem);
    if (!bundle) return {url + " is not an asset bundle: " + problem, nullptr};
    std::lock_guard l(S().lock);
    if (const std::string& open = EnsureOpenLocked(root); !open.empty()) return {open, nullptr};
    const int64_t maximum = S().maximum.load();
    // A body of exactly the maximum is still kept. A larger one is downloaded again each time it
    // is asked for.
    if (static_cast<int64_t>(body.size()) > maximum) {
        // Evicting everything else would not make room: handed out, not kept.
        Debug::LogWarning("Download cache: " + url + " (" + std::to_string(body.size()) +
                          " bytes) is larger than the cache may hold; it is not kept");
        return {{}, bundle};
    }
    const fs::path dir = root / FolderName(name);
    std::error_code ec;
    // Made for each store, because eviction and ClearAllCachedVersions remove a name's folder.
    fs::create_directories(dir, ec);
    // A bundle that was read well but cannot be written makes the whole request fail with the
    // reason.
    if (std::string written = WriteWhole(dir / VersionFile(version), body); !written.empty())
        return {"The download cache " + written, nullptr};
    // Runs after the write so that the new file counts towards the total. The body alone fits the
    // bound, and older files go first.
    EvictLocked(root, maximum);
    return {{}, bundle};
}

// The first outcome stands; later calls change nothing. With neither an error nor a bundle it
// makes up an error, so a finished request never looks successful without a bundle.
void Finish(AssetBundleDownload::State& state, std::string error, std::shared_ptr<AssetBundle> bundle = {}) {
    if (state.done) return;
    state.error = std::move(error);
    if (state.error.empty() && !bundle) state.error = "No asset bundle at " + state.url;
    state.bundle = state.error.empty() ? std::move(bundle) : nullptr;
    state.done = true;
}

// The parameters are values because the coroutine outlives the call that started it; references to
// the caller's name or options would dangle after the first suspension. Its share of the state
// lets it finish after the request object is gone. GetAssetBundle does not keep the returned task,
// so failures have to be recorded in the state.
Platform::Task<void> Run(std::shared_ptr<AssetBundleDownload::State> state, fs::path root, std::string name,
                         BundleDownloadOptions options) {
    const int32_t version = state->version;
    try {
        // Each task is named before it is awaited: a temporary holding a capturing lambda in a
        // co_await expression is destroyed twice by the compiler this builds with.
        auto onDisk = Platform::Task<>::Run([root, name, version] { return FromDisk(root, name, version); });
        Lookup disk = co_await onDisk;
        // A folder that cannot be used ends the request here, without a download that could not be
        // stored.
        if (!disk.error.empty() || disk.bundle) {
            state->fromCache = disk.bundle != nullptr;
            Finish(*state, disk.error, disk.bundle);
            co_return;
        }
        // Dispose may have been called during the disk lookup, before there was a transfer to
        // cancel; this keeps one from starting.
        if (state->aborted) {
            Finish(*state, "Request aborted");
            co_return;
        }
        Platform::HttpClient client;
        const int seconds = options.timeoutSeconds > 0 ? options.timeoutSeconds : 300;
        // Widened before the multiplication, as a large number of seconds times 1000 would
        // overflow an int.
        client.SetTimeout(static_cast<int64_t>(seconds) * 1000);
        Platform::HttpRequestMessage get("GET", state->url);
        get.SetLimits(options.limits);
        std::optional<Platform::HttpResponseMessage> response;
        try {
            response = co_await client.SendAsync(std::move(get), state->cancel.Token());
        } catch (const Platform::OperationCanceledException&) {
            Finish(*state, state->aborted ? "Request aborted"
                                          : "Request timeout after " + std::to_string(seconds) + " seconds");
            co_return;
        } catch (const std::exception& e) {
            Finish(*state, e.what());
            co_return;
        }
        if (!response->IsSuccessStatusCode()) {
            std::string reason = Platform::HttpStatus::ReasonPhrase(response->StatusCode());
            // The standard phrase comes first; the server's own text is used for a status code
            // that has none.
            if (reason.empty()) reason = response->ReasonPhrase();
            Finish(*state, "HTTP/1.1 " + std::to_string(response->StatusCode()) + " " + reason);
            co_return;
        }
        // Shared, so the worker's lambda copies a pointer and not the whole download. From here on
        // aborted is no longer looked at: a body that has arrived is stored and reported even
        // after Dispose.
        auto body = std::make_shared<const std::string>(response->Content().ReadAsString());
        // Lets go of the response before the bundle is parsed, so its memory is not held during
        // the store.
        response.reset();
        // Copied so that the worker does not touch the state.
        std::string url = state->url;
        auto store = Platform::Task<>::Run(
            [root, name, version, url, body] { return Store(root, name, version, url, *body); });
        Lookup stored = co_await store;
        Finish(*state, stored.error, stored.bundle);
    } catch (const std::exception& e) {
        Finish(*state, std::string("The download cache failed: ") + e.what());
    }
}

}  // namespace

// ---- One request ---------------------------------------------------------------------------------

AssetBundleDownload::~AssetBundleDownload() {
    Dispose();
}

// This and the other getters need a request that has not been moved from, since moving leaves the
// state null.
const std::string& AssetBundleDownload::url() const {
    return state->url;
}
int32_t AssetBundleDownload::version() const {
    return state->version;
}
bool AssetBundleDownload::isDone() const {
    return state->done;
}
const std::string& AssetBundleDownload::error() const {
    return state->error;
}
std::shared_ptr<AssetBundle> AssetBundleDownload::assetBundle() const {
    return state->bundle;
}
bool AssetBundleDownload::fromCache() const {
    return state->fromCache;
}

void AssetBundleDownload::Dispose() {
    // The null check is for a request that was moved from, whose destructor still comes here.
    if (!state || state->done || state->aborted) return;
    // Set before Cancel, so that if the cancellation resumes Run at once, it already finds an
    // abort and does not report a timeout.
    state->aborted = true;
    state->cancel.Cancel();
}

// ---- The cache -----------------------------------------------------------------------------------

bool DownloadCache::ready() {
    Shared& s = S();
    // Pairs with the release store in the worker: a caller that sees true also sees what the
    // opening wrote.
    if (s.isReady.load(std::memory_order_acquire)) return true;
    if (!s.opening.exchange(true)) {
        const fs::path root = path();
        const uint64_t generation = s.generation.load();
        Platform::WorkerPool::Queue([root, generation] {
            Shared& shared = S();
            std::lock_guard l(shared.lock);
            // Calling ready() first is not required, as each folder operation opens the folder
            // itself. Polling it moves that cost to a worker, where the first use would otherwise
            // pay it.
            EnsureOpenLocked(root);
            // Compared under the lock that SetPath also holds while it raises the generation, so
            // the folder cannot change between the check and the store.
            if (shared.generation.load() == generation) shared.isReady.store(true, std::memory_order_release);
        });
    }
    return false;
}

fs::path DownloadCache::path() {
    const fs::path& folder = S().folder;
    return folder.empty() ? fs::path(Application::persistentDataPath()) / "cache" : folder;
}

void DownloadCache::SetPath(fs::path folder) {
    Shared& s = S();
    // Waits for folder work in progress. Requests already started carry their own copy of the old
    // root and finish there.
    std::lock_guard l(s.lock);
    s.folder = std::move(folder);
    // Cleared even when the same folder is set again, which makes the next use sweep it and retry
    // one that failed before.
    s.opened.clear();
    s.openError.clear();
    s.generation.fetch_add(1);
    s.isReady.store(false);
    s.opening.store(false);
}

int64_t DownloadCache::maximumAvailableStorageSpace() {
    return S().maximum.load();
}

void DownloadCache::SetMaximumAvailableStorageSpace(int64_t bytes) {
    // Nothing is evicted at this point; a lower bound takes effect at the next store or opening.
    S().maximum.store(bytes > 0 ? bytes : DefaultMaximumAvailableStorageSpace);
}

int64_t DownloadCache::spaceOccupied() {
    const fs::path root = path();
    std::lock_guard l(S().lock);
    if (!EnsureOpenLocked(root).empty()) return 0;
    int64_t total = 0;
    for (const auto& s : ListStored(root)) total += s.size;
    return total;
}

std::string DownloadCache::BundleName(const std::string& url) {
    std::string path;
    try {
        path = Platform::Uri(url).PathAndQuery();
    } catch (const std::exception&) {
        return {};
    }
    // Without a "?" or "#" the search gives npos, and the minimum then keeps the whole path.
    path.resize(std::min(path.find_first_of("?#"), path.size()));
    std::string name = path.substr(path.rfind('/') + 1);
    // Cuts the last extension only: "stage.v2.zip" becomes "stage.v2". A leading dot is no
    // extension, so ".zip" stays. A path that ends in "/" gives an empty name. Host and folders
    // play no part, so URLs with the same last segment share their stored versions.
    if (const size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.resize(dot);
    return name;
}

bool DownloadCache::IsVersionCached(const std::string& url, int32_t version) {
    const std::string name = BundleName(url);
    if (name.empty()) return false;
    const fs::path root = path();
    std::lock_guard l(S().lock);
    std::error_code ec;
    return EnsureOpenLocked(root).empty() &&
           fs::is_regular_file(root / FolderName(name) / VersionFile(version), ec);
}

std::vector<int32_t> DownloadCache::GetCachedVersions(const std::string& name) {
    std::vector<int32_t> versions;
    if (name.empty()) return versions;
    const fs::path root = path();
    std::lock_guard l(S().lock);
    if (!EnsureOpenLocked(root).empty()) return versions;
    for (const auto& s : ListStored(root, root / FolderName(name))) versions.push_back(s.version);
    return versions;
}

bool DownloadCache::ClearAllCachedVersions(const std::string& name) {
    if (name.empty()) return false;
    const fs::path root = path();
    std::lock_guard l(S().lock);
    if (!EnsureOpenLocked(root).empty()) return false;
    std::error_code ec;
    // A name with nothing stored is no error and gives true.
    fs::remove_all(root / FolderName(name), ec);
    if (ec)
        Debug::LogWarning("Download cache: the versions of '" + name +
                          "' cannot all be removed: " + ec.message());
    return !ec;
}

AssetBundleDownload DownloadCache::GetAssetBundle(const std::string& url, int32_t version,
                                                  const BundleDownloadOptions& options) {
    auto state = std::make_shared<AssetBundleDownload::State>();
    state->url = url;
    state->version = version;
    AssetBundleDownload request(state);
    const std::string name = BundleName(url);
    if (name.empty()) {
        // Finished before it is returned, so the caller finds isDone() true at once and needs no
        // separate path for a bad URL.
        Finish(*state, url + " names no asset bundle");
        return request;
    }
    // The path is taken now, so a later SetPath does not split this request between two folders.
    Run(state, path(), name, options);
    return request;
}

}  // namespace Engine
