#include "services/http/HttpClientManager.h"

#include <algorithm>

namespace Pelnor::HTTPClient::Manager {

HttpClientManager& HttpClientManager::Instance() {
    // Never destroyed: sends still in flight at exit keep a valid manager to report to.
    static HttpClientManager* instance = new HttpClientManager();
    return *instance;
}

HttpClientManager::HttpClientManager() {
    _httpClientInstance.DefaultRequestHeaders().SetConnectionClose(false);
    Platform::HttpClient::SetDnsRefreshTimeout(60000);
    // TLS 1.2 and later only: the platform's client accepts nothing older. The connect and
    // stall limits of the platform bound each send further, within Timeout().
}

Platform::HttpRequestHeaders HttpClientManager::RequestHeaders() {
    return Platform::HttpRequestHeaders();
}

Platform::Task<HttpClientManager::Response> HttpClientManager::PostJsonAsync(
    const std::string& endpoint, const std::string& json, Platform::HttpRequestHeaders* headers,
    int64_t timeoutMs) {
    try {
        return Instance().PostJsonAsync(Platform::Uri(endpoint), json, headers, timeoutMs);
    } catch (...) {
        return Platform::Task<>::FromException<Response>(std::current_exception());
    }
}

Platform::Task<HttpClientManager::Response> HttpClientManager::PostJsonAsync(
    const Platform::Uri& endpoint, const std::string& json, Platform::HttpRequestHeaders* headers,
    int64_t timeoutMs) {
    Platform::HttpRequestHeaders fresh;
    if (!headers) headers = &fresh;
    headers->AddAccept("application/json");
    // Labelled as JSON: some publish endpoints refuse a JSON body sent as text/plain.
    return Instance().PostAsync(endpoint, Platform::StringContent(json, "application/json"), headers,
                                timeoutMs);
}

Platform::Task<HttpClientManager::Response> HttpClientManager::PostAsync(
    const std::string& endpoint, Platform::HttpContent content, const Platform::HttpRequestHeaders* headers,
    int64_t timeoutMs) {
    try {
        return Instance().PostAsync(Platform::Uri(endpoint), std::move(content), headers, timeoutMs);
    } catch (...) {
        return Platform::Task<>::FromException<Response>(std::current_exception());
    }
}

Platform::Task<HttpClientManager::Response> HttpClientManager::PostAsync(
    const Platform::Uri& endpoint, Platform::HttpContent content, const Platform::HttpRequestHeaders* headers,
    int64_t timeoutMs) {
    auto entry = std::make_shared<QueueModel>();
    try {
        entry->RequestMessage =
            CreatePostMessage(endpoint, headers ? *headers : RequestHeaders(), std::move(content));
    } catch (...) {
        return Platform::Task<>::FromException<Response>(std::current_exception());
    }
    auto task = entry->Task.GetTask();
    if (timeoutMs > 0) {
        // The timer holds the entry weakly: an answered entry stops it and is gone.
        auto timer = Platform::Task<>::Delay(timeoutMs, entry->finished.Token());
        timer.OnCompleted([this, timer, weak = std::weak_ptr<QueueModel>(entry), timeoutMs] {
            if (!timer.IsCompletedSuccessfully()) return;
            if (auto expired = weak.lock()) Expire(expired, timeoutMs);
        });
    }
    {
        std::lock_guard l(lock);
        _requestQueue.push_back(entry);
    }
    FlushRequestsQueue();
    return task;
}

void HttpClientManager::Expire(const std::shared_ptr<QueueModel>& entry, int64_t timeoutMs) {
    bool queued = false;
    {
        std::lock_guard l(lock);
        auto it = std::find(_requestQueue.begin(), _requestQueue.end(), entry);
        if (it != _requestQueue.end()) {
            _requestQueue.erase(it);
            queued = true;
        }
    }
    const std::string after = "The request was not answered within " + std::to_string(timeoutMs) + " ms; ";
    if (!entry->Task.TrySetException(std::make_exception_ptr(Platform::TimeoutException(
            after + (queued ? "it left the queue unsent." : "its send was aborted.")))))
        return;  // answered meanwhile
    // A send on its way ends now; its completion lets the next entry go.
    if (!queued) entry->abort.Cancel();
}

Platform::HttpRequestMessage HttpClientManager::CreatePostMessage(const Platform::Uri& endpoint,
                                                                  const Platform::HttpRequestHeaders& headers,
                                                                  Platform::HttpContent content) {
    Platform::HttpRequestMessage request("POST", endpoint.AbsoluteUri());
    for (auto& [name, values] : headers.All()) request.Headers().Add(name, values);
    if (headers.ConnectionClose()) request.Headers().SetConnectionClose(headers.ConnectionClose());
    request.SetContent(std::move(content));
    return request;
}

void HttpClientManager::FlushRequestsQueue() {
    std::shared_ptr<QueueModel> first;
    {
        std::lock_guard l(lock);
        if (_processingQueue || _requestQueue.empty()) return;
        _processingQueue = true;
        first = _requestQueue.front();
        _requestQueue.pop_front();
    }
    Send(first);
}

std::shared_ptr<HttpClientManager::QueueModel> HttpClientManager::TakeNext() {
    std::lock_guard l(lock);
    if (_requestQueue.empty()) {
        _processingQueue = false;
        return nullptr;
    }
    auto next = _requestQueue.front();
    _requestQueue.pop_front();
    return next;
}

void HttpClientManager::Send(const std::shared_ptr<QueueModel>& entry) {
    Platform::Task<Response> send;
    try {
        // An entry that expired on its way out of the queue is cancelled before it leaves.
        send = _httpClientInstance.SendAsync(std::move(entry->RequestMessage), entry->abort.Token());
    } catch (...) {
        entry->Task.TrySetException(std::current_exception());
        entry->finished.Cancel();
        if (auto next = TakeNext()) Send(next);
        return;
    }
    // The platform completes the send once the whole body has been read, on its own thread.
    send.OnCompleted([this, entry, send] {
        if (send.IsCompletedSuccessfully()) {
            entry->ResponseMessage = std::make_shared<Response>(send.Result());
            entry->Task.TrySetResult(*entry->ResponseMessage);
        } else {
            auto error = send.Exception();
            entry->Task.TrySetException(error ? error
                                              : std::make_exception_ptr(Platform::TaskCanceledException()));
        }
        entry->finished.Cancel();
        if (auto next = TakeNext()) Send(next);
    });
}

}  // namespace Pelnor::HTTPClient::Manager
