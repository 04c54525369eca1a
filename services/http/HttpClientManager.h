// The one process-wide HTTP client for posts to outside endpoints. Posts go into one first-in,
// first-out queue and leave strictly one at a time, in the order handed over; each caller's task
// completes with its own response (any status) or fails with its own transport error, and a
// failed entry never holds up the ones behind it.
//
//   auto headers = HttpClientManager::RequestHeaders();
//   headers.SetAuthorization("Bearer", token);
//   Platform::HttpResponseMessage r =
//       co_await HttpClientManager::Instance().PostJsonAsync(endpoint, json, &headers);
//
// Posts may come from any thread (the queue takes one lock); an awaiting caller resumes where it
// awaited, on the main thread for the SDK's callers. Every send is bounded by Timeout(). A post
// given a time-out of its own is bounded from the moment it is handed over, its wait in the queue
// included: once that passes it leaves the queue, or its send is aborted, and its task fails with
// TimeoutException. A caller that gave up on a post never has it go out behind its back.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "platform/async/Task.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpContent.h"
#include "platform/net/HttpHeaders.h"
#include "platform/net/Uri.h"

namespace Pelnor::HTTPClient::Manager {

class HttpClientManager {
public:
    using Response = Platform::HttpResponseMessage;

    // The single instance, made with the shared client on first use.
    static HttpClientManager& Instance();
    // A new, empty header collection each time, to fill and pass to one post.
    static Platform::HttpRequestHeaders RequestHeaders();

    // The JSON text as "application/json; charset=utf-8", with Accept "application/json" added
    // to `headers` (the collection passed in is changed). Null headers: a fresh collection.
    // `timeoutMs` above 0: the post's own bound (above).
    Platform::Task<Response> PostJsonAsync(const std::string& endpoint, const std::string& json,
                                           Platform::HttpRequestHeaders* headers = nullptr,
                                           int64_t timeoutMs = 0);
    Platform::Task<Response> PostJsonAsync(const Platform::Uri& endpoint, const std::string& json,
                                           Platform::HttpRequestHeaders* headers = nullptr,
                                           int64_t timeoutMs = 0);
    // Any body. Endpoint text that is not an absolute URI, or a header the request refuses,
    // fails the task at once and queues nothing.
    Platform::Task<Response> PostAsync(const std::string& endpoint, Platform::HttpContent content,
                                       const Platform::HttpRequestHeaders* headers = nullptr,
                                       int64_t timeoutMs = 0);
    Platform::Task<Response> PostAsync(const Platform::Uri& endpoint, Platform::HttpContent content,
                                       const Platform::HttpRequestHeaders* headers = nullptr,
                                       int64_t timeoutMs = 0);

    // The bound of each send in milliseconds; its expiry fails that entry only.
    int64_t Timeout() const { return _httpClientInstance.Timeout(); }
    void SetTimeout(int64_t milliseconds) { _httpClientInstance.SetTimeout(milliseconds); }

    HttpClientManager(const HttpClientManager&) = delete;
    HttpClientManager& operator=(const HttpClientManager&) = delete;

private:
    struct QueueModel {
        Platform::HttpRequestMessage RequestMessage;
        std::shared_ptr<Response> ResponseMessage;
        Platform::TaskCompletionSource<Response> Task;
        Platform::CancellationTokenSource abort;     // ends the send of an expired entry
        Platform::CancellationTokenSource finished;  // stops the entry's own timer
    };

    HttpClientManager();
    static Platform::HttpRequestMessage CreatePostMessage(const Platform::Uri& endpoint,
                                                          const Platform::HttpRequestHeaders& headers,
                                                          Platform::HttpContent content);
    // Starts a drain unless one is running; the running drain takes every later entry.
    void FlushRequestsQueue();
    // Sends one entry; once it is answered (or fails), the next entry goes.
    void Send(const std::shared_ptr<QueueModel>& entry);
    // The next entry, or none (and the drain ends).
    std::shared_ptr<QueueModel> TakeNext();
    // The entry's own time-out passed: out of the queue, or its send aborted.
    void Expire(const std::shared_ptr<QueueModel>& entry, int64_t timeoutMs);

    Platform::HttpClient _httpClientInstance;
    std::mutex lock;
    std::deque<std::shared_ptr<QueueModel>> _requestQueue;
    bool _processingQueue = false;
};

}  // namespace Pelnor::HTTPClient::Manager
