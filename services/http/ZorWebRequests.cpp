/*
 * Sends GET and form POST requests as awaitable tasks and offers each answer in three shapes: raw,
 * parsed as a JSON object, or unpacked from a status/data/error envelope. The public calls build a
 * platform request and pass it to the matching Generic coroutine, which sends it, polls until it
 * is done and then takes the result out. A failed request or an unreadable body is reported
 * through the result's fields, so callers check success or a null json.
 */
#include "services/http/ZorWebRequests.h"

#include "services/http/WebRequest.h"

namespace Pelnor::Services::DevTools::Request {

using Libs::JSON::JSONNode;
using Libs::JSON::JSONNodePtr;
using Libs::JSON::JSONObjectPtr;

namespace {

// The body as an object; null for a body that is empty, not JSON or not an object.
JSONObjectPtr ParseObject(const std::string& body) {
    // Only Platform::Exception becomes null here; other exception types reach the caller.
    try {
        return JSONNode::Parse(body).AsObject();
    } catch (const Platform::Exception&) {
        return nullptr;
    }
}

}  // namespace

ZorWebRequests::JSONResponse::JSONResponse(const Response& from)
    : Response(from.success, from.response, from.code, std::nullopt), json(ParseObject(from.response)) {}

// The body has already moved into the base by the time json is initialised, so the parse reads
// this object's own response, not from.response.
ZorWebRequests::JSONResponse::JSONResponse(Response&& from)
    : Response(from.success, std::move(from.response), from.code, std::nullopt),
      json(ParseObject(response)) {}

// Parses the text again, so this copy gets its own tree instead of sharing the one in the source.
ZorWebRequests::ZorJSONResponse::ZorJSONResponse(const JSONResponse& from) {
    response = from.response;
    json = ParseObject(response);
    ReadEnvelope(from.success, from.code);
}

// Takes over the tree already parsed. Moving response and json leaves success and code in the
// source readable for ReadEnvelope.
ZorWebRequests::ZorJSONResponse::ZorJSONResponse(JSONResponse&& from) {
    response = std::move(from.response);
    json = std::move(from.json);
    ReadEnvelope(from.success, from.code);
}

void ZorWebRequests::ZorJSONResponse::ReadEnvelope(bool requestSucceeded, int64_t requestCode) {
    // Without a JSON object the HTTP outcome is overridden: an HTML page answered with 200 ends as
    // success false, code -1 and "Network Error". The raw text stays in response.
    if (JSONNode::IsNullLike(json.get())) {
        success = false;
        code = -1;
        error = "Network Error";
        data = nullptr;
        return;
    }
    // Both the transfer and the envelope must agree. A 200 carrying {"status":0,"error":"x"} gives
    // success false, code 200 and error "x"; data and error are filled in on failure too.
    success = requestSucceeded && json["status"].AsInt() != 0;
    data = json["data"].AsObject();
    error = JSONNode::ToText(json["error"]);
    code = requestCode;
}

// A null or empty object yields the single field "Fill"="Empty", and the object itself is left
// unchanged.
Platform::WebForm ZorWebRequests::GetForm(const JSONObjectPtr& obj) {
    Platform::WebForm form;
    WebRequest::AddFormFields(form, obj);
    return form;
}

// The request is held by reference across suspensions, so the caller must keep it alive until this
// task ends; the Generic coroutines do so by owning it as a by-value parameter.
Platform::Task<> ZorWebRequests::SendAndPoll(Platform::WebRequest& request, std::optional<Headers> headers) {
    if (headers) {
        for (auto& [name, value] : *headers) request.SetRequestHeader(name, value);
    }
    request.SendWebRequest();
    while (!request.isDone()) co_await Platform::Task<>::Delay(PollIntervalMs);
    // One further interval passes after completion, even for a request that was done at the first
    // check.
    co_await Platform::Task<>::Delay(PollIntervalMs);
}

// Call this once, after SendAndPoll: it takes the body out of the request and then disposes it, so
// everything needed is copied into the result first.
ZorWebRequests::Response ZorWebRequests::TakeResponse(Platform::WebRequest& request) {
    Response result(request.result() == Platform::WebRequestResult::Success, request.TakeDownloadedText(),
                    request.responseCode(), request.GetResponseHeaders());
    request.Dispose();
    return result;
}

// Each shape is built straight from the request, so the body moves from one to the next and is
// parsed once: awaiting a task hands its caller a copy of the value.
Platform::Task<ZorWebRequests::Response> ZorWebRequests::Generic(Platform::WebRequest request,
                                                                 std::optional<Headers> headers) {
    co_await SendAndPoll(request, std::move(headers));
    co_return TakeResponse(request);
}

Platform::Task<ZorWebRequests::JSONResponse> ZorWebRequests::GenericJSON(Platform::WebRequest request,
                                                                         std::optional<Headers> headers) {
    co_await SendAndPoll(request, std::move(headers));
    co_return JSONResponse(TakeResponse(request));
}

Platform::Task<ZorWebRequests::ZorJSONResponse> ZorWebRequests::GenericZorJSON(
    Platform::WebRequest request, std::optional<Headers> headers) {
    co_await SendAndPoll(request, std::move(headers));
    // The temporaries select the moving constructors: JSONResponse parses the body, and
    // ZorJSONResponse then adopts that tree and reads the envelope from it.
    co_return ZorJSONResponse(JSONResponse(TakeResponse(request)));
}

// This is a plain function, not a coroutine, so url is read before it returns and need not outlive
// the task.
Platform::Task<ZorWebRequests::Response> ZorWebRequests::Get(const std::string& url,
                                                             std::optional<Headers> headers) {
    return Generic(Platform::WebRequest::Get(url), std::move(headers));
}

Platform::Task<ZorWebRequests::Response> ZorWebRequests::Post(const std::string& url,
                                                              const JSONObjectPtr& parameters,
                                                              std::optional<Headers> headers) {
    return Generic(Platform::WebRequest::Post(url, GetForm(parameters)), std::move(headers));
}

Platform::Task<ZorWebRequests::JSONResponse> ZorWebRequests::GetJSON(const std::string& url,
                                                                     std::optional<Headers> headers) {
    return GenericJSON(Platform::WebRequest::Get(url), std::move(headers));
}

Platform::Task<ZorWebRequests::JSONResponse> ZorWebRequests::PostJSON(const std::string& url,
                                                                      const JSONObjectPtr& parameters,
                                                                      std::optional<Headers> headers) {
    return GenericJSON(Platform::WebRequest::Post(url, GetForm(parameters)), std::move(headers));
}

Platform::Task<ZorWebRequests::ZorJSONResponse> ZorWebRequests::GetZorJSON(const std::string& url,
                                                                           std::optional<Headers> headers) {
    return GenericZorJSON(Platform::WebRequest::Get(url), std::move(headers));
}

// The form is built before the task is returned, so changing parameters afterwards does not alter
// what is sent.
Platform::Task<ZorWebRequests::ZorJSONResponse> ZorWebRequests::PostZorJSON(const std::string& url,
                                                                            const JSONObjectPtr& parameters,
                                                                            std::optional<Headers> headers) {
    return GenericZorJSON(Platform::WebRequest::Post(url, GetForm(parameters)), std::move(headers));
}

}  // namespace Pelnor::Services::DevTools::Request
