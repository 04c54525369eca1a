/*
 * Delivers backend data from a stored record, the static data or the network, and stores what it
 * fetches. GetJSONArray starts a fetch unless a valid record answers, then picks the first source
 * that is ready; the shared Call object tells it what the fetch has already done. The network
 * roads meet in Fetch, which applies the offline rule, sends through Send, converts the answer and
 * may park a request that found no host.
 */
#include "services/requests/DataLoader.h"

#include <exception>
#include <utility>

#include "foundation/logging/KernixLog.h"
#include "platform/core/Exceptions.h"
#include "services/requests/APIRequest.h"
#include "services/requests/RequestHandler.h"
#include "services/requests/RequestsPool.h"

namespace Pelnor::Services::DevTools {

using Cache::DataCache;
using Libs::JSON::JSONArray;
using Libs::JSON::JSONNode;
using Libs::JSON::JSONNodePtr;
using Request::APIRequest;
using Request::APIResponse;
using Request::RequestHandler;
using Request::RequestsPool;
using Services::UI::ZenthicConsole::KernixLog;
using Tools::KernixData::KernixStaticData;

// ---- Helpers -----------------------------------------------------------------------------------

bool DataLoader::MayGoOnline(const std::string& route, const Args& args) {
    // The word may stand anywhere in the route: "/public/news" passes without adminUse,
    // "/custom_user_data/get" does not.
    return args.adminUse || route.find("public") != std::string::npos;
}

Platform::Promise<std::shared_ptr<APIResponse>> DataLoader::Send(const std::string& route, const Args& args) {
    // The lambda holds its own copies of route and args, since with poolRequest it runs once the
    // flush has settled, when the caller's references may be gone.
    auto send = [route, args] {
        if (args.adminUse)
            return RequestHandler::PostAsAdmin(route, args.serverUrl, args.parameters, args.useOrgSlug,
                                               args.useAppSlug, false, args.file, std::nullopt);
        return RequestHandler::Post(route, args.parameters, args.needSDKInitialized, args.file);
    };
    if (!args.poolRequest) return send();
    return FlushRequestsPool(false).Then([send](bool) { return send(); });
}

std::exception_ptr DataLoader::ParkWhenOffline(const std::string& route, const Args& args,
                                               std::exception_ptr error) {
    // The match is on the exact text of the error, so a changed wording would stop the parking.
    // Other failures are passed on without being kept for a replay.
    if (args.poolRequest && Platform::MessageOf(error) == "Cannot resolve destination host")
        RequestsPool::Shared().AddRequest(
            std::make_shared<APIRequest>(route, args.parameters, args.useAppSlug));
    return error;
}

void DataLoader::LogLateFailure(const std::string& route, const std::exception_ptr& error) {
    KernixLog::LogWarning(KernixLog::LogSource::Web,
                          "DataLoader: the refresh of " + route +
                              " failed after stored data was given: " + Platform::MessageOf(error));
}

DataLoader::JSONArrayPtr DataLoader::Copy(const JSONArrayPtr& array) {
    if (array == nullptr) return nullptr;
    JSONNodePtr copy = JSONNode::Parse(array->ToString());
    // Text that does not parse to an array gives an empty array, while a null source stays null,
    // so a caller can still tell no data from an empty list.
    return copy != nullptr && copy->IsArray() ? copy.AsArray() : JSONArrayPtr(std::make_shared<JSONArray>());
}

DataLoader::JSONObjectPtr DataLoader::Copy(const JSONObjectPtr& object) {
    return Request::CopyObject(object);
}

DataLoader::JSONArrayPtr DataLoader::RecordArray(const std::shared_ptr<Cache::CachedData>& record) {
    if (!record) return nullptr;
    return Copy(record->GetJSONArray());
}

JSONNodePtr DataLoader::StaticData(const std::optional<std::string>& path) {
    if (!path) return nullptr;
    return KernixStaticData::Instance()->GetJSON(*path, nullptr);
}

// ---- Network -----------------------------------------------------------------------------------

template <class R, class Convert>
Platform::Promise<R> DataLoader::Fetch(const std::string& route, const Args& args, const char* offline,
                                       Convert convert) {
    if (!MayGoOnline(route, args)) return Platform::Promise<R>::Rejected(Platform::Exception(offline));
    // A pooled request may wait for the replay and may be parked: it keeps the parameters as they
    // were at the call, whatever the caller does with its object afterwards.
    Args own = args;
    if (own.poolRequest) own.parameters = Copy(args.parameters);
    return Send(route, own)
        .Then([args, convert](const std::shared_ptr<APIResponse>& response) {
            JSONObjectPtr data = response->Data();
            if (data == nullptr) data = JSONObjectPtr(std::make_shared<Libs::JSON::JSONObject>());
            return convert(args, data);
        })
        .Catch([route, own](std::exception_ptr error) -> Platform::Promise<R> {
            // Standing after Then, this also receives what convert throws; such an error, like the
            // one for a missing dataKey, does not match the host text and goes on unparked.
            return Platform::Promise<R>::Rejected(ParkWhenOffline(route, own, std::move(error)));
        });
}

Platform::Promise<DataLoader::JSONArrayPtr> DataLoader::GetInternetArray(const std::string& route,
                                                                         const Args& args) {
    return Fetch<JSONArrayPtr>(
        route, args, "OFFLINE SELECTED", [](const Args& args, const JSONObjectPtr& data) {
            if (args.isList) {
                if (!args.dataKey) throw Platform::Exception("dataKey should be defined");
                JSONArrayPtr list = data[*args.dataKey].AsArray();
                return list != nullptr ? list : JSONArrayPtr(std::make_shared<JSONArray>());
            }
            JSONArrayPtr one(std::make_shared<JSONArray>());
            JSONNodePtr item = args.dataKey ? JSONNodePtr(data[*args.dataKey]) : JSONNodePtr(data);
            // With dataKey "profile", {"profile":{"id":7}} gives a list of one object; a null or
            // non-object member gives an empty list.
            if (!JSONNode::IsNullLike(item.get()) && item->IsObject() && !item->IsArray()) one->Add(item);
            return one;
        });
}

Platform::Promise<DataLoader::JSONObjectPtr> DataLoader::GetInternetObject(const std::string& route,
                                                                           const Args& args) {
    return Fetch<JSONObjectPtr>(route, args, "SETUP NO INTERNET",
                                [](const Args& args, const JSONObjectPtr& data) {
                                    return args.dataKey ? data[*args.dataKey].AsObject() : data;
                                });
}

Platform::Promise<bool> DataLoader::FlushRequestsPool(bool isSDKInit) {
    return RequestsPool::Shared().Flush(isSDKInit);
}

// ---- Arrays ------------------------------------------------------------------------------------

Platform::Promise<DataLoader::JSONArrayPtr> DataLoader::GetJSONArray(const std::string& route,
                                                                     const Args& args) {
    std::shared_ptr<Cache::CachedData> record;
    if (args.cacheKey && !args.Bypass()) {
        DataCache::GetJSONArray(*args.cacheKey, record, false, args.environment);
        // A valid record returns before the fetch is created, so no request goes out. An expired
        // one stays in record for use further down.
        if (record && record->IsValid())
            return Platform::Promise<JSONArrayPtr>::Resolved(RecordArray(record));
    }
    Args listArgs = args;
    // The caller's isList is overridden, so a fetch on this road needs a dataKey.
    listArgs.isList = true;
    // Shared with the fetch's callback, which may run after this method has returned.
    auto call = std::make_shared<Call<JSONArrayPtr>>();
    auto fetch = GetInternetArray(route, listArgs).Then([args, call](const JSONArrayPtr& array) {
        if (args.cacheKey) {
            // The cache gets a copy because the same array is delivered to the caller, who may
            // change it.
            DataCache::CacheJSONArray(*args.cacheKey, Copy(array), args.nbCacheTime, args.timeUnit, false,
                                      args.environment);
            call->stored = true;
        }
        call->fresh = array;
        return array;
    });
    // A record that is still here has expired: it answers now, and the running fetch replaces it
    // for later calls if it succeeds.
    if (record) {
        Background(route, fetch);
        return Platform::Promise<JSONArrayPtr>::Resolved(RecordArray(record));
    }
    if (args.pathInStreamingAssets && !args.Bypass()) {
        JSONNodePtr fallback = StaticData(args.pathInStreamingAssets);
        if (fallback != nullptr && fallback->IsArray()) {
            Background(route, fetch);
            // The fetch may already have settled by this point, and its answer is preferred to the
            // static data.
            if (call->fresh) return Platform::Promise<JSONArrayPtr>::Resolved(*call->fresh);
            JSONArrayPtr array = fallback.AsArray();
            // The static data is stored with the same lifetime as a fetched answer, but not over
            // one that the fetch has already stored.
            if (args.cacheKey && !call->stored)
                DataCache::CacheJSONArray(*args.cacheKey, Copy(array), args.nbCacheTime, args.timeUnit, false,
                                          args.environment);
            return Platform::Promise<JSONArrayPtr>::Resolved(array);
        }
    }
    // With no record and no usable static data, the caller waits for the fetch and receives its
    // failure too.
    return fetch;
}

}  // namespace Pelnor::Services::DevTools
