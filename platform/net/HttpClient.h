// A general HTTP client: requests with headers and bodies, answered by a task of the response
// (status code, reason phrase, headers, body). Connections are kept and reused; https takes
// TLS 1.2 or later only, from a certificate the system (or TlsTrust) trusts; redirects are
// followed (50 at most), and the request's headers do not follow one to another host or port,
// or from https down to http; every send ends after Timeout() (100 s by default), so a hung
// server never blocks a caller for ever. TransferLimits (per client with SetLimits, per request
// with HttpRequestMessage::SetLimits) bound the answer's size, the connect and a stall.
//
//   Platform::HttpClient client;
//   Platform::HttpRequestMessage get("GET", url);
//   get.Headers().TryAddWithoutValidation("If-None-Match", tag);      // an empty tag is sent empty
//   Platform::HttpResponseMessage r = co_await client.SendAsync(get);
//   if (r.StatusCode() == 304) ... r.ReasonPhrase() ... r.Headers().ETag() ...
//
// Any status is a completed response. A transport failure (name resolution, connection, TLS,
// a broken answer) fails the task with HttpRequestException; the time-out and a cancelled token
// with TaskCanceledException. The transfer bounds fail it with HttpRequestException naming the
// host and port of the hop that failed (after redirects, not the first one; a name that does
// not resolve and a refused connection are named the same way):
//   "The connection timed out after 30 seconds (host:443)"
//   "The response stalled: no data for 30 seconds (host:443)"
//   "The response is larger than the limit of 67108864 bytes (host:443)"
//   "The response ended prematurely: the answer's headers were cut off (host:443)"
//   "The response failed: the answer's headers are too large (host:443)"
//   "Transfer too slow: fewer than 1024 bytes in 30 seconds (host:443)"
// A redirect that would repeat a request with its body (307, 308) at another server fails it
// with "Redirect refused: a 307 from http://a:80 to http://b:80 would send the request's body
// to another origin"; nothing is sent there.
// An address that is not an absolute http(s) URI fails it with
// UriFormatException before anything is sent. The client may be used from any thread; it must
// outlive nothing: sends in flight keep what they need.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/core/Exceptions.h"
#include "platform/net/HttpContent.h"
#include "platform/net/HttpHeaders.h"
#include "platform/net/TransferLimits.h"
#include "platform/net/Uri.h"

namespace Platform {

class HttpRequestException : public Exception {
public:
    explicit HttpRequestException(const std::string& message = "An error occurred while sending the request.")
        : Exception(message) {}
    const char* TypeName() const override { return "System.Net.Http.HttpRequestException"; }
};

class HttpRequestMessage {
public:
    HttpRequestMessage() = default;
    // The address is checked when the request is sent.
    HttpRequestMessage(std::string method, std::string requestUri)
        : method(std::move(method)), uri(std::move(requestUri)) {}

    const std::string& Method() const { return method; }
    void SetMethod(std::string m) { method = std::move(m); }
    const std::string& RequestUri() const { return uri; }
    void SetRequestUri(std::string u) { uri = std::move(u); }
    HttpRequestHeaders& Headers() { return headers; }
    const HttpRequestHeaders& Headers() const { return headers; }
    const std::optional<HttpContent>& Content() const { return content; }
    void SetContent(HttpContent c) { content = std::move(c); }
    // Bounds for this request alone, in place of the client's.
    const std::optional<TransferLimits>& Limits() const { return limits; }
    void SetLimits(const TransferLimits& l) { limits = l.Normalized(); }

private:
    std::string method = "GET";
    std::string uri;
    HttpRequestHeaders headers;
    std::optional<HttpContent> content;
    std::optional<TransferLimits> limits;
};

class HttpResponseMessage {
public:
    int StatusCode() const { return status; }
    const std::string& ReasonPhrase() const { return reason; }
    bool IsSuccessStatusCode() const { return status >= 200 && status <= 299; }
    // HttpRequestException "Response status code does not indicate success: 404 (Not Found)."
    // for a status outside 200-299.
    void EnsureSuccessStatusCode() const;
    const HttpResponseHeaders& Headers() const { return headers; }
    const HttpContent& Content() const { return content; }
    // Where the answer came from, after redirects.
    const std::string& RequestUri() const { return uri; }

private:
    friend class HttpClient;
    int status = 0;
    std::string reason;
    HttpResponseHeaders headers;
    HttpContent content;
    std::string uri;
};

class HttpClient {
public:
    static constexpr int64_t DefaultTimeoutMs = 100000;

    HttpClient();
    // A client whose every send ends after `timeoutMs`, gives no longer to the connect or to a
    // stall, and takes at most `maxResponseBytes` of answer (ArgumentOutOfRangeException for a
    // time-out of 0 or below).
    static HttpClient Bounded(int64_t timeoutMs, int64_t maxResponseBytes);

    // Sent with every request, before the request's own headers.
    HttpRequestHeaders& DefaultRequestHeaders();

    int64_t Timeout() const;
    // Milliseconds, above 0 (ArgumentOutOfRangeException otherwise). Sends already started
    // keep the time-out they started with.
    void SetTimeout(int64_t milliseconds);
    // Answer size, connect time-out and stall bound of every send that sets none of its own
    // (TransferLimits' defaults unless changed).
    TransferLimits Limits() const;
    void SetLimits(const TransferLimits& limits);

    Task<HttpResponseMessage> SendAsync(HttpRequestMessage request,
                                        const CancellationToken& cancellationToken = {});
    Task<HttpResponseMessage> GetAsync(const std::string& requestUri,
                                       const CancellationToken& cancellationToken = {});
    Task<HttpResponseMessage> PostAsync(const std::string& requestUri, HttpContent content,
                                        const CancellationToken& cancellationToken = {});

    // How long answers of the name resolver are kept, for every client of the process
    // (120000 ms unless changed).
    static void SetDnsRefreshTimeout(int64_t milliseconds);
    static int64_t DnsRefreshTimeout();

private:
    struct Settings;
    std::shared_ptr<Settings> settings;
};

}  // namespace Platform
