/*
 * Plays the backend for tests: answers are queued per route, and requests the server has no script
 * of its own for go to one reply function, which records them and picks the answer. The queues and
 * the recorded requests are shared between the server's handler and the test, so both are touched
 * only under one mutex. Small builders wrap answer data in the backend's JSON envelope, and a
 * frame loop lets a test wait for a result with a time limit.
 */
#include "tests/support/backend/FakeBackend.h"

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/core/Exceptions.h"

namespace {

ScriptedAnswer JsonAnswer(std::string body) {
    return ScriptedAnswer::Ok(std::move(body)).WithContentType("application/json");
}

}  // namespace

std::string MessageOf(const std::exception_ptr& error) {
    return error ? Platform::MessageOf(error) : "(not rejected)";
}

bool RunFramesUntil(Engine::Host& host, const std::function<bool()>& done, int timeoutMs) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The condition is tested before the deadline, so one that already holds gives true without
    // running a frame, even with a timeout of 0.
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        host.RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

ScriptedAnswer BackendAnswer::Success(const std::string& dataJson) {
    return JsonAnswer("{\"status\":1,\"data\":" + dataJson + ",\"errors\":[]}");
}

ScriptedAnswer BackendAnswer::Error(int code, const std::string& message) {
    // Built as a JSON object so that quotes or line breaks in the message are escaped; joined as
    // text they would break the envelope.
    nlohmann::json error = {{"code", code}, {"message", message}};
    return JsonAnswer("{\"status\":0,\"data\":{},\"errors\":[" + error.dump() + "]}");
}

ScriptedAnswer BackendAnswer::Envelope(const std::string& json) {
    return JsonAnswer(json);
}

ScriptedAnswer BackendAnswer::NotJson(const std::string& body) {
    return ScriptedAnswer::Ok(body).WithContentType("text/html");
}

ScriptedAnswer BackendAnswer::HttpError(int status, const std::string& body) {
    return ScriptedAnswer::Status(status, body);
}

ScriptedAnswer BackendAnswer::Stalled() {
    // Longer than any test runs; the wait is cut short when the server stops.
    return ScriptedAnswer::Ok().WithDelay(10 * 60 * 1000);
}

std::optional<std::string> BackendRequest::Field(const std::string& name) const {
    for (auto& [k, v] : raw.form) {
        if (k == name) return v;
    }
    return std::nullopt;
}

std::vector<std::string> BackendRequest::FieldNames() const {
    std::vector<std::string> names;
    for (auto& field : raw.form) names.push_back(field.first);
    return names;
}

FakeBackend::FakeBackend() {
    server.AnswerUnscripted([this](const RecordedRequest& r) { return Reply(r); });
}

std::string FakeBackend::Url() const {
    return server.Url("");
}

std::string FakeBackend::Url(const std::string& slugPart, const std::string& route) const {
    return server.Url("/" + slugPart + route);
}

void FakeBackend::Answer(const std::string& route, ScriptedAnswer answer) {
    std::lock_guard l(lock);
    scripts[route].push_back(std::move(answer));
}

ScriptedAnswer FakeBackend::Reply(const RecordedRequest& request) {
    BackendRequest seen{"", request.path, request};
    std::lock_guard l(lock);
    auto script = scripts.find(request.path);
    if (script == scripts.end()) {
        // "/<slug part>/<route...>": the slug part is the first segment.
        auto second = request.path.find('/', 1);
        // For "/o.a/custom_user_data/get" the second slash is at index 4, so the slug is "o.a" and
        // the route "/custom_user_data/get".
        if (second != std::string::npos) {
            seen.slug = request.path.substr(1, second - 1);
            seen.route = request.path.substr(second);
            script = scripts.find(seen.route);
        }
    }
    // Recorded before the script is checked, so a request answered with 404 can still be
    // inspected.
    requests.push_back(seen);
    if (script == scripts.end() || script->second.empty()) return ScriptedAnswer::Status(404, "Not Found");
    ScriptedAnswer answer = script->second.front();
    if (script->second.size() > 1) script->second.erase(script->second.begin());
    return answer;
}

std::vector<BackendRequest> FakeBackend::Requests() const {
    std::lock_guard l(lock);
    return requests;
}

std::vector<BackendRequest> FakeBackend::Requests(const std::string& route) const {
    std::vector<BackendRequest> matching;
    // Goes through the locking overload and works on its copy; holding the mutex here as well
    // would deadlock, as std::mutex is not recursive.
    for (auto& r : Requests()) {
        if (r.route == route) matching.push_back(r);
    }
    return matching;
}
