// A local stand-in for the chat service's Web API on 127.0.0.1: the five methods the console
// calls, each checked for its form fields in order (a call with other fields is answered 400),
// with replies a test scripts per method. The console is pointed at it through its settings.
#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "devtools/console/ConsoleSettings.h"
#include "platform/core/Secrets.h"
#include "tests/support/platform/LocalServer.h"

class ChatServiceFake {
public:
    static inline const std::string Token = "xoxb-123456789012-1234567890123-abcdefghijklmnopqrstuvwx";

    // Writes the console's settings into the test's resources folder.
    explicit ChatServiceFake(const std::filesystem::path& resources) {
        std::filesystem::create_directories(resources / "Console");
        std::ofstream(resources / "Console" / "LogConsoleSettings.json")
            << R"({"chatServiceBaseUrl": ")" << server.Url("")
            << R"(", "chatServiceToken": "", "requestTimeoutMs": 5000})";
        Platform::Secrets::Override("LogConsoleSettings", "chatServiceToken", Token);
        Pelnor::InGame::Editor::LogConsoleSettings::AllowLoopbackHttpForTests(true);
        for (const auto& [method, fields] : Methods())
            server.Answer("/api/" + method,
                          [this, method = method](const RecordedRequest& r) { return Reply(method, r); });
    }

    // The next reply of a method (the last one keeps answering); by default ok with a "ts".
    void Script(const std::string& method, ScriptedAnswer answer) {
        std::lock_guard l(lock);
        scripts[method].push_back(std::move(answer));
    }
    // Forgets every script: each method answers ok again.
    void ClearScripts() {
        std::lock_guard l(lock);
        scripts.clear();
    }
    static ScriptedAnswer Ok(const std::string& extra = "") {
        return ScriptedAnswer::Ok(R"({"ok": true, "ts": "1700000000.000100")" + extra + "}")
            .WithContentType("application/json");
    }
    static ScriptedAnswer Error(const std::string& code) {
        return ScriptedAnswer::Ok(R"({"ok": false, "error": ")" + code + R"("})")
            .WithContentType("application/json");
    }

    // The calls in order, as "method" with their fields.
    std::vector<RecordedRequest> Calls() const { return server.Requests(); }
    std::vector<std::string> Methods(const std::vector<RecordedRequest>& calls) const {
        std::vector<std::string> out;
        out.reserve(calls.size());

        for (const auto& c : calls) out.push_back(c.path.substr(5));
        return out;
    }
    static std::string Field(const RecordedRequest& r, const std::string& name) {
        for (const auto& [n, v] : r.form)
            if (n == name) return v;
        return "<none>";
    }

private:
    // The fields of each method in the order they must come; "thread_ts" of a message is optional.
    static std::map<std::string, std::vector<std::string>> Methods() {
        return {{"chat.postMessage", {"as_user", "text", "token", "channel", "thread_ts?"}},
                {"files.upload", {"title", "token", "channels", "content", "filename", "thread_ts"}},
                {"users.list", {"token"}},
                {"conversations.join", {"token", "channel"}},
                {"conversations.list", {"token", "exclude_archived", "limit"}}};
    }

    ScriptedAnswer Reply(const std::string& method, const RecordedRequest& r) {
        std::vector<std::string> names;
        for (const auto& [n, v] : r.form) names.push_back(n);
        std::vector<std::string> wanted = Methods()[method];
        if (!wanted.empty() && wanted.back().back() == '?') {
            wanted.back().pop_back();
            if (names.size() + 1 == wanted.size()) wanted.pop_back();
        }
        if (names != wanted || Field(r, "token") != Token)
            return ScriptedAnswer::Status(400, "unexpected fields");
        std::lock_guard l(lock);
        auto& queue = scripts[method];
        if (queue.empty()) return Ok();
        ScriptedAnswer next = queue.front();
        if (queue.size() > 1) queue.pop_front();
        return next;
    }

    std::mutex lock;
    std::map<std::string, std::deque<ScriptedAnswer>> scripts;

public:
    // Last: it stops (and its handler threads end) before the scripts above go.
    LocalServer server;
};
