// A stored queue of backend requests parked because the device had no network, replayed oldest
// first by Flush. Stored as a record list under "POOLED_REQUESTS" (never expires) with a journal
// of the changes since (services/requests/RequestsPoolStore.h), so a park costs little and parked
// requests survive a restart or a kill; a request leaves the pool once the backend has answered
// it, or when the pool is full: past MaxRequests the oldest go, with one warning per burst.
//
//   RequestsPool& pool = RequestsPool::Shared();
//   pool.AddRequest(std::make_shared<APIRequest>("/public/score", params));
//   pool.Flush().Then([](bool empty) { ... });
//
// Flush: a request answered with an error envelope is done (its code is logged); a request that
// failed on the way (network, HTTP, an answer that is not an envelope) stays where it is and ends
// the flush; an admin request waits in the pool while no member session is open. The flush
// resolves with whether the pool is empty, and two flushes at once share one, except that the
// SDK login's flush does not wait for a replay in flight (its user requests wait for that login):
// it resolves false at once. Main thread.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/Promise.h"
#include "services/requests/APIRequest.h"

namespace Pelnor::Services::DevTools::Request {

class RequestsPool {
public:
    static inline const std::string CACHE_KEY = "POOLED_REQUESTS";
    static constexpr size_t MaxRequests = 10000;

    // Loads the stored pool (an empty one when there is no valid stored pool).
    RequestsPool();

    // The one pool of the running host (made, and loaded, on first use).
    static RequestsPool& Shared();

    void AddRequest(std::shared_ptr<APIRequest> request);
    Platform::Promise<bool> Flush(bool isSDKInit = false);

    // The parked requests, oldest first.
    const std::vector<std::shared_ptr<APIRequest>>& PooledRequests() const;

private:
    struct State;
    std::shared_ptr<State> state;
};

}  // namespace Pelnor::Services::DevTools::Request
