/*
 * Queues backend requests and replays them one at a time, oldest first. AddRequest appends, trims
 * the front and has the store record both; Flush starts State::Next, which sends one request and
 * calls itself again from the answer, until the end of the list is reached or a send fails. The
 * callbacks share ownership of the state, so a replay can finish after the pool object is gone.
 * The list is changed before the store is told, because the store may write it out whole.
 */
#include "services/requests/RequestsPool.h"

#include <algorithm>
#include <utility>

#include "engine/core/HostLocal.h"
#include "engine/core/Object.h"
#include "foundation/dispatch/MainThreadExecutor.h"
#include "foundation/logging/KernixLog.h"
#include "services/requests/PelnorError.h"
#include "services/requests/RequestHandler.h"
#include "services/requests/RequestLinks.h"
#include "services/requests/RequestsPoolStore.h"

namespace Pelnor::Services::DevTools::Request {

using Tools::Runtime::MainThreadExecutor;
using UI::ZenthicConsole::KernixLog;
using LogSource = KernixLog::LogSource;

struct RequestsPool::State : std::enable_shared_from_this<State> {
    std::vector<std::shared_ptr<APIRequest>> requests;
    std::optional<Platform::Promise<bool>> inFlight;
    bool inFlightIsSDKInit = false;
    RequestsPoolStore store{CACHE_KEY};
    size_t dropped = 0;  // since the last warning

    // Looks the request up by pointer, since positions can shift during a send and Trim may
    // already have dropped it; then there is nothing to record. The store gets the position from
    // before the erase.
    void Remove(const std::shared_ptr<APIRequest>& request) {
        auto it = std::find(requests.begin(), requests.end(), request);
        if (it == requests.end()) return;
        const auto index = static_cast<size_t>(it - requests.begin());
        requests.erase(it);
        store.Removed(requests, index);
    }

    // Drops the oldest requests past the bound; the count is told once per burst, at the next
    // frame pass.
    size_t Trim() {
        if (requests.size() <= MaxRequests) return 0;
        const size_t excess = requests.size() - MaxRequests;
        requests.erase(requests.begin(), requests.begin() + static_cast<std::ptrdiff_t>(excess));
        // Only the first drop of a burst schedules the warning, and the callback reads the total
        // when it runs: drops of 1, 1 and 3 before it give one warning that says 5.
        if (dropped == 0)
            MainThreadExecutor::ExecuteInFrame([weak = weak_from_this()] {
                auto self = weak.lock();
                if (!self) return;
                KernixLog::LogWarning(LogSource::Web,
                                      "RequestsPool: " + std::to_string(self->dropped) +
                                          " parked requests were dropped, the oldest first, to "
                                          "keep at most " +
                                          std::to_string(MaxRequests) + ".");
                self->dropped = 0;
            });
        dropped += excess;
        return excess;
    }

    // Replays the requests from `index` on; the requests before it are waiting for a session.
    static void Next(const std::shared_ptr<State>& self, bool isSDKInit, const Platform::Promise<bool>& flush,
                     size_t index) {
        while (index < self->requests.size() && self->requests[index]->UseAdmin() &&
               !RequestLinks::Current().IsSessionOpen(std::nullopt))
            ++index;  // sent as a member once one logs in; the request itself was never sent
        if (index >= self->requests.size()) {
            // Cleared before the promise resolves, so a Flush called from its continuation starts
            // a new replay.
            self->inFlight.reset();
            flush.TryResolve(self->requests.empty());
            return;
        }
        std::shared_ptr<APIRequest> request = self->requests[index];
        // While the SDK is starting, a user request must not wait for the login whose replay
        // this is.
        RequestHandler::ResponsePromise send =
            request->UseAdmin()
                ? RequestHandler::PostAsAdmin(request->Route(), std::nullopt, request->Parameters(), true,
                                              request->UseAppSlug(), false, nullptr)
                : RequestHandler::Post(request->Route(), request->Parameters(), !isSDKInit, nullptr);
        send.Then([self, request, isSDKInit, flush, index](const std::shared_ptr<APIResponse>&) {
                self->Remove(request);
                // The removal moved the next request into this position, so index is not raised:
                // with A, B, C and index 0, removing A leaves B at 0.
                Next(self, isSDKInit, flush, index);
            })
            .Catch([self, request, isSDKInit, flush, index](std::exception_ptr error) {
                try {
                    std::rethrow_exception(std::move(error));
                } catch (const PelnorError& e) {
                    // The backend has it and said no: sending it again would change nothing.
                    KernixLog::Log(LogSource::Web, "A pooled request to " + request->Route() +
                                                       " was answered with the error " + ToString(e.Code()) +
                                                       "; it leaves the pool.");
                    self->Remove(request);
                    Next(self, isSDKInit, flush, index);
                    return;
                } catch (const std::exception& e) {
                    KernixLog::Log(LogSource::Web, "A pooled request to " + request->Route() +
                                                       " could not be sent (" + e.what() +
                                                       "); it stays pooled.");
                } catch (...) {
                }
                // The failed request and those behind it keep their places, so the next flush
                // tries them in the same order.
                self->inFlight.reset();
                flush.TryResolve(false);
            });
    }
};

RequestsPool::RequestsPool() : state(std::make_shared<State>()) {
    state->requests = state->store.Load();
    // These drops leave no journal lines, so positions recorded later would point at the wrong
    // stored items; Diverged makes the next change write the whole list.
    if (state->Trim()) state->store.Diverged();
}

namespace {
struct SharedPool : Engine::Object {
    RequestsPool pool;
};
}  // namespace

RequestsPool& RequestsPool::Shared() {
    return Engine::HostLocal<SharedPool>::Get().pool;
}

void RequestsPool::AddRequest(std::shared_ptr<APIRequest> request) {
    if (!request) return;
    state->requests.push_back(std::move(request));
    // Trim cuts from the front, so the new request stays last, where Parked reads it. With 10000
    // parked, one more makes 10001 and Trim returns 1.
    const size_t dropped = state->Trim();
    state->store.Parked(state->requests, dropped);
}

Platform::Promise<bool> RequestsPool::Flush(bool isSDKInit) {
    if (state->inFlight) {
        // The replay in flight posts its user requests after the SDK login; the login's own
        // replay waiting for it would wait for itself.
        if (isSDKInit && !state->inFlightIsSDKInit) return Platform::Promise<bool>::Resolved(false);
        return *state->inFlight;
    }
    if (state->requests.empty()) return Platform::Promise<bool>::Resolved(true);
    Platform::Promise<bool> flush;
    // Must be set before Next, which can finish within the call when only admin requests are
    // parked and no session is open. Set afterwards, it would leave a finished promise for later
    // flushes to be handed.
    state->inFlight = flush;
    state->inFlightIsSDKInit = isSDKInit;
    State::Next(state, isSDKInit, flush, 0);
    return flush;
}

const std::vector<std::shared_ptr<APIRequest>>& RequestsPool::PooledRequests() const {
    return state->requests;
}

}  // namespace Pelnor::Services::DevTools::Request
