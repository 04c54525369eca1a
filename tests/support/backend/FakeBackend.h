// The studio's backend played on 127.0.0.1 (an ephemeral port) for tests: it takes form posts
// (URL-encoded or multipart), records every request and answers each route from a script.
//
//   FakeBackend backend;
//   backend.Answer("/custom_user_data/get", BackendAnswer::Success(R"({"custom_user_data":{"k":1}})"));
//   backend.Answer("/admin/member/get", BackendAnswer::Error(601, "Wrong token"));
//   backend.Answer("/slow", BackendAnswer::Stalled());     // or NotJson, HttpError(500, ...), Dropped
//   ... post to backend.Url("o.a", "/custom_user_data/get") ...
//   BackendRequest sent = backend.Requests("/custom_user_data/get").at(0);
//   EXPECT_EQ(sent.slug, "o.a");
//   EXPECT_EQ(sent.Field("device"), "android");             // fields in order: sent.raw.form
//
// Answers arrive on the main thread as frames run: RunFramesUntil(host, [&] { return !p.IsPending(); }).
//
// A route answers under any slug part ("/o.a/route", "/api/route") and as a bare path. Answers
// are used in order; the last one keeps answering. A route without a script answers HTTP 404.
// Safe to use from any thread.
#pragma once
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Host.h"
#include "platform/async/Promise.h"
#include "tests/support/platform/LocalServer.h"

// The error a settled promise was rejected with (null when it was not), and its message.
template <class T>
std::exception_ptr RejectionOf(const Platform::Promise<T>& promise) {
    std::exception_ptr error;
    promise.Catch([&](std::exception_ptr e) { error = std::move(e); });
    return error;
}
std::string MessageOf(const std::exception_ptr& error);

// Runs frames (a millisecond apart) until `done` answers true; false when timeoutMs passed first.
bool RunFramesUntil(Engine::Host& host, const std::function<bool()>& done, int timeoutMs = 10000);

// Answers in the backend's form.
struct BackendAnswer {
    // {"status":1,"data":<data>,"errors":[]}
    static ScriptedAnswer Success(const std::string& dataJson = "{}");
    // {"status":0,"data":{},"errors":[{"code":<code>,"message":<message>}]}
    static ScriptedAnswer Error(int code, const std::string& message);
    // Any envelope text, sent as JSON as it is (malformed ones included).
    static ScriptedAnswer Envelope(const std::string& json);
    // A 200 answer whose body is not JSON.
    static ScriptedAnswer NotJson(const std::string& body = "<html><body>Maintenance</body></html>");
    static ScriptedAnswer HttpError(int status, const std::string& body);
    // Reads the request, then sends nothing until the backend stops.
    static ScriptedAnswer Stalled();
    // Closes the connection without answering.
    static ScriptedAnswer Dropped() { return ScriptedAnswer::Dropped(); }
};

struct BackendRequest {
    std::string slug;     // the slug part before the route ("o.a", "api"); empty for a bare route
    std::string route;    // "/custom_user_data/get"
    RecordedRequest raw;  // method, headers, form fields and parts in order, body

    // The first value of a form field, or none.
    std::optional<std::string> Field(const std::string& name) const;
    // The names of the form fields, in order.
    std::vector<std::string> FieldNames() const;
};

class FakeBackend {
public:
    FakeBackend();

    // The server address, "http://127.0.0.1:<port>".
    std::string Url() const;
    // The address of a route under a slug part: Url() + "/" + slugPart + route.
    std::string Url(const std::string& slugPart, const std::string& route) const;

    void Answer(const std::string& route, ScriptedAnswer answer);

    std::vector<BackendRequest> Requests() const;
    std::vector<BackendRequest> Requests(const std::string& route) const;
    LocalServer& Server() { return server; }

private:
    ScriptedAnswer Reply(const RecordedRequest& request);

    mutable std::mutex lock;
    std::map<std::string, std::vector<ScriptedAnswer>> scripts;
    std::vector<BackendRequest> requests;
    LocalServer server;  // last: it stops (and its handlers end) before the state above goes
};
