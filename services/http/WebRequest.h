// The SDK's HTTP utility over the platform's web request: a JSON object posted as an HTML form
// (one field per member, optionally one file part), a JSON GET, a text and a JSON download, and
// a query-string builder. Every request runs as a routine on the main-thread dispatcher's host
// object, so it may be started from any thread; promises settle on the main thread.
//
//   WebRequest::PostRequest(url, parameters, 5000, file)       // time-out in seconds
//       .Then([](const JSONNodePtr& answer) { ... })
//       .Catch([](std::exception_ptr e) { ... });              // network, HTTP or file error
//
// Every promise settles: a routine that is stopped, or that the dispatcher cannot start,
// rejects its promise. Nothing here logs form values or request headers.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/routines/Routine.h"
#include "foundation/json/JSON.h"
#include "platform/async/Promise.h"
#include "platform/net/WebRequest.h"
#include "services/http/FormFile.h"

namespace Pelnor::Services::DevTools::Request {

// Holds a request's promise inside its routine: when the routine's frame goes (finished,
// stopped, or dropped before it started) an unsettled promise is rejected, so no caller
// waits for ever.
template <class T>
class RequestSettler {
public:
    explicit RequestSettler(Platform::Promise<T> promise) : promise(std::move(promise)), held(true) {}
    RequestSettler(RequestSettler&& o) noexcept
        : promise(std::move(o.promise)), held(std::exchange(o.held, false)) {}
    RequestSettler& operator=(RequestSettler&&) = delete;
    ~RequestSettler() {
        if (held && promise.IsPending())
            promise.TryReject(std::make_exception_ptr(Platform::OperationCanceledException(
                "The web request ended before an answer arrived: its routine was stopped or could not start.")));
    }

    const Platform::Promise<T>& Promise() const { return promise; }

private:
    Platform::Promise<T> promise;
    bool held = false;
};

namespace WebRequest {

using Libs::JSON::JSONNodePtr;
using Libs::JSON::JSONObjectPtr;

inline constexpr int32_t DefaultRequestTimeout = 5000;  // seconds

// The answer body parsed as JSON (no node for an empty body). Rejects with the platform's error
// text on a network error or an HTTP status of 400 or more, and when the file part could not be
// read. A 301, 302 or 303 (which would repeat the post as a GET without its fields) is not
// followed: it rejects with "... the backend answered with a redirect (302 to <Location>).", so
// nothing counts as delivered; a 307 or 308 is followed only on the same server. An empty or absent
// `parameters` sends the one field "Fill"="Empty" (an empty object passed in gets that member).
Platform::Promise<JSONNodePtr> PostRequest(const std::string& url, const JSONObjectPtr& parameters = nullptr,
                                           int32_t requestTimeout = DefaultRequestTimeout,
                                           const std::shared_ptr<FormFile>& file = nullptr);
// The body parsed as JSON, whatever the HTTP status; rejects (and logs the error text) on a
// network error only.
Platform::Promise<JSONNodePtr> GetRequest(const std::string& url);
// The body text; rejects on a network or HTTP error.
Platform::Promise<std::string> DownloadTextFile(const std::string& url);
// The downloaded text parsed as an object (none when it is JSON but not an object); rejects with
// "Can't parse content at url : " + url when it is not JSON.
Platform::Promise<JSONObjectPtr> DownloadJSON(const std::string& url);
// url + "?" (or "&" when the URL already has a query) + the members as name=value pairs in
// order, names and values percent-encoded.
std::string BuildQueryString(const std::string& url, const JSONObjectPtr& queryStrings);

// The fields of a post: one per member with its text form, in member order, or "Fill"="Empty"
// when the object is absent or empty.
void AddFormFields(Platform::WebForm& form, const JSONObjectPtr& parameters);

// The routines behind the requests (main thread).
Engine::Routine PostRequestRoutine(std::string url, Platform::WebForm form,
                                   RequestSettler<JSONNodePtr> promise, int32_t requestTimeout);
Engine::Routine GetRequestRoutine(std::string url, RequestSettler<JSONNodePtr> promise);
Engine::Routine DownloadTextFileRoutine(std::string url, RequestSettler<std::string> promise);
// A post without a time-out of its own: the platform's default bound applies.
Engine::Routine PostRequestRoutineEditor(std::string url, Platform::WebForm form,
                                         RequestSettler<JSONNodePtr> promise);

}  // namespace WebRequest

}  // namespace Pelnor::Services::DevTools::Request
