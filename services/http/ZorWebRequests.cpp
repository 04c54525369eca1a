#include "services/http/ZorWebRequests.h"

#include "services/http/WebRequest.h"

namespace Pelnor::Services::DevTools::Request {

using Libs::JSON::JSONNode;
using Libs::JSON::JSONNodePtr;
using Libs::JSON::JSONObjectPtr;

namespace {

// The body as an object; null for a body that is empty, not JSON or not an object.
JSONObjectPtr ParseObject(const std::string& body) {
    try {
        return JSONNode::Parse(body).AsObject();
    } catch (const Platform::Exception&) {
        return nullptr;
    }
}

}  // namespace

ZorWebRequests::JSONResponse::JSONResponse(const Response& from)
    : Response(from.success, from.response, from.code, std::nullopt), json(ParseObject(from.response)) {}

ZorWebRequests::ZorJSONResponse::ZorJSONResponse(const JSONResponse& from) {
    response = from.response;
    json = ParseObject(response);
    if (JSONNode::IsNullLike(json.get())) {
        success = false;
        code = -1;
        error = "Network Error";
        data = nullptr;
        return;
    }
    success = from.success && json["status"].AsInt() != 0;
    data = json["data"].AsObject();
    error = JSONNode::ToText(json["error"]);
    code = from.code;
}

Platform::WebForm ZorWebRequests::GetForm(const JSONObjectPtr& obj) {
    Platform::WebForm form;
    WebRequest::AddFormFields(form, obj);
    return form;
}

Platform::Task<ZorWebRequests::Response> ZorWebRequests::Generic(Platform::WebRequest request,
                                                                 std::optional<Headers> headers) {
    if (headers) {
        for (auto& [name, value] : *headers) request.SetRequestHeader(name, value);
    }
    request.SendWebRequest();
    while (!request.isDone()) co_await Platform::Task<>::Delay(PollIntervalMs);
    co_await Platform::Task<>::Delay(PollIntervalMs);
    Response result(request.result() == Platform::WebRequestResult::Success, request.downloadHandler().text(),
                    request.responseCode(), request.GetResponseHeaders());
    request.Dispose();
    co_return result;
}

Platform::Task<ZorWebRequests::JSONResponse> ZorWebRequests::GenericJSON(Platform::WebRequest request,
                                                                         std::optional<Headers> headers) {
    co_return JSONResponse(co_await Generic(std::move(request), std::move(headers)));
}

Platform::Task<ZorWebRequests::ZorJSONResponse> ZorWebRequests::GenericZorJSON(
    Platform::WebRequest request, std::optional<Headers> headers) {
    co_return ZorJSONResponse(co_await GenericJSON(std::move(request), std::move(headers)));
}

Platform::Task<ZorWebRequests::Response> ZorWebRequests::Get(std::string url,
                                                             std::optional<Headers> headers) {
    return Generic(Platform::WebRequest::Get(url), std::move(headers));
}

Platform::Task<ZorWebRequests::Response> ZorWebRequests::Post(std::string url, JSONObjectPtr parameters,
                                                              std::optional<Headers> headers) {
    return Generic(Platform::WebRequest::Post(url, GetForm(parameters)), std::move(headers));
}

Platform::Task<ZorWebRequests::JSONResponse> ZorWebRequests::GetJSON(std::string url,
                                                                     std::optional<Headers> headers) {
    return GenericJSON(Platform::WebRequest::Get(url), std::move(headers));
}

Platform::Task<ZorWebRequests::JSONResponse> ZorWebRequests::PostJSON(std::string url,
                                                                      JSONObjectPtr parameters,
                                                                      std::optional<Headers> headers) {
    return GenericJSON(Platform::WebRequest::Post(url, GetForm(parameters)), std::move(headers));
}

Platform::Task<ZorWebRequests::ZorJSONResponse> ZorWebRequests::GetZorJSON(std::string url,
                                                                           std::optional<Headers> headers) {
    return GenericZorJSON(Platform::WebRequest::Get(url), std::move(headers));
}

Platform::Task<ZorWebRequests::ZorJSONResponse> ZorWebRequests::PostZorJSON(std::string url,
                                                                            JSONObjectPtr parameters,
                                                                            std::optional<Headers> headers) {
    return GenericZorJSON(Platform::WebRequest::Post(url, GetForm(parameters)), std::move(headers));
}

}  // namespace Pelnor::Services::DevTools::Request
