// Backend data with a local record in front of it and the application's static data behind it.
// A still-valid record answers at once and nothing is sent; otherwise the data is fetched,
// stored as the new record (3 hours by default) and delivered, and while the fetch runs an
// expired record or the static data may answer first. Only admin requests and "public" routes
// go to the network. With poolRequest the parked requests are replayed first, and a request
// that cannot reach the host ("Cannot resolve destination host") is parked for the next time.
//
//   DataLoader::GetJSONArray("/public/news", {.dataKey = "news", .cacheKey = "NEWS",
//                                              .pathInStreamingAssets = "Data/news"})
//       .Then([](const JSONArrayPtr& news) { ... });
//   DataLoader::GetOne<MemberProfile>("/admin/member/get", {.dataKey = "profile", .adminUse = true});
//
// Every answer is the caller's own: records and static data hand out copies, and what is
// stored is never the delivered tree. A fetch that fails after a record or the static data
// answered is logged. Main thread: promises settle there, as the requests do.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/json/JSON.h"
#include "foundation/json/JSONExtensions.h"
#include "foundation/singletons/KernixStaticData.h"
#include "platform/async/Promise.h"
#include "platform/core/Dictionary.h"
#include "services/cache/DataCache.h"
#include "services/http/FormFile.h"
#include "services/requests/APIResponse.h"

namespace Pelnor::Services::DevTools {

// The arguments every operation shares, with their defaults. "Bypass" is adminUse and
// forceReset together: the record and the static data are skipped.
struct DataLoaderArgs {
    std::optional<std::string> dataKey{};    // member of the answer's data
    std::optional<std::string> serverUrl{};  // admin requests only
    Libs::JSON::JSONObjectPtr parameters{};  // the request's parameters
    std::optional<std::string> cacheKey{};   // none: nothing is stored
    bool useOrgSlug = true;
    bool useAppSlug = true;
    bool isList = true;                                  // the data is an array (else one object)
    std::optional<std::string> pathInStreamingAssets{};  // the fallback in the static data
    bool adminUse = false;                               // PostAsAdmin instead of Post
    bool poolRequest = false;
    bool forceReset = false;
    bool needSDKInitialized = true;
    std::shared_ptr<Request::FormFile> file{};
    int32_t nbCacheTime = 3;
    Cache::TIME_UNIT timeUnit = Cache::TIME_UNIT::Hours;
    std::optional<Cache::DataCache::ENVIRONMENT> environment{};  // of the record key

    bool Bypass() const { return adminUse && forceReset; }
};

class DataLoader {
public:
    using JSONArrayPtr = Libs::JSON::JSONArrayPtr;
    using JSONObjectPtr = Libs::JSON::JSONObjectPtr;
    using ENVIRONMENT = Cache::DataCache::ENVIRONMENT;
    template <class T>
    using RecordList = Tools::Extensions::JSONExtensions::RecordList<T>;
    template <class T>
    using RecordMap = Platform::Dictionary<std::string, std::shared_ptr<T>>;

    using Args = DataLoaderArgs;

    static Platform::Promise<JSONArrayPtr> GetJSONArray(const std::string& route, const Args& args = {});
    // Records of T (a JSON-backed record type); isList false asks for one object.
    template <class T>
    static Platform::Promise<RecordList<T>> GetData(const std::string& route, const Args& args = {});
    template <class T>
    static Platform::Promise<RecordList<T>> GetList(const std::string& route, Args args = {}) {
        args.isList = true;
        return GetData<T>(route, args);
    }
    // The first record, or none when the answer holds none.
    template <class T>
    static Platform::Promise<std::shared_ptr<T>> GetOne(const std::string& route, Args args = {}) {
        args.isList = false;
        return GetData<T>(route, args).Then([](const RecordList<T>& list) {
            return list.empty() ? std::shared_ptr<T>() : list.front();
        });
    }
    // A map text -> T from an object. An expired record is not delivered by this operation.
    template <class T>
    static Platform::Promise<RecordMap<T>> GetMap(const std::string& route, const Args& args = {});

    // The network roads. They reject with "OFFLINE SELECTED" (arrays) or "SETUP NO INTERNET"
    // (objects) for a route that is neither admin nor "public", and with "dataKey should be
    // defined" for a list without a data key.
    static Platform::Promise<JSONArrayPtr> GetInternetArray(const std::string& route, const Args& args = {});
    static Platform::Promise<JSONObjectPtr> GetInternetObject(const std::string& route,
                                                              const Args& args = {});

    // Replays the parked requests (the system's one request pool).
    static Platform::Promise<bool> FlushRequestsPool(bool isSDKInit = false);

private:
    // What one call remembers while its fetch runs.
    template <class D>
    struct Call {
        std::optional<D> fresh;
        bool stored = false;
    };

    static bool MayGoOnline(const std::string& route, const Args& args);
    // A network road: the offline rule, the send, `convert` of the answer's data, parking.
    template <class R, class Convert>
    static Platform::Promise<R> Fetch(const std::string& route, const Args& args, const char* offline,
                                      Convert convert);
    static Platform::Promise<std::shared_ptr<Request::APIResponse>> Send(const std::string& route,
                                                                         const Args& args);
    // Parks the request (with the call's own copy of the parameters) when it could not reach its
    // host; the error goes on unchanged.
    static std::exception_ptr ParkWhenOffline(const std::string& route, const Args& args,
                                              std::exception_ptr error);
    // A fetch whose result nobody waits for any more: its failure is logged.
    template <class P>
    static void Background(const std::string& route, const P& fetch) {
        fetch.Catch([route](const std::exception_ptr& error) { LogLateFailure(route, error); });
    }
    static void LogLateFailure(const std::string& route, const std::exception_ptr& error);

    static JSONArrayPtr Copy(const JSONArrayPtr& array);
    static JSONObjectPtr Copy(const JSONObjectPtr& object);
    // A copy of the record's data as an array (none when it holds none).
    static JSONArrayPtr RecordArray(const std::shared_ptr<Cache::CachedData>& record);
    static Libs::JSON::JSONNodePtr StaticData(const std::optional<std::string>& path);

    template <class T>
    static RecordList<T> Records(const JSONArrayPtr& array) {
        return Tools::Extensions::JSONExtensions::ConvertIntoList<T>(array).value_or(RecordList<T>{});
    }
    template <class T>
    static RecordMap<T> Map(const JSONObjectPtr& object) {
        RecordMap<T> map;
        for (auto& [key, record] : Tools::Extensions::JSONExtensions::ConvertIntoDictionary<T>(object))
            map[key] = std::move(record);
        return map;
    }
    // The record keeps its own tree: a text copy of the records.
    template <class T>
    static void Store(const Args& args, const RecordList<T>& list) {
        Cache::DataCache::CacheJSONArray(*args.cacheKey,
                                         Tools::Extensions::JSONExtensions::ConvertIntoJSONArray<T>(list),
                                         args.nbCacheTime, args.timeUnit, false, args.environment);
    }
};

// ---- Templates -------------------------------------------------------------------------------

template <class T>
Platform::Promise<DataLoader::RecordList<T>> DataLoader::GetData(const std::string& route, const Args& args) {
    using List = RecordList<T>;
    std::shared_ptr<Cache::CachedData> record;
    if (args.cacheKey && !args.Bypass()) {
        Cache::DataCache::GetJSONArray(*args.cacheKey, record, false, args.environment);
        if (record && record->IsValid())
            return Platform::Promise<List>::Resolved(Records<T>(RecordArray(record)));
    }
    auto call = std::make_shared<Call<List>>();
    auto fetch = GetInternetArray(route, args).Then([args, call](const JSONArrayPtr& array) {
        List list = Records<T>(array);
        if (args.cacheKey) {
            std::shared_ptr<Cache::CachedData> previous;
            Cache::DataCache::GetJSONArray(*args.cacheKey, previous, false, args.environment);
            if (JSONArrayPtr before = RecordArray(previous)) {
                List old = Records<T>(before);
                for (auto& fresh : list) {
                    if (!fresh) continue;
                    for (auto& kept : old) {
                        if (kept && fresh->IsSame(kept.get())) {
                            kept->Update(fresh.get());
                            fresh = kept;
                            break;
                        }
                    }
                }
            }
            Store<T>(args, list);
            call->stored = true;
        }
        call->fresh = list;
        return list;
    });
    if (record) {
        Background(route, fetch);
        return Platform::Promise<List>::Resolved(Records<T>(RecordArray(record)));
    }
    if (args.pathInStreamingAssets && !args.Bypass()) {
        Libs::JSON::JSONNodePtr fallback = StaticData(args.pathInStreamingAssets);
        if (fallback != nullptr && fallback->IsArray()) {
            Background(route, fetch);
            if (call->fresh) return Platform::Promise<List>::Resolved(*call->fresh);
            List list = Records<T>(Copy(fallback.AsArray()));
            if (args.cacheKey && !call->stored) Store<T>(args, list);
            return Platform::Promise<List>::Resolved(list);
        }
    }
    return fetch;
}

template <class T>
Platform::Promise<DataLoader::RecordMap<T>> DataLoader::GetMap(const std::string& route, const Args& args) {
    using Map_ = RecordMap<T>;
    if (args.cacheKey && !args.Bypass()) {
        if (auto map = Cache::DataCache::GetDictionary<T>(*args.cacheKey, false, args.environment))
            return Platform::Promise<Map_>::Resolved(*map);
    }
    auto call = std::make_shared<Call<Map_>>();
    auto finish = [args, call](const JSONObjectPtr& object) {
        if (call->stored) {
            if (auto map = Cache::DataCache::GetDictionary<T>(*args.cacheKey, false, args.environment))
                return *map;
        }
        Map_ map = Map<T>(object);
        if (args.cacheKey && !call->stored)
            Cache::DataCache::CacheDictionary(*args.cacheKey, map, args.nbCacheTime, args.timeUnit, false,
                                              args.environment);
        return map;
    };
    auto fetch = GetInternetObject(route, args).Then([args, call](const JSONObjectPtr& object) {
        if (args.cacheKey) {
            Cache::DataCache::CacheDictionary(*args.cacheKey, Map<T>(object), args.nbCacheTime, args.timeUnit,
                                              false, args.environment);
            call->stored = true;
        }
        return object;
    });
    if (args.pathInStreamingAssets && !args.Bypass()) {
        Libs::JSON::JSONNodePtr fallback = StaticData(args.pathInStreamingAssets);
        if (fallback != nullptr && fallback->IsObject() && !fallback->IsArray()) {
            Background(route, fetch);
            return Platform::Promise<Map_>::Resolved(finish(Copy(fallback.AsObject())));
        }
    }
    return fetch.Then(finish);
}

}  // namespace Pelnor::Services::DevTools
