/*
 * Carries one request from its setup on the main thread, through the curl transport, and back. The
 * factories and setters fill a shared State, and SendWebRequest copies it into a CurlTransfer, so
 * changes made after that do not reach the transfer. When the transfer ends, its callback works
 * out the outcome in local variables and posts it to the main thread, which publishes it in State
 * under the lock. The callbacks hold State only weakly, so a request that has been let go is not
 * kept alive by its own transfer.
 */
#include "platform/net/WebRequest.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/core/MainThread.h"
#include "platform/net/CurlTransport.h"
#include "platform/net/HttpStatus.h"

namespace Platform {

namespace {

// The engine's texts for transport failures.
std::string TransportErrorText(CURLcode code) {
    switch (code) {
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return "Cannot resolve destination host";
        case CURLE_COULDNT_CONNECT:
            return "Cannot connect to destination host";
        case CURLE_OPERATION_TIMEDOUT:
            return "Request timeout";
        case CURLE_GOT_NOTHING:
            return "Received no data in response";
        case CURLE_RECV_ERROR:
        case CURLE_PARTIAL_FILE:
            return "Failed to receive data";
        case CURLE_SEND_ERROR:
            return "Failed to send data";
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
            return "Unable to complete SSL connection";
        case CURLE_URL_MALFORMAT:
            return "Malformed URL";
        case CURLE_UNSUPPORTED_PROTOCOL:
            return "Unsupported Protocol";
        case CURLE_TOO_MANY_REDIRECTS:
            return "Redirect limit exceeded";
        case CURLE_ABORTED_BY_CALLBACK:
            return "Request aborted";
        default:
            return "Unknown Error";
    }
}

// Texts for the transport's own bounds and checks.
std::string FailureText(const detail::CurlTransfer& t) {
    // The transport's own reason is looked at first because it names the bound and its value,
    // where the curl code has only a general text. None leaves the switch and falls back to that
    // text.
    switch (t.failure) {
        case detail::TransferFailure::ConnectTimeout:
            return "Connection timed out after " + detail::SecondsText(t.limits.connectTimeoutMs) +
                   " seconds";
        case detail::TransferFailure::Stalled:
            return "Transfer stalled: no data for " + detail::SecondsText(t.limits.stallTimeoutMs) +
                   " seconds";
        case detail::TransferFailure::TooLarge:
            return "Response larger than the limit of " + std::to_string(t.limits.maxResponseBytes) +
                   " bytes";
        case detail::TransferFailure::HeadersCutOff:
            return "Failed to receive data: the answer's headers were cut off";
        case detail::TransferFailure::HeadersTooLarge:
            return "Failed to receive data: the answer's headers are too large";
        case detail::TransferFailure::TooSlow:
            return "Transfer too slow: fewer than " + std::to_string(t.limits.minRateBytes) + " bytes in " +
                   detail::SecondsText(t.limits.minRateWindowMs) + " seconds";
        case detail::TransferFailure::RedirectRefused:
            return "Redirect refused: " + t.failureText;
        case detail::TransferFailure::None:
            break;
    }
    return TransportErrorText(t.code);
}

}  // namespace

void WebForm::AddField(const std::string& fieldName, const std::string& value) {
    // The two empty optionals, file name and content type, mark a plain field.
    parts.push_back({fieldName, value, std::nullopt, std::nullopt});
}

void WebForm::AddBinaryData(const std::string& fieldName, const std::vector<uint8_t>& contents,
                            const std::string& fileName, const std::string& mimeType) {
    // The bytes go into a std::string by range, so zero bytes inside a file are kept and the
    // length stays right.
    parts.push_back({fieldName, std::string(contents.begin(), contents.end()),
                     fileName.empty() ? "file.dat" : fileName,
                     mimeType.empty() ? "application/octet-stream" : mimeType});
    // One file part is enough to make Post send the whole form as multipart, plain fields
    // included.
    files = true;
}

std::string ToString(WebRequestResult result) {
    switch (result) {
        case WebRequestResult::InProgress:
            return "InProgress";
        case WebRequestResult::Success:
            return "Success";
        case WebRequestResult::ConnectionError:
            return "ConnectionError";
        case WebRequestResult::ProtocolError:
            return "ProtocolError";
        case WebRequestResult::DataProcessingError:
            return "DataProcessingError";
    }
    // Reached only by a number outside the enum, which prints as itself: 9 gives "9".
    return std::to_string(static_cast<int32_t>(result));
}

// Held by shared_ptr so that the callbacks can watch it through a weak_ptr and find out whether
// the request still exists. The request's own moves pass this pointer along, so a running transfer
// does not notice them.
struct WebRequest::State {
    // Set up on the main thread before sending; read-only afterwards.
    std::string url;
    std::string method;
    int timeoutSeconds = 0;
    TransferLimits limits;
    bool followMethodChange = true;
    std::vector<std::pair<std::string, std::string>> requestHeaders;
    std::string body;
    bool sent = false;

    // Published on the main thread when the transfer ends.
    mutable std::mutex lock;
    bool done = false;
    WebRequestResult result = WebRequestResult::InProgress;
    std::string error;
    int64_t code = 0;
    std::vector<std::pair<std::string, std::string>> responseHeaders;
    DownloadHandler download;

    // Null before sending and again once the outcome is published; in between it is how Abort
    // reaches the transfer.
    std::shared_ptr<detail::CurlTransfer> transfer;
};

WebRequest::WebRequest(std::string url, std::string method) : state(std::make_shared<State>()) {
    state->url = std::move(url);
    state->method = std::move(method);
}

WebRequest::WebRequest(WebRequest&&) noexcept = default;
// The request being replaced is aborted first, since nothing else would stop its transfer. The
// self-assignment test keeps a request from aborting itself.
WebRequest& WebRequest::operator=(WebRequest&& o) noexcept {
    if (this != &o) {
        Dispose();
        state = std::move(o.state);
    }
    return *this;
}
WebRequest::~WebRequest() {
    Dispose();
}

WebRequest WebRequest::Get(const std::string& url) {
    return WebRequest(url, "GET");
}

WebRequest WebRequest::Post(const std::string& url, const WebForm& form) {
    WebRequest r(url, "POST");
    if (form.HasFiles()) {
        // The body and the Content-Type header must carry the same boundary, or the receiver
        // cannot find where the parts begin.
        auto boundary = FormEncoding::NewBoundary(form.Parts());
        r.state->body = FormEncoding::Multipart(form.Parts(), boundary);
        r.state->requestHeaders.emplace_back("Content-Type", "multipart/form-data; boundary=" + boundary);
    } else {
        // A list rather than a map, so fields keep their order and a repeated name is sent each
        // time it was added.
        std::vector<std::pair<std::string, std::string>> fields;
        for (auto& p : form.Parts()) fields.emplace_back(p.name, p.data);
        r.state->body = FormEncoding::UrlEncoded(fields);
        r.state->requestHeaders.emplace_back("Content-Type", "application/x-www-form-urlencoded");
    }
    return r;
}

const std::string& WebRequest::url() const {
    return state->url;
}
const std::string& WebRequest::method() const {
    return state->method;
}
int WebRequest::timeout() const {
    return state->timeoutSeconds;
}
void WebRequest::SetTimeout(int seconds) {
    // A negative time-out is stored as 0, which SendWebRequest reads as DefaultTimeoutSeconds.
    state->timeoutSeconds = std::max(0, seconds);
}

const TransferLimits& WebRequest::limits() const {
    return state->limits;
}
void WebRequest::SetLimits(const TransferLimits& limits) {
    // Stored already normalized, so limits() may differ from what was passed: a maxResponseBytes
    // of -1 reads back as 67108864.
    state->limits = limits.Normalized();
}

bool WebRequest::followsMethodChange() const {
    return state->followMethodChange;
}
void WebRequest::SetFollowsMethodChange(bool follow) {
    state->followMethodChange = follow;
}

void WebRequest::SetRequestHeader(const std::string& name, const std::string& value) {
    if (!detail::IsValidHeaderName(name))
        throw ArgumentException("Cannot set a request header with an invalid name.", "name");
    if (!detail::IsValidHeaderValue(value))
        throw ArgumentException("Cannot set a request header with a line break or NUL in its value.",
                                "value");
    if (state->sent)
        throw InvalidOperationException("Request headers cannot be set after the request was sent.");
    // A name already present has its value replaced and keeps its place, so no header is sent
    // twice. This also applies to the Content-Type that Post sets: replacing it on a multipart
    // form drops the boundary the body depends on.
    for (auto& h : state->requestHeaders) {
        if (detail::SameHeaderName(h.first, name)) {
            h.second = value;
            return;
        }
    }
    state->requestHeaders.emplace_back(name, value);
}

std::optional<std::string> WebRequest::GetRequestHeader(const std::string& name) const {
    for (auto& h : state->requestHeaders) {
        if (detail::SameHeaderName(h.first, name)) return h.second;
    }
    return std::nullopt;
}

void WebRequest::SendWebRequest() {
    // The flag is never cleared, so a retry needs a new WebRequest.
    if (state->sent) throw InvalidOperationException("The request has already been sent.");
    state->sent = true;
    auto t = std::make_shared<detail::CurlTransfer>();
    t->url = state->url;
    t->method = state->method;
    t->body = state->body;
    t->headers = state->requestHeaders;
    t->limits = state->limits;
    t->followMethodChange = state->followMethodChange;
    // With no time-out set this gives 300 seconds, so 300000 ms; a time-out of 10 gives 10000. The
    // widening comes before the multiplication because 3000000 seconds in milliseconds no longer
    // fits a 32-bit int.
    const int seconds = state->timeoutSeconds > 0 ? state->timeoutSeconds : DefaultTimeoutSeconds;
    t->timeoutMs = static_cast<int64_t>(seconds) * 1000;
    // State owns the transfer and the transfer owns this callback, so a strong pointer here would
    // close a cycle.
    std::weak_ptr<State> weak = state;
    t->done = [weak](detail::CurlTransfer& done) {
        WebRequestResult result;
        std::string error;
        // The curl code is tested before the status, because a transfer can break after a good
        // status line arrived: a 200 whose body passes the size bound is a connection error, not a
        // success.
        if (done.code != CURLE_OK) {
            result = WebRequestResult::ConnectionError;
            error = FailureText(done);
        } else if (done.status >= 400) {
            result = WebRequestResult::ProtocolError;
            // The standard phrase comes first and the server's own wording is used only when there
            // is none. The "HTTP/1.1" prefix is fixed text, whatever protocol version was spoken.
            auto reason = HttpStatus::ReasonPhrase(static_cast<int>(done.status));
            if (reason.empty()) reason = done.reason;
            error = "HTTP/1.1 " + std::to_string(done.status) + " " + reason;
        } else {
            // Everything below 400 counts as success, including a 302 that was not followed
            // because followMethodChange is off; the caller tells it apart by responseCode().
            result = WebRequestResult::Success;
        }
        std::vector<std::pair<std::string, std::string>> headers;
        for (auto& header : done.responseHeaders) {
            const auto& name = header.first;
            const auto& value = header.second;
            // Repeated headers fold into the first one, which keeps its spelling and position:
            // "Vary: Accept" followed by "vary: Origin" becomes "Vary" with "Accept, Origin".
            auto same = std::find_if(headers.begin(), headers.end(),
                                     [&](auto& h) { return detail::SameHeaderName(h.first, name); });
            if (same == headers.end()) {
                headers.emplace_back(name, value);
            } else {
                same->second += ", " + value;
            }
        }
        // What the request shows changes only on the main thread, between frames.
        MainThread::Post([weak, result, error = std::move(error), code = static_cast<int64_t>(done.status),
                          headers = std::move(headers), body = std::move(done.responseBody)]() mutable {
            // If the request was destroyed in the meantime, the outcome is dropped. Otherwise this
            // strong pointer keeps State alive until the closure ends.
            auto s = weak.lock();
            if (!s) return;
            // Declared after s, so the mutex is unlocked before s lets go; in the other order the
            // last reference could destroy a mutex that is still locked.
            std::lock_guard l(s->lock);
            s->result = result;
            s->error = std::move(error);
            s->code = code;
            s->responseHeaders = std::move(headers);
            s->download.body = std::move(body);
            s->done = true;
            // Frees the transfer, with its copies of the request body and headers, even if the
            // request object lives on.
            s->transfer.reset();
        });
    };
    // Stored before the start, so there is no moment at which the transfer runs but Abort cannot
    // find it.
    state->transfer = t;
    detail::StartTransfer(std::move(t));
}

void WebRequest::Abort() {
    // A moved-from request has no State; its destructor still comes through here.
    if (!state) return;
    std::shared_ptr<detail::CurlTransfer> t;
    {
        std::lock_guard l(state->lock);
        if (state->done) return;
        // The pointer is copied under the lock and used after it is released. The copy keeps the
        // transfer alive during the call, and the transport is not entered with the lock held. It
        // is null when nothing was sent, and then there is nothing to abort.
        t = state->transfer;
    }
    if (t) detail::AbortTransfer(t);
}

void WebRequest::Dispose() {
    Abort();
}

bool WebRequest::isDone() const {
    std::lock_guard l(state->lock);
    // The outcome is written under this same lock in one go, so once this returns true the result,
    // error, code and headers are all in place.
    return state->done;
}

WebRequestResult WebRequest::result() const {
    std::lock_guard l(state->lock);
    return state->result;
}

std::string WebRequest::error() const {
    std::lock_guard l(state->lock);
    return state->error;
}

int64_t WebRequest::responseCode() const {
    std::lock_guard l(state->lock);
    return state->code;
}

std::optional<std::string> WebRequest::GetResponseHeader(const std::string& name) const {
    std::lock_guard l(state->lock);
    for (auto& h : state->responseHeaders) {
        if (detail::SameHeaderName(h.first, name)) return h.second;
    }
    return std::nullopt;
}

std::vector<std::pair<std::string, std::string>> WebRequest::GetResponseHeaders() const {
    std::lock_guard l(state->lock);
    return state->responseHeaders;
}

const DownloadHandler& WebRequest::downloadHandler() const {
    // A reference into State, valid while the request lives. It is read without the lock, which
    // relies on the caller being on the main thread, where the body is also published.
    return state->download;
}

std::string WebRequest::TakeDownloadedText() {
    std::lock_guard l(state->lock);
    // The exchange leaves a definite empty string behind, where a plain move would leave its
    // content unspecified. A second call therefore returns empty text.
    return std::exchange(state->download.body, std::string());
}

}  // namespace Platform
