/*
 * Turns a request plus the client's settings into one libcurl transfer, and the finished transfer
 * into the result of a task. SendAsync gathers headers, body and bounds, hands the transfer to the
 * transport and returns its task without waiting for the answer. The transfer's done callback
 * later builds a response or an exception and queues a worker that completes the task. GetAsync
 * and PostAsync only build a request and go through SendAsync. Copies of a client share one
 * Settings object, so a change made through one copy shows in the others.
 */
#include "platform/net/HttpClient.h"

#include <atomic>
#include <mutex>
#include <utility>

#include "platform/async/WorkerPool.h"
#include "platform/net/CurlTransport.h"

namespace Platform {

namespace {

// Shared by every client of the process and read by SendAsync outside any settings lock, hence
// atomic.
std::atomic<int64_t> dnsRefreshMs{120000};

// Looks at the transfer's own failure kind first, because it says more than the curl code that
// comes with it; only when that kind is None does the curl code choose the message.
std::exception_ptr TransportError(const detail::CurlTransfer& t) {
    const std::string where = " (" + t.Host() + ":" + std::to_string(t.Port()) + ")";
    // The error buffer can be empty even though the transfer failed; curl's general text for the
    // code then stands in.
    const std::string curlText = t.errorText[0] ? std::string(t.errorText) : curl_easy_strerror(t.code);
    auto failed = [&](const std::string& text) {
        return std::make_exception_ptr(HttpRequestException(text + where));
    };
    switch (t.failure) {
        case detail::TransferFailure::ConnectTimeout:
            return failed("The connection timed out after " + detail::SecondsText(t.limits.connectTimeoutMs) +
                          " seconds");
        case detail::TransferFailure::Stalled:
            return failed("The response stalled: no data for " +
                          detail::SecondsText(t.limits.stallTimeoutMs) + " seconds");
        case detail::TransferFailure::TooLarge:
            return failed("The response is larger than the limit of " +
                          std::to_string(t.limits.maxResponseBytes) + " bytes");
        case detail::TransferFailure::HeadersCutOff:
            return failed("The response ended prematurely: the answer's headers were cut off");
        case detail::TransferFailure::HeadersTooLarge:
            return failed("The response failed: the answer's headers are too large");
        case detail::TransferFailure::TooSlow:
            return failed("Transfer too slow: fewer than " + std::to_string(t.limits.minRateBytes) +
                          " bytes in " + detail::SecondsText(t.limits.minRateWindowMs) + " seconds");
        case detail::TransferFailure::RedirectRefused:
            // failureText carries the details of this case, so the host and port suffix is left
            // off.
            return std::make_exception_ptr(HttpRequestException("Redirect refused: " + t.failureText));
        case detail::TransferFailure::None:
            break;
    }
    switch (t.code) {
        case CURLE_COULDNT_RESOLVE_HOST:
            return std::make_exception_ptr(HttpRequestException("Name or service not known" + where));
        case CURLE_COULDNT_CONNECT:
            return std::make_exception_ptr(HttpRequestException("Connection refused" + where));
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE:
        case CURLE_RECV_ERROR:
            return std::make_exception_ptr(
                HttpRequestException("The response ended prematurely. (" + curlText + ")"));
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
            return std::make_exception_ptr(
                HttpRequestException("The SSL connection could not be established. (" + curlText + ")"));
        default:
            return std::make_exception_ptr(
                HttpRequestException("An error occurred while sending the request. (" + curlText + ")"));
    }
}

}  // namespace

void HttpResponseMessage::EnsureSuccessStatusCode() const {
    if (IsSuccessStatusCode()) return;
    throw HttpRequestException("Response status code does not indicate success: " + std::to_string(status) +
                               " (" + reason + ").");
}

struct HttpClient::Settings {
    std::mutex lock;
    HttpRequestHeaders defaults;
    int64_t timeoutMs = DefaultTimeoutMs;
    TransferLimits limits;
};

HttpClient::HttpClient() : settings(std::make_shared<Settings>()) {}

// One time-out serves as the bound for the whole send, the connect and a stall: Bounded(5000,
// 1024) gives each of them 5 seconds and the answer 1024 bytes. The remaining limits keep their
// defaults. SetTimeout comes first, so a time-out of 0 or below throws before any limits are
// stored.
HttpClient HttpClient::Bounded(int64_t timeoutMs, int64_t maxResponseBytes) {
    HttpClient client;
    client.SetTimeout(timeoutMs);
    TransferLimits limits;
    limits.maxResponseBytes = maxResponseBytes;
    limits.connectTimeoutMs = timeoutMs;
    limits.stallTimeoutMs = timeoutMs;
    client.SetLimits(limits);
    return client;
}

HttpRequestHeaders& HttpClient::DefaultRequestHeaders() {
    // This refers into the shared settings: changes reach later sends of every copy of the client,
    // and the reference is valid only while one of those copies, or another holder of the
    // settings, lives.
    return settings->defaults;
}

int64_t HttpClient::Timeout() const {
    std::lock_guard l(settings->lock);
    return settings->timeoutMs;
}

void HttpClient::SetTimeout(int64_t milliseconds) {
    if (milliseconds <= 0)
        throw ArgumentOutOfRangeException("value", "The time-out must be a positive number of milliseconds.");
    std::lock_guard l(settings->lock);
    settings->timeoutMs = milliseconds;
}

TransferLimits HttpClient::Limits() const {
    std::lock_guard l(settings->lock);
    return settings->limits;
}

void HttpClient::SetLimits(const TransferLimits& limits) {
    std::lock_guard l(settings->lock);
    // Limits() gives back the normalized values, not necessarily the ones passed in.
    settings->limits = limits.Normalized();
}

void HttpClient::SetDnsRefreshTimeout(int64_t milliseconds) {
    // A negative time counts as 0.
    dnsRefreshMs = std::max<int64_t>(0, milliseconds);
}
int64_t HttpClient::DnsRefreshTimeout() {
    return dnsRefreshMs;
}

Task<HttpResponseMessage> HttpClient::SendAsync(HttpRequestMessage request,
                                                const CancellationToken& cancellationToken) {
    auto t = std::make_shared<detail::CurlTransfer>();
    bool close = false;
    // A bad address or another error in this block becomes a failed task, so the caller meets it
    // when awaiting, not at the call.
    try {
        t->url = Uri(request.RequestUri()).AbsoluteUri();
        t->method = request.Method();
        std::lock_guard l(settings->lock);
        t->timeoutMs = settings->timeoutMs;
        // The request's limits replace the client's as a whole; the two sets are not merged field
        // by field.
        t->limits = request.Limits().value_or(settings->limits);
        close = settings->defaults.ConnectionClose().value_or(false);
        for (auto& [name, values] : settings->defaults.All()) {
            // Matching is by name, not by value: if the defaults hold two Accept values and the
            // request holds one, only the request's one is sent.
            if (request.Headers().Contains(name)) continue;  // the request's own header wins
            for (auto& v : values) t->headers.emplace_back(name, v);
        }
    } catch (...) {
        return Task<>::FromException<HttpResponseMessage>(std::current_exception());
    }
    // Either side can ask for the close, but a request cannot take back the client's: true on the
    // client and false on the request still closes.
    close = close || request.Headers().ConnectionClose().value_or(false);
    for (auto& [name, values] : request.Headers().All()) {
        for (auto& v : values) t->headers.emplace_back(name, v);
    }
    if (request.Content()) {
        t->body = request.Content()->ReadAsString();
        for (auto& [name, values] : request.Content()->Headers().All()) {
            for (auto& v : values) t->headers.emplace_back(name, v);
        }
    }
    t->maxRedirects = 50;
    if (close) curl_easy_setopt(t->easy, CURLOPT_FORBID_REUSE, 1L);
    // curl takes whole seconds, so the division drops the rest: 1500 ms becomes 1, and anything
    // below 1000 ms becomes 0, which turns curl's name cache off for this transfer.
    curl_easy_setopt(t->easy, CURLOPT_DNS_CACHE_TIMEOUT, static_cast<long>(dnsRefreshMs.load() / 1000));

    // A token cancelled beforehand ends the send here, before a connection is opened or a callback
    // registered.
    if (cancellationToken.IsCancellationRequested()) return Task<>::FromCanceled<HttpResponseMessage>();

    TaskCompletionSource<HttpResponseMessage> tcs;
    // Shared by the token's callback, the done callback and the worker, which may run on different
    // threads. byToken tells a cancellation by the caller from an elapsed time-out, since both can
    // end the transfer as aborted.
    struct Cancel {
        std::mutex lock;
        CancellationTokenRegistration registration;
        std::atomic<bool> byToken{false};
    };
    auto cancel = std::make_shared<Cancel>();
    const int64_t timeoutMs = t->timeoutMs;
    // The callback receives the transfer as an argument and does not capture t: the transfer owns
    // this callback, so a captured shared pointer would keep both alive for ever.
    t->done = [tcs, cancel, timeoutMs](detail::CurlTransfer& done) {
        // Continuations run on a worker, never on the transport thread.
        std::exception_ptr error;
        std::optional<HttpResponseMessage> response;
        // A curl time-out with a failure kind set, such as ConnectTimeout, is a broken transfer
        // bound and belongs to TransportError; only one without a kind is the overall time-out.
        if (done.aborted ||
            (done.code == CURLE_OPERATION_TIMEDOUT && done.failure == detail::TransferFailure::None)) {
            if (cancel->byToken) {
                error = std::make_exception_ptr(TaskCanceledException());
            } else {
                error = std::make_exception_ptr(TaskCanceledException(
                    "The request was canceled due to the configured HttpClient.Timeout of " +
                    detail::SecondsText(timeoutMs) + " seconds elapsing."));
            }
        } else if (done.code != CURLE_OK) {
            error = TransportError(done);
        } else {
            HttpResponseMessage r;
            r.status = static_cast<int>(done.status);
            r.reason = done.reason;
            r.uri = done.effectiveUrl;
            // Collected apart first, because assigning r.content further down replaces the
            // content's headers along with its body.
            HttpHeaders contentHeaders;
            for (auto& [name, value] : done.responseHeaders) {
                // Content headers belong to the body, the rest to the response.
                if (detail::IsContentHeader(name)) {
                    contentHeaders.TryAddWithoutValidation(name, value);
                } else {
                    // A header that arrives several times becomes one entry with several values,
                    // in the order received.
                    r.headers.AddUnchecked(name, value);
                }
            }
            r.content = HttpContent(std::move(done.responseBody));
            for (auto& [name, values] : contentHeaders.All()) {
                for (auto& v : values) r.content.Headers().TryAddWithoutValidation(name, v);
            }
            response = std::move(r);
        }
        // The lambda is mutable so that the response can be moved out of it into the task.
        WorkerPool::Queue([tcs, cancel, error, response = std::move(response)]() mutable {
            CancellationTokenRegistration registration;
            {
                // Only the copy is made under the lock; Dispose runs after it is released.
                std::lock_guard l(cancel->lock);
                registration = cancel->registration;
            }
            registration.Dispose();
            if (error) {
                tcs.TrySetException(error);
            } else {
                tcs.TrySetResult(std::move(*response));
            }
        });
    };
    // The token may outlive the send, so its callback holds the transfer weakly and does not keep
    // a finished one in memory.
    std::weak_ptr<detail::CurlTransfer> weak = t;
    auto registration = cancellationToken.Register([cancel, weak] {
        // Set before the abort, so that the done callback reports a cancellation and not a
        // time-out.
        cancel->byToken = true;
        if (auto transfer = weak.lock()) detail::AbortTransfer(transfer);
    });
    {
        // Stored before the transfer starts, so the worker that ends the send finds a registration
        // to dispose.
        std::lock_guard l(cancel->lock);
        cancel->registration = registration;
    }
    detail::StartTransfer(t);
    // A cancellation that raced the start found nothing to abort yet.
    if (cancel->byToken) detail::AbortTransfer(t);
    return tcs.GetTask();
}

Task<HttpResponseMessage> HttpClient::GetAsync(const std::string& requestUri,
                                               const CancellationToken& cancellationToken) {
    return SendAsync(HttpRequestMessage("GET", requestUri), cancellationToken);
}

Task<HttpResponseMessage> HttpClient::PostAsync(const std::string& requestUri, HttpContent content,
                                                const CancellationToken& cancellationToken) {
    HttpRequestMessage request("POST", requestUri);
    request.SetContent(std::move(content));
    return SendAsync(std::move(request), cancellationToken);
}

}  // namespace Platform
