// The one thread that drives every HTTP transfer of the process over libcurl's multi
// interface, so connections to a host are kept and reused across requests. WebRequest and
// HttpClient build a CurlTransfer and hand it here; `done` runs on the transport thread and
// must only hand the result on (post it, complete a task), never block.
#pragma once
#include <curl/curl.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Platform::detail {

struct CurlTransfer {
    CurlTransfer();
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    // Request side, filled before Start.
    CURL* easy = nullptr;
    std::string url;
    std::string method = "GET";
    std::string body;
    // Sent as given; a value that is empty is sent as an empty header.
    std::vector<std::pair<std::string, std::string>> headers;
    int64_t timeoutMs = 0;  // must be above 0: no transfer waits for ever
    int maxRedirects = 32;
    std::function<void(CurlTransfer&)> done;

    // Response side, valid in `done`.
    CURLcode code = CURLE_OK;
    bool aborted = false;  // Abort() ended it
    long status = 0;
    std::string reason;  // the reason phrase of the final status line
    std::vector<std::pair<std::string, std::string>> responseHeaders;
    std::string responseBody;
    std::string effectiveUrl;
    char errorText[CURL_ERROR_SIZE] = {};

    // The host of `url`, empty when it does not parse.
    std::string Host() const;
    int Port() const;

    curl_slist* headerList = nullptr;
};

// Starts a transfer (from any thread). A host under the reserved ".invalid" domain fails name
// resolution at once without asking any resolver.
void StartTransfer(std::shared_ptr<CurlTransfer> transfer);
// Ends a transfer early; its `done` runs with `aborted` set. Nothing happens once it is done.
void AbortTransfer(const std::shared_ptr<CurlTransfer>& transfer);

// Header names are tokens; values carry no line breaks or NUL.
bool IsValidHeaderName(const std::string& name);
bool IsValidHeaderValue(const std::string& value);
// Header names compare without ASCII case.
bool SameHeaderName(const std::string& a, const std::string& b);

}  // namespace Platform::detail
