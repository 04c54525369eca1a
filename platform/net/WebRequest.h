// The engine's web request: a GET, or a form POST (URL-encoded, or multipart when the form has
// a file part), sent off the main thread and observed from it. The outcome becomes visible on
// the main thread, when the host drains its queue, so a routine polls `isDone()` once a frame:
//
//   Platform::WebForm form;
//   form.AddField("user", "ann");
//   form.AddBinaryData("file", bytes, "shot.png", "image/png");
//   auto request = Platform::WebRequest::Post(url, form);
//   request.SetTimeout(10);                       // seconds
//   request.SendWebRequest();
//   co_yield Engine::WaitUntil{[&] { return request.isDone(); }};
//   if (request.result() != Platform::WebRequestResult::Success) Log(request.error());
//   else Use(request.downloadHandler().text());
//
// error() is "Cannot resolve destination host" when the name does not resolve, and
// "HTTP/1.1 <code> <reason>" (with the protocol-error flag) for a status of 400 or more; the
// body of such an answer is still readable. https takes TLS 1.2 or later from a trusted
// certificate (see TlsTrust), else fails as "Unable to complete SSL connection". Created and
// read on the main thread; letting the request go (or Dispose) aborts a transfer still running.
//
// The transfer is bounded (see TransferLimits, settable per request with SetLimits); each bound
// ends it as a connection error of its own, with no body kept:
//   "Connection timed out after 30 seconds"            the connection (TLS included) took too long
//   "Transfer stalled: no data for 30 seconds"          no byte moved for the stall bound
//   "Response larger than the limit of 67108864 bytes"  the body passed the size bound
//   "Failed to receive data: the answer's headers were cut off"   (responseCode 0)
//   "Failed to receive data: the answer's headers are too large"  (responseCode 0)
//   "Transfer too slow: fewer than 1024 bytes in 30 seconds"     a trickle (the minimum rate)
// Redirects are followed (32 at most, then "Redirect limit exceeded"); the request's own headers
// do not follow one to another host or port, or from https down to http. A redirect that would
// send a post's body there again (307, 308) is refused instead:
//   "Redirect refused: a 307 from http://a:80 to http://b:80 would send the request's body to
//    another origin"
// A post whose fields must arrive turns off SetFollowsMethodChange: a 301, 302 or 303 (which
// would repeat it as a GET without them) is then its answer.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/net/FormEncoding.h"
#include "platform/net/TransferLimits.h"

namespace Platform {

// Fields and file parts in the order they are added.
class WebForm {
public:
    void AddField(const std::string& fieldName, const std::string& value);
    // A file part. Without a file name "file.dat" is sent; without a content type
    // "application/octet-stream".
    void AddBinaryData(const std::string& fieldName, const std::vector<uint8_t>& contents,
                       const std::string& fileName = "", const std::string& mimeType = "");

    bool HasFiles() const { return files; }
    const std::vector<FormEncoding::Part>& Parts() const { return parts; }

private:
    std::vector<FormEncoding::Part> parts;
    bool files = false;
};

enum class WebRequestResult : int32_t {
    InProgress = 0,
    Success = 1,
    ConnectionError = 2,
    ProtocolError = 3,
    DataProcessingError = 4,
};
std::string ToString(WebRequestResult result);

// The received body.
class DownloadHandler {
public:
    const std::string& text() const { return body; }
    std::vector<uint8_t> data() const { return {body.begin(), body.end()}; }

private:
    friend class WebRequest;
    std::string body;
};

class WebRequest {
public:
    // A request that waits longer than this without a time-out of its own is ended.
    static constexpr int DefaultTimeoutSeconds = 300;

    static WebRequest Get(const std::string& url);
    static WebRequest Post(const std::string& url, const WebForm& form);

    WebRequest(WebRequest&&) noexcept;
    WebRequest& operator=(WebRequest&&) noexcept;
    ~WebRequest();

    const std::string& url() const;
    const std::string& method() const;

    // Seconds; 0 (or below) takes DefaultTimeoutSeconds. Set before sending.
    int timeout() const;
    void SetTimeout(int seconds);
    // Answer size, connect time-out and stall bound (TransferLimits' defaults unless set). Set
    // before sending.
    const TransferLimits& limits() const;
    void SetLimits(const TransferLimits& limits);

    // Whether a redirect that turns the request into a GET, leaving its body behind, is
    // followed (the default); when not, that 3xx answer (with its Location) is the result.
    // Set before sending.
    bool followsMethodChange() const;
    void SetFollowsMethodChange(bool follow);

    // A name that is not a header token, or a value with a line break, is an ArgumentException.
    void SetRequestHeader(const std::string& name, const std::string& value);
    std::optional<std::string> GetRequestHeader(const std::string& name) const;

    // Starts the transfer; once only (InvalidOperationException after that).
    void SendWebRequest();
    // Ends a running transfer as a connection error "Request aborted".
    void Abort();
    // Aborts what is running and lets the request go; the object stays readable.
    void Dispose();

    bool isDone() const;
    WebRequestResult result() const;
    bool isNetworkError() const { return result() == WebRequestResult::ConnectionError; }
    bool isHttpError() const { return result() == WebRequestResult::ProtocolError; }
    // Empty while in progress and after success.
    std::string error() const;
    // 0 while no answer arrived.
    int64_t responseCode() const;
    std::optional<std::string> GetResponseHeader(const std::string& name) const;
    // Names as received, in order; repeated headers joined with ", ".
    std::vector<std::pair<std::string, std::string>> GetResponseHeaders() const;
    const DownloadHandler& downloadHandler() const;
    // Moves the received body out (downloadHandler().text() is empty afterwards), so that a
    // large answer is held once by whoever reads it. Main thread, once the request is done.
    std::string TakeDownloadedText();

private:
    struct State;
    WebRequest(std::string url, std::string method);
    std::shared_ptr<State> state;
};

}  // namespace Platform
