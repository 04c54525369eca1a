#include "services/http/WebRequest.h"

#include "foundation/dispatch/MainThreadExecutor.h"
#include "foundation/logging/KernixLog.h"
#include "platform/net/FormEncoding.h"

namespace Pelnor::Services::DevTools::Request::WebRequest {

using Libs::JSON::JSONNode;
using Libs::JSON::JSONObject;
using Libs::JSON::JSON::Parse;
using Services::UI::ZenthicConsole::KernixLog;
using Tools::Runtime::MainThreadExecutor;

namespace {

bool Failed(const Platform::WebRequest& request) {
    return request.result() != Platform::WebRequestResult::Success;
}

std::string ErrorText(const Platform::WebRequest& request) {
    std::string text = request.error();
    return text.empty() ? "Web request failed: " + Platform::ToString(request.result()) : text;
}

// A post that must deliver its fields: a redirect that would repeat it as a GET without them is
// not followed (the platform then gives the 3xx as the answer).
Platform::WebRequest NewPost(const std::string& url, const Platform::WebForm& form) {
    auto request = Platform::WebRequest::Post(url, form);
    request.SetFollowsMethodChange(false);
    return request;
}

// Sends a finished post's outcome to its promise. A 301, 302 or 303 means the fields never
// reached the backend: the answer of wherever it points is not the backend's.
void SettlePost(Platform::WebRequest& request, RequestSettler<JSONNodePtr>& settler) {
    if (Failed(request)) {
        settler.Promise().TryReject(std::make_exception_ptr(Platform::Exception(ErrorText(request))));
        return;
    }
    if (const int64_t code = request.responseCode(); code == 301 || code == 302 || code == 303) {
        settler.Promise().TryReject(std::make_exception_ptr(Platform::Exception(
            "The post to " + request.url() + " was not delivered: the backend answered with a redirect (" +
            std::to_string(code) + " to " + request.GetResponseHeader("Location").value_or("nowhere") +
            ").")));
        return;
    }
    try {
        // The body goes before the tree is handed on: a large answer is held once, then parsed once.
        JSONNodePtr answer = Parse(request.TakeDownloadedText());
        settler.Promise().TryResolve(answer);
    } catch (...) {
        settler.Promise().TryReject(std::current_exception());
    }
}

}  // namespace

void AddFormFields(Platform::WebForm& form, const JSONObjectPtr& parameters) {
    if (JSONNode::IsNullLike(parameters.get()) || parameters->Count() == 0) {
        form.AddField("Fill", "Empty");
        return;
    }
    for (auto [key, value] : *parameters) form.AddField(key, value.Stringified());
}

Platform::Promise<JSONNodePtr> PostRequest(const std::string& url, const JSONObjectPtr& parameters,
                                           int32_t requestTimeout, const std::shared_ptr<FormFile>& file) {
    Platform::Promise<JSONNodePtr> promise;
    Platform::WebForm form;
    if (file) {
        if (!file->Bytes()) {
            // An empty part would reach the server as if it were the file.
            promise.Reject(Platform::IOException("The file to send could not be read: " +
                                                 file->Path().value_or(file->Name().value_or("(unnamed)"))));
            return promise;
        }
        form.AddBinaryData("file", *file->Bytes(), file->Name().value_or(""), file->MimeType().value_or(""));
    }
    if (!JSONNode::IsNullLike(parameters.get()) && parameters->Count() == 0) parameters->Add("Fill", "Empty");
    AddFormFields(form, parameters);
    MainThreadExecutor::ExecuteRoutine(
        PostRequestRoutine(url, std::move(form), RequestSettler<JSONNodePtr>(promise), requestTimeout));
    return promise;
}

Engine::Routine PostRequestRoutine(std::string url, Platform::WebForm form,
                                   RequestSettler<JSONNodePtr> promise, int32_t requestTimeout) {
    auto request = NewPost(url, form);
    // Seconds, as the callers give them. The platform bounds the connect phase and a transfer
    // that stops moving on its own, so a silent server fails long before this.
    request.SetTimeout(requestTimeout);
    request.SendWebRequest();
    co_yield Engine::WaitUntil{[&request] { return request.isDone(); }};
    SettlePost(request, promise);
    request.Dispose();
}

Engine::Routine PostRequestRoutineEditor(std::string url, Platform::WebForm form,
                                         RequestSettler<JSONNodePtr> promise) {
    auto request = NewPost(url, form);
    request.SendWebRequest();
    while (!request.isDone()) co_yield nullptr;
    SettlePost(request, promise);
    request.Dispose();
}

Platform::Promise<JSONNodePtr> GetRequest(const std::string& url) {
    Platform::Promise<JSONNodePtr> promise;
    MainThreadExecutor::ExecuteRoutine(GetRequestRoutine(url, RequestSettler<JSONNodePtr>(promise)));
    return promise;
}

Engine::Routine GetRequestRoutine(std::string url, RequestSettler<JSONNodePtr> promise) {
    auto request = Platform::WebRequest::Get(url);
    request.SendWebRequest();
    co_yield Engine::WaitUntil{[&request] { return request.isDone(); }};
    if (Failed(request) && !request.isHttpError()) {
        KernixLog::Log(ErrorText(request));
        promise.Promise().TryReject(std::make_exception_ptr(Platform::Exception(ErrorText(request))));
    } else {
        try {
            promise.Promise().TryResolve(Parse(request.downloadHandler().text()));
        } catch (...) {
            promise.Promise().TryReject(std::current_exception());
        }
    }
    request.Dispose();
}

Platform::Promise<std::string> DownloadTextFile(const std::string& url) {
    Platform::Promise<std::string> promise;
    MainThreadExecutor::ExecuteRoutine(DownloadTextFileRoutine(url, RequestSettler<std::string>(promise)));
    return promise;
}

Engine::Routine DownloadTextFileRoutine(std::string url, RequestSettler<std::string> promise) {
    auto request = Platform::WebRequest::Get(url);
    request.SendWebRequest();
    while (!request.isDone()) co_yield nullptr;
    if (Failed(request))
        promise.Promise().TryReject(std::make_exception_ptr(Platform::Exception(ErrorText(request))));
    else
        promise.Promise().TryResolve(request.downloadHandler().text());
    request.Dispose();
}

Platform::Promise<JSONObjectPtr> DownloadJSON(const std::string& url) {
    return DownloadTextFile(url).Then([url](const std::string& text) -> JSONObjectPtr {
        KernixLog::Log(KernixLog::LogSource::Web, "Content : " + text);
        JSONNodePtr node;
        try {
            node = Parse(text);
        } catch (const Platform::Exception&) {
            node = nullptr;
        }
        if (JSONNode::IsNullLike(node.get()))
            throw Platform::Exception("Can't parse content at url : " + url);
        return node.AsObject();
    });
}

std::string BuildQueryString(const std::string& url, const JSONObjectPtr& queryStrings) {
    auto escape = [](const std::string& text) {
        // "%20" rather than "+": a query is not always read as a form.
        std::string escaped;
        for (char c : Platform::FormEncoding::Escape(text)) {
            if (c == '+')
                escaped += "%20";
            else
                escaped += c;
        }
        return escaped;
    };
    std::string joined;
    if (!JSONNode::IsNullLike(queryStrings.get())) {
        for (auto [key, value] : *queryStrings) {
            if (!joined.empty()) joined += '&';
            joined += escape(key) + "=" + escape(value.Value());
        }
    }
    auto mark = url.find('?');
    if (mark == std::string::npos) return url + "?" + joined;
    if (mark + 1 == url.size()) return url + joined;  // a bare "?" starts no pairs yet
    return url + "&" + joined;
}

}  // namespace Pelnor::Services::DevTools::Request::WebRequest
