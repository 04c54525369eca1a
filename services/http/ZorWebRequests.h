// Awaitable GET and form POST requests whose result is a value rather than a rejection: the raw
// answer, the answer parsed as a JSON object, or the answer read as the envelope
// {"status", "data", "error"}. Completion is polled every 100 ms.
//
//   ZorWebRequests::ZorJSONResponse r = co_await ZorWebRequests::PostZorJSON(url, parameters);
//   if (!r.success) Show(r.error);                      // -1 "Network Error" for a body that is not JSON
//
// Main thread: calls start there and every wait resumes there. A task fails only when the
// request cannot be set up (a header the platform refuses); network and HTTP failures are
// results with `success` false.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/json/JSON.h"
#include "platform/async/Task.h"
#include "platform/net/WebRequest.h"

namespace Pelnor::Services::DevTools::Request {

class ZorWebRequests {
public:
    // Header names to values, in the order given.
    using Headers = std::vector<std::pair<std::string, std::string>>;

    class Response {
    public:
        Response() = default;
        Response(bool success, std::string response, int64_t code, std::optional<Headers> headers)
            : response(std::move(response)), success(success), code(code), headers(std::move(headers)) {}

        std::string response;  // the body; empty when nothing was received
        bool success = false;  // the request ended without a connection, protocol or data error
        int64_t code = 0;      // the HTTP status; 0 when no answer arrived
        std::optional<Headers> headers;

        bool IsSuccessStatusCode() const { return code >= 200 && code <= 299; }
    };

    class JSONResponse : public Response {
    public:
        JSONResponse() = default;
        // Copies everything but the headers, which stay absent, and parses the body.
        explicit JSONResponse(const Response& from);
        // The same, taking the body over instead of copying it.
        explicit JSONResponse(Response&& from);

        Libs::JSON::JSONObjectPtr json;  // null when the body is not a JSON object
    };

    class ZorJSONResponse : public JSONResponse {
    public:
        ZorJSONResponse() = default;
        // Copies the body and parses it again: reading the envelope may add members to `json`,
        // which must not change the tree of `from`.
        explicit ZorJSONResponse(const JSONResponse& from);
        // Takes the body and its parsed tree over: a large answer is held and parsed once.
        explicit ZorJSONResponse(JSONResponse&& from);

        std::string error;
        Libs::JSON::JSONObjectPtr data;

    private:
        // Reads the envelope from `json`, given the outcome of the request.
        void ReadEnvelope(bool requestSucceeded, int64_t requestCode);
    };

    static Platform::Task<Response> Get(const std::string& url,
                                        std::optional<Headers> headers = std::nullopt);
    static Platform::Task<Response> Post(const std::string& url, const Libs::JSON::JSONObjectPtr& parameters,
                                         std::optional<Headers> headers = std::nullopt);
    static Platform::Task<JSONResponse> GetJSON(const std::string& url,
                                                std::optional<Headers> headers = std::nullopt);
    static Platform::Task<JSONResponse> PostJSON(const std::string& url,
                                                 const Libs::JSON::JSONObjectPtr& parameters,
                                                 std::optional<Headers> headers = std::nullopt);
    static Platform::Task<ZorJSONResponse> GetZorJSON(const std::string& url,
                                                      std::optional<Headers> headers = std::nullopt);
    static Platform::Task<ZorJSONResponse> PostZorJSON(const std::string& url,
                                                       const Libs::JSON::JSONObjectPtr& parameters,
                                                       std::optional<Headers> headers = std::nullopt);

    static constexpr int64_t PollIntervalMs = 100;

private:
    // Sets the headers, sends the request and waits until it is done (then once more).
    static Platform::Task<> SendAndPoll(Platform::WebRequest& request, std::optional<Headers> headers);
    // The outcome of a done request, its body moved out of it.
    static Response TakeResponse(Platform::WebRequest& request);
    static Platform::Task<Response> Generic(Platform::WebRequest request, std::optional<Headers> headers);
    static Platform::Task<JSONResponse> GenericJSON(Platform::WebRequest request,
                                                    std::optional<Headers> headers);
    static Platform::Task<ZorJSONResponse> GenericZorJSON(Platform::WebRequest request,
                                                          std::optional<Headers> headers);
    static Platform::WebForm GetForm(const Libs::JSON::JSONObjectPtr& obj);
};

}  // namespace Pelnor::Services::DevTools::Request
