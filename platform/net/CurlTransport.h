// The one thread that drives every HTTP transfer of the process over libcurl's multi
// interface, so connections to a host are kept and reused across requests. WebRequest and
// HttpClient build a CurlTransfer and hand it here; `done` runs on the transport thread and
// must only hand the result on (post it, complete a task), never block.
//
// The transport follows redirects itself: 301 and 302 turn a POST into a GET, 303 turns
// anything but HEAD into a GET, 307 and 308 repeat the request. The caller's own headers go
// along only while the redirect stays on the same host and port (a move up from http to https
// on the same host counts as staying); to another host, or from https down to http, they are
// left behind (the body's Content-* headers stay with a body that is sent again). A body is
// never sent again to another server: a redirect that would repeat the request with its body
// there ends the transfer (RedirectRefused). With `followMethodChange` off, a redirect that
// would turn the request into a GET is not followed: that 3xx is the answer.
#pragma once
#include <curl/curl.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/net/TransferLimits.h"

namespace Platform::detail {

// Which of the transport's own bounds or checks ended a transfer.
enum class TransferFailure {
    None,
    ConnectTimeout,   // limits.connectTimeoutMs passed before the connection was made
    Stalled,          // no byte either way for limits.stallTimeoutMs
    TooLarge,         // the body passed limits.maxResponseBytes (or declared a length above it)
    HeadersCutOff,    // the connection closed inside the header block
    HeadersTooLarge,  // the header block passed TransferLimits::MaxHeaderBytes
    TooSlow,          // a window of limits.minRateWindowMs moved fewer than limits.minRateBytes
    RedirectRefused,  // a redirect would send the body to another server (see `failureText`)
};

struct CurlTransfer {
    CurlTransfer();
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    // Request side, filled before Start.
    CURL* easy = nullptr;
    std::string url;  // after a redirect, the address of the current hop
    std::string method = "GET";
    std::string body;
    // Sent as given; a value that is empty is sent as an empty header.
    std::vector<std::pair<std::string, std::string>> headers;
    int64_t timeoutMs = 0;  // must be above 0: no transfer waits for ever
    int maxRedirects = 32;  // 0: a redirect is the answer
    // False: a redirect that would change the method to GET (and drop the body) is the answer.
    bool followMethodChange = true;
    TransferLimits limits;  // normalised when the transfer starts
    std::function<void(CurlTransfer&)> done;

    // Response side, valid in `done`.
    CURLcode code = CURLE_OK;
    TransferFailure failure = TransferFailure::None;  // set with a `code` that is not CURLE_OK
    bool aborted = false;                             // Abort() ended it
    long status = 0;
    std::string reason;  // the reason phrase of the final status line
    std::vector<std::pair<std::string, std::string>> responseHeaders;
    std::string responseBody;
    std::string effectiveUrl;
    char errorText[CURL_ERROR_SIZE] = {};
    std::string failureText;  // what a RedirectRefused names (both servers)

    // The host of `url`, empty when it does not parse.
    std::string Host() const;
    int Port() const;

    // Kept by the transport thread while the transfer runs.
    curl_slist* headerList = nullptr;
    std::chrono::steady_clock::time_point started, lastActivity;
    int redirects = 0;
    bool connected = false;          // this hop's connection is made (TLS included)
    bool connectBoundFirst = false;  // the connect time-out ends before the total one
    bool sawStatus = false, headersComplete = false;
    long hopStatus = 0;
    int64_t headerBytes = 0;
    curl_off_t uploaded = 0;
    int64_t moved = 0;  // bytes either way over all hops, headers included
    std::chrono::steady_clock::time_point rateWindowStart;
    int64_t rateWindowMoved = 0;  // `moved` when the current window started
};

// Starts a transfer (from any thread). A host under the reserved ".invalid" domain fails name
// resolution at once without asking any resolver.
void StartTransfer(std::shared_ptr<CurlTransfer> transfer);
// Ends a transfer early; its `done` runs with `aborted` set. Nothing happens once it is done.
void AbortTransfer(const std::shared_ptr<CurlTransfer>& transfer);

// Header names are tokens; values carry no line breaks or NUL.
bool IsValidHeaderName(const std::string& name);
bool IsValidHeaderValue(const std::string& value);
// "0.3", "30": milliseconds as seconds, for error texts.
std::string SecondsText(int64_t ms);

// Header names compare without ASCII case.
bool SameHeaderName(const std::string& a, const std::string& b);
// "Content-Type", "content-length", ...: a header that describes the body.
bool IsContentHeader(const std::string& name);

}  // namespace Platform::detail
