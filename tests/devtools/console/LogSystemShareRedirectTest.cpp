// The five chat-service calls carry the service token in their body: a 307 or 308 to another
// server gets nothing of them.
#include <gtest/gtest.h>

#include "tests/devtools/console/ChatServiceFake.h"
#include "tests/devtools/console/ConsoleFixture.h"
#include "tests/foundation/logging/LogCapture.h"
#include "tests/support/backend/FakeBackend.h"

using namespace Pelnor::InGame::Editor;

class LogSystemShareRedirect : public ConsoleFixture {
protected:
    LogSystemShareRedirect() : chat(host.TempDir() / "resources") {}
    ChatServiceFake chat;
};

TEST_F(LogSystemShareRedirect, NoCallSendsTheTokenToAnotherServer) {
    LocalServer recorder;
    recorder.AnswerUnscripted([](const RecordedRequest&) { return ChatServiceFake::Ok(); });
    const std::string token = ChatServiceFake::Token;
    const struct {
        const char* method;
        int status;
        std::function<Platform::Task<LogSystem::Reply>()> call;
    } calls[] = {
        {"chat.postMessage", 307,
         [&] { return console->SendCurlSlackRequest("true", "hi", "#c", token, ""); }},
        {"files.upload", 308, [&] { return console->SendFileToSlack("log", "C1", token, "f.txt", "1.2"); }},
        {"users.list", 307, [&] { return console->GetSlackMember(token); }},
        {"conversations.join", 308, [&] { return console->JoinSlackChannel(token, "C1"); }},
        {"conversations.list", 307, [&] { return console->GetSlackChannels(token); }},
    };
    LogCapture log;
    for (const auto& c : calls) {
        SCOPED_TRACE(c.method);
        chat.Script(c.method, ScriptedAnswer::Status(c.status).WithHeader(
                                  "Location", recorder.Url(std::string("/api/") + c.method)));
        auto reply = c.call();
        ASSERT_TRUE(RunFramesUntil(host, [&] { return reply.IsCompleted(); }));
        EXPECT_FALSE(reply.Result().has_value());
    }
    EXPECT_EQ(chat.Calls().size(), 5u);
    EXPECT_EQ(recorder.RequestCount(), 0u) << "the token went to another server";
    EXPECT_TRUE(
        log.Contains("Redirect refused: a 307 from http://127.0.0.1:", Engine::EngineLogType::Warning));
    for (const auto& [line, kind] : log.Take()) EXPECT_EQ(line.find(token), std::string::npos) << line;
}
