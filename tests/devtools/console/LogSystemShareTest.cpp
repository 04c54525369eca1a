#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <thread>

#include "devtools/console/DropdownHandler.h"
#include "devtools/console/RecyclableScroller.h"
#include "platform/core/Format.h"
#include "tests/devtools/console/ChatServiceFake.h"
#include "tests/devtools/console/ConsoleFixture.h"

using namespace Pelnor::InGame::Editor;

namespace {
const std::string kChannels =
    R"(, "channels": [{"name": "general", "id": "C0"}, {"name": "app_duel", "id": "C1"}, {"name": "share-logs", "id": "C2"}])";
const std::string kMembers = R"(, "members": [{"name": "ann", "id": "U1"}, {"name": "kenji", "id": "U2"}])";
}  // namespace

class LogSystemShare : public ConsoleFixture {
protected:
    LogSystemShare() : chat(host.TempDir() / "resources") {
        SelectApplication(true);
        listener = Engine::LogCallbacks::Listener::Keyed(
            this, [this](const std::string& m, const std::string& s, Engine::EngineLogType) {
                std::lock_guard l(linesLock);
                lines.push_back(m + "\n" + s);
            });
        Engine::LogCallbacks::AddThreadedListener(listener);
        console->Open();
    }
    ~LogSystemShare() override { Engine::LogCallbacks::RemoveThreadedListener(listener); }

    // Opens the confirmation and picks a target by its option text.
    void Pick(const std::string& target) {
        console->ShareLogsPopupRequest();
        host.RunFrames(2);
        DropdownHandler* picker = DropdownHandler::GetInstance();
        ASSERT_NE(picker, nullptr);
        const auto& options = picker->dropdown->options();
        for (size_t i = 0; i < options.size(); ++i)
            if (options[i].text == target) picker->dropdown->SetValue(static_cast<int32_t>(i));
        ASSERT_EQ(picker->GetDropdownResult(), target);
    }
    // Shares what was logged as text to "#share-logs"; the calls once the share succeeded.
    std::vector<RecordedRequest> ShareAsTextToTheBackupChannel() {
        Drain();
        Pick("#share-logs");
        console->ShareLogsWithText();
        EXPECT_TRUE(WaitForResult());
        EXPECT_EQ(Title(), "Successfully");
        return chat.Calls();
    }
    // Runs frames until the result panel shows (or 10 s pass).
    bool WaitForResult() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!console->templateRefs.validationPopup->activeSelf()) {
            if (std::chrono::steady_clock::now() > until) return false;
            host.RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    std::string Title() const { return console->templateRefs.textPopupStatus->text(); }
    std::string Body() const { return console->templateRefs.textPopup->text(); }
    bool Logged(const std::string& part) {
        std::lock_guard l(linesLock);
        for (const auto& line : lines)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    void ExpectButtonsBack() const {
        EXPECT_TRUE(console->templateRefs.yesButton->interactable());
        EXPECT_TRUE(console->templateRefs.noButton->interactable());
    }

    ChatServiceFake chat;
    Engine::LogCallbacks::Listener listener;
    std::mutex linesLock;
    std::vector<std::string> lines;
};

TEST_F(LogSystemShare, FileFlowPostsTheSummaryThenUploadsToTheChannelInItsThread) {
    Engine::Debug::Log("hello");
    Engine::Debug::LogWarning("careful");
    Drain();
    chat.Script("conversations.list", ChatServiceFake::Ok(kChannels));
    Pick("#app_duel");
    console->ShareLogsWithFile();
    EXPECT_FALSE(console->templateRefs.yesButton->interactable());
    ASSERT_TRUE(WaitForResult());
    EXPECT_EQ(Title(), "Successfully");
    EXPECT_EQ(Body(), "sent on Slack !\n\nCheck on #app_duel");
    ExpectButtonsBack();
    EXPECT_FALSE(console->templateRefs.shareButton->interactable());
    host.Advance(5.1);
    EXPECT_TRUE(console->templateRefs.shareButton->interactable());
    EXPECT_FALSE(console->templateRefs.validationPopup->activeSelf());

    const auto calls = chat.Calls();
    ASSERT_EQ(chat.Methods(calls),
              (std::vector<std::string>{"chat.postMessage", "conversations.list", "files.upload"}));
    EXPECT_EQ(ChatServiceFake::Field(calls[0], "channel"), "#app_duel");
    EXPECT_EQ(ChatServiceFake::Field(calls[0], "as_user"), "true");
    EXPECT_EQ(ChatServiceFake::Field(calls[0], "text")
                  .rfind("*App:* Duel | *Version:* 1.4.0 | *Build:* 42\n*Logs Count:* ", 0),
              0u);
    EXPECT_EQ(ChatServiceFake::Field(calls[1], "exclude_archived"), "true");
    EXPECT_EQ(ChatServiceFake::Field(calls[1], "limit"), "1000");
    const auto& upload = calls[2];
    EXPECT_EQ(ChatServiceFake::Field(upload, "channels"), "C1");
    EXPECT_EQ(ChatServiceFake::Field(upload, "thread_ts"), "1700000000.000100");
    const std::string title = ChatServiceFake::Field(upload, "title");
    EXPECT_EQ(title.rfind("logs_1.4.0(42)_duel_", 0), 0u) << title;
    EXPECT_EQ(ChatServiceFake::Field(upload, "filename"), title + ".txt");
    const std::string content = ChatServiceFake::Field(upload, "content");
    EXPECT_EQ(content.rfind("App: Duel | Version: 1.4.0 | Build: 42\nLogs Count: ", 0), 0u);
    EXPECT_NE(content.find("(Info: "), std::string::npos);
    EXPECT_NE(content.find("- Type: Warning\n"), std::string::npos);
    EXPECT_FALSE(Logged(ChatServiceFake::Token));
}

TEST_F(LogSystemShare, MissingAppChannelFallsBackToShareLogs) {
    Engine::Debug::Log("hello");
    Drain();
    chat.Script("chat.postMessage", ChatServiceFake::Error("channel_not_found"));
    chat.Script("chat.postMessage", ChatServiceFake::Ok());
    chat.Script("conversations.list", ChatServiceFake::Ok(kChannels));
    Pick("#app_duel");
    console->ShareLogsWithFile();
    ASSERT_TRUE(WaitForResult());
    EXPECT_EQ(Title(), "Successfully");
    EXPECT_TRUE(Logged("Successfully sent on the Slack backup channel! Check on #share-logs"));
    const auto calls = chat.Calls();
    ASSERT_EQ(chat.Methods(calls), (std::vector<std::string>{"chat.postMessage", "chat.postMessage",
                                                             "conversations.list", "files.upload"}));
    EXPECT_EQ(ChatServiceFake::Field(calls[1], "channel"), "#share-logs");
    EXPECT_EQ(ChatServiceFake::Field(calls[3], "channels"), "C2");
}

TEST_F(LogSystemShare, UploadNotInChannelJoinsOnceAndUploadsAgain) {
    Engine::Debug::Log("hello");
    Drain();
    chat.Script("conversations.list", ChatServiceFake::Ok(kChannels));
    chat.Script("files.upload", ChatServiceFake::Error("not_in_channel"));
    chat.Script("files.upload", ChatServiceFake::Ok());
    Pick("#share-logs");
    console->ShareLogsWithFile();
    ASSERT_TRUE(WaitForResult());
    EXPECT_EQ(Title(), "Successfully");
    auto calls = chat.Calls();
    ASSERT_EQ(chat.Methods(calls),
              (std::vector<std::string>{"chat.postMessage", "conversations.list", "files.upload",
                                        "conversations.join", "files.upload"}));
    EXPECT_EQ(ChatServiceFake::Field(calls[3], "channel"), "C2");
}

TEST_F(LogSystemShare, SecondNotInChannelFailsTheShare) {
    Engine::Debug::Log("hello");
    Drain();
    chat.Script("conversations.list", ChatServiceFake::Ok(kChannels));
    chat.Script("files.upload", ChatServiceFake::Error("not_in_channel"));
    Pick("#share-logs");
    console->ShareLogsWithFile();
    ASSERT_TRUE(WaitForResult());
    EXPECT_EQ(Title(), "Failure");
    EXPECT_EQ(
        Body().rfind("Error sending data to slack channel\n#share-logs\n\nnot_in_channel status code: OK", 0),
        0u)
        << Body();
    ExpectButtonsBack();
    EXPECT_EQ(chat.Methods(chat.Calls()).size(), 5u);
}

TEST_F(LogSystemShare, UserShareLooksTheNameUpAndNeverJoinsOrFallsBack) {
    Engine::Debug::Log("hello");
    Drain();
    chat.Script("users.list", ChatServiceFake::Ok(kMembers));
    chat.Script("chat.postMessage", ChatServiceFake::Error("channel_not_found"));
    Pick("custom user");
    EXPECT_TRUE(console->templateRefs.customShare->sceneObject()->activeSelf());
    console->templateRefs.customShare->SetText("kenji");
    console->ShareLogsWithFile();
    ASSERT_TRUE(WaitForResult());
    EXPECT_EQ(Title(), "Failure");
    EXPECT_EQ(Body().rfind("Error sending data to slack user\nU2\n\nchannel_not_found", 0), 0u) << Body();
    const auto calls = chat.Calls();
    ASSERT_EQ(chat.Methods(calls), (std::vector<std::string>{"users.list", "chat.postMessage"}));
    EXPECT_EQ(ChatServiceFake::Field(calls[1], "channel"), "U2");
}

TEST_F(LogSystemShare, EmptyUserNameGivesTheButtonsBackAndSendsNothing) {
    Engine::Debug::Log("hello");
    Drain();
    Pick("custom user");
    console->ShareLogsWithText();
    host.RunFrames(3);
    ExpectButtonsBack();
    EXPECT_TRUE(chat.Calls().empty());
    EXPECT_FALSE(console->templateRefs.validationPopup->activeSelf());
}

TEST_F(LogSystemShare, TextFlowEscapesMarkupAndSaysSuccessfullyAfterTheBody) {
    Engine::Debug::Log("ping <!channel> & <https://x.example|here>");
    Drain();
    Pick("#share-logs");
    console->ShareLogsWithText();
    ASSERT_TRUE(WaitForResult());
    EXPECT_EQ(Title(), "Successfully");
    EXPECT_EQ(Body(), "sent on Slack !\n\nCheck on #share-logs");
    const auto calls = chat.Calls();
    ASSERT_EQ(chat.Methods(calls), (std::vector<std::string>{"chat.postMessage", "chat.postMessage"}));
    const std::string body = ChatServiceFake::Field(calls[1], "text");
    EXPECT_EQ(
        body.rfind(
            "*Sharing all logs:*\n\n*Logs Count:* 1\n(Info: 1 | Warning: 0 | Error/Assert/Exception: 0)", 0),
        0u);
    EXPECT_NE(body.find("ping &lt;!channel&gt; &amp; &lt;https://x.example|here&gt;"), std::string::npos);
    EXPECT_EQ(body.find("<!channel>"), std::string::npos);
    EXPECT_EQ(ChatServiceFake::Field(calls[1], "thread_ts"), "1700000000.000100");
    EXPECT_EQ(ChatServiceFake::Field(calls[0], "thread_ts"), "<none>");
}

TEST_F(LogSystemShare, TextFlowFailedBodyPostShowsTheFailurePanel) {
    Engine::Debug::Log("hello");
    Drain();
    chat.Script("chat.postMessage", ChatServiceFake::Ok());
    chat.Script("chat.postMessage", ScriptedAnswer::Status(500, "oops"));
    Pick("#share-logs");
    console->ShareLogsWithText();
    ASSERT_TRUE(WaitForResult());
    EXPECT_EQ(Title(), "Failure");
    EXPECT_NE(Body().find("status code: InternalServerError"), std::string::npos) << Body();
    ExpectButtonsBack();
}

TEST_F(LogSystemShare, TextFlowSplitsALongBodyIntoPiecesInTheThread) {
    for (int i = 0; i < 30; ++i) Engine::Debug::Log(std::string(2000, 'a' + i % 26));
    const auto calls = ShareAsTextToTheBackupChannel();
    ASSERT_EQ(calls.size(), 3u);
    const std::string first = ChatServiceFake::Field(calls[1], "text");
    const std::string second = ChatServiceFake::Field(calls[2], "text");
    EXPECT_EQ(first.size(), 39500u);
    EXPECT_EQ((first + second).rfind("*Sharing all logs:*", 0), 0u);
    EXPECT_EQ(second.substr(second.size() - 40), "\n\n" + std::string(37, '-') + "\n");
}

TEST_F(LogSystemShare, TheLimitOfOneMessageCountsCharactersNotBytes) {
    // Accented lines: under 40,000 characters, nearly twice as many bytes.
    std::string line;
    for (int i = 0; i < 1900; ++i) line += "\xC3\xA9";  // "é"
    for (int i = 0; i < 20; ++i) Engine::Debug::Log(line);
    const auto calls = ShareAsTextToTheBackupChannel();
    ASSERT_EQ(calls.size(), 2u);
    const std::string body = ChatServiceFake::Field(calls[1], "text");
    EXPECT_GT(body.size(), 40000u);
    EXPECT_LE(Platform::Format::Utf16Length(body), 40000u);
    EXPECT_GT(Platform::Format::Utf16Length(body), 38000u);
}

TEST_F(LogSystemShare, DroppedConnectionEndsInNoResponse) {
    Engine::Debug::Log("hello");
    Drain();
    chat.Script("chat.postMessage", ScriptedAnswer::Dropped());
    Pick("#share-logs");
    console->ShareLogsWithText();
    ASSERT_TRUE(WaitForResult());
    EXPECT_EQ(Title(), "Failure");
    EXPECT_EQ(Body(), "Error sending data to slack channel\n#share-logs\n\nNo response from request");
    ExpectButtonsBack();
}

TEST_F(LogSystemShare, DetailOpenPostsTheSingleLogReplyAndStillUploadsAll) {
    Engine::Debug::LogWarning("the one");
    Engine::Debug::Log("other");
    Drain();
    host.RunFrames(1);
    console->ShowLogDetails(
        console->consoleRefs.recyclableScroller->recyclingListView->Cells()[0]->GetComponent<LogTemplate>());
    chat.Script("conversations.list", ChatServiceFake::Ok(kChannels));
    Pick("#share-logs");
    console->ShareLogsWithFile();
    ASSERT_TRUE(WaitForResult());
    EXPECT_EQ(Title(), "Successfully");
    const auto calls = chat.Calls();
    ASSERT_EQ(chat.Methods(calls), (std::vector<std::string>{"chat.postMessage", "chat.postMessage",
                                                             "conversations.list", "files.upload"}));
    EXPECT_NE(ChatServiceFake::Field(calls[0], "text").find("*Log Type:* Warning | *From:* "),
              std::string::npos);
    const std::string reply = ChatServiceFake::Field(calls[1], "text");
    EXPECT_EQ(reply.rfind("*Date:* ", 0), 0u);
    EXPECT_NE(reply.find("```"), std::string::npos);
    EXPECT_NE(reply.find("- [0] - Type: Warning\n"), std::string::npos);
    EXPECT_NE(ChatServiceFake::Field(calls[3], "content").find("other"), std::string::npos);
}

TEST_F(LogSystemShare, AddressThatIsNotHttpsIsRefusedWithoutSending) {
    Pelnor::InGame::Editor::LogConsoleSettings::AllowLoopbackHttpForTests(false);
    Engine::Debug::Log("hello");
    Drain();
    Pick("#share-logs");
    console->ShareLogsWithText();
    ASSERT_TRUE(WaitForResult());
    EXPECT_EQ(Title(), "Failure");
    EXPECT_TRUE(chat.Calls().empty());
    EXPECT_TRUE(Logged("the chat service address must use https"));
}

TEST(LogSystemShareText, ListSeparationCutsPiecesOf39500) {
    struct Case {
        size_t length;
        std::vector<size_t> pieces;
    } cases[] = {
        {39500, {39500}}, {40000, {39500, 500}}, {40001, {39500, 501}}, {79000, {39500, 39500}}, {1, {1}}};
    for (const auto& c : cases) {
        std::vector<size_t> sizes;
        for (const auto& piece : LogSystem::ListSeparation(std::string(c.length, 'x')))
            sizes.push_back(piece.size());
        EXPECT_EQ(sizes, c.pieces) << c.length;
    }
    // A two-byte character is one character, and no piece ends inside it or inside an escape.
    const std::string accents = std::string(39499, 'x') + "\xC3\xA9\xC3\xA9";
    EXPECT_EQ(LogSystem::ListSeparation(accents)[0], std::string(39499, 'x') + "\xC3\xA9");
    const std::string escaped = std::string(39498, 'x') + "&amp;y";
    EXPECT_EQ(LogSystem::ListSeparation(escaped)[0], std::string(39498, 'x'));
    EXPECT_EQ(LogSystem::EscapeChatText("<!here> & co"), "&lt;!here&gt; &amp; co");
}

TEST_F(LogSystemShare, WithoutAnApplicationTheUserShareNamesNoApp) {
    SelectApplication(false);
    Engine::Debug::Log("hello");
    Drain();
    chat.Script("users.list", ChatServiceFake::Ok(kMembers));
    console->ShareLogsPopupRequest();
    host.RunFrames(2);
    std::vector<std::string> options;
    for (const auto& option : DropdownHandler::GetInstance()->dropdown->options())
        options.push_back(option.text);
    EXPECT_EQ(options, (std::vector<std::string>{"custom user", "#share-logs"}));
    Pick("custom user");
    console->templateRefs.customShare->SetText("kenji");
    console->ShareLogsWithFile();
    ASSERT_TRUE(WaitForResult());
    EXPECT_EQ(Title(), "Successfully");
    EXPECT_EQ(Body(), "sent on Slack !\n\nuser: Empty app-name");
    const auto calls = chat.Calls();
    ASSERT_EQ(chat.Methods(calls),
              (std::vector<std::string>{"users.list", "chat.postMessage", "files.upload"}));
    EXPECT_EQ(ChatServiceFake::Field(calls[2], "channels"), "U2");
    const std::string title = ChatServiceFake::Field(calls[2], "title");
    EXPECT_TRUE(std::regex_match(title, std::regex(R"(logs_\d{4}_\d{1,2}_\d{1,2} \d\d:\d\d:\d\d (AM|PM))")))
        << title;
    EXPECT_EQ(ChatServiceFake::Field(calls[1], "text").rfind("*Logs Count:* 1 | *From:* ", 0), 0u);
}

TEST_F(LogSystemShare, FileFlowFailureOnEveryCallGivesTheButtonsBack) {
    Engine::Debug::Log("hello");
    Drain();
    struct Case {
        std::string method;
        ScriptedAnswer answer;
        std::string bodyEnd;
    } cases[] = {
        {"chat.postMessage", ScriptedAnswer::Dropped(), "No response from request"},
        {"conversations.list", ScriptedAnswer::Status(503),
         "status code: ServiceUnavailable, reason phrase: Service Unavailable"},
        {"conversations.list", ChatServiceFake::Ok(R"(, "channels": [])"),
         "no corresponding channel ID for share-logs"},
        {"files.upload", ScriptedAnswer::Dropped(), "No response from request"},
        {"files.upload", ChatServiceFake::Error("invalid_auth"),
         "invalid_auth status code: OK, reason phrase: OK"},
    };
    for (auto& c : cases) {
        chat.ClearScripts();
        chat.Script("conversations.list",
                    c.method == "conversations.list" ? c.answer : ChatServiceFake::Ok(kChannels));
        if (c.method != "conversations.list") chat.Script(c.method, c.answer);
        console->templateRefs.validationPopup->SetActive(false);
        Pick("#share-logs");
        console->ShareLogsWithFile();
        ASSERT_TRUE(WaitForResult()) << c.method;
        EXPECT_EQ(Title(), "Failure") << c.method;
        EXPECT_EQ(Body().substr(Body().size() - std::min(Body().size(), c.bodyEnd.size())), c.bodyEnd)
            << Body();
        ExpectButtonsBack();
        EXPECT_EQ(Body().find(ChatServiceFake::Token), std::string::npos);
    }
    EXPECT_FALSE(Logged(ChatServiceFake::Token));
}

TEST_F(LogSystemShare, WithoutATokenNothingIsSent) {
    Platform::Secrets::Override("LogConsoleSettings", "chatServiceToken", "");
    Engine::Debug::Log("hello");
    Drain();
    Pick("#share-logs");
    console->ShareLogsWithFile();
    ASSERT_TRUE(WaitForResult());
    EXPECT_EQ(Title(), "Failure");
    EXPECT_TRUE(chat.Calls().empty());
    EXPECT_TRUE(Logged("the chat service token is not set"));
    ExpectButtonsBack();
}
