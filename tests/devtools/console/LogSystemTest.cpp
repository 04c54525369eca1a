#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "devtools/console/LogButton.h"
#include "devtools/console/LogSystem.h"
#include "devtools/console/RecyclableScroller.h"
#include "platform/device/Device.h"
#include "tests/devtools/console/ConsoleFixture.h"

using namespace Pelnor::InGame::Editor;
using Engine::EngineLogType;

TEST(LogSystemCapture, ShortAndFullTexts) {
    struct Case {
        std::string output, stack, shortText, fullText;
    } cases[] = {
        {"boom", "", "boom", "boom"},
        {"boom", "at Main()", "boom", "boom"},
        {"abc", "d\n", "abc\nd\n", "abc\nd"},
        {std::string(49, 'm'), "12345678\n", std::string(49, 'm') + "\n12345678\n",
         std::string(49, 'm') + "\n12345678"},
        {std::string(50, 'm'), "12345678\n", std::string(50, 'm'), std::string(50, 'm') + "\n12345678"},
        {"\xC3\xA9t\xC3\xA9", "x\xC3\xA9", "\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
        {"\xC3\xA9", "a\n\xC3\xA9", "\xC3\xA9\na\n\xC3\xA9", "\xC3\xA9\na\n"},
    };
    for (const auto& c : cases) {
        LogCaptureQueue queue;
        queue.Capture(c.output, c.stack, EngineLogType::Log);
        auto taken = queue.TakeAll();
        ASSERT_EQ(taken.size(), 1u);
        EXPECT_EQ(taken[0]->GetLogShortDescription(), c.shortText) << c.output;
        EXPECT_EQ(taken[0]->GetLogDescription(), c.fullText) << c.output;
        EXPECT_EQ(taken[0]->GetTime().front(), '[');
        EXPECT_EQ(taken[0]->GetTime().back(), ']');
    }
}

TEST(LogSystemCapture, TextFormsOfEntriesAndLists) {
    LogEntry info(EngineLogType::Log, "hello", "hello", 0, "[t]");
    EXPECT_EQ(info.ToString(), "[t] - [0] - Type: Info\nhello");
    LogEntry odd(static_cast<EngineLogType>(7), "seven", "seven", 3, "[t]");
    EXPECT_EQ(odd.ToString(), "[t] - [3] - Type: 7\nseven");
    LogList list;
    EXPECT_EQ(list.ToString(), "");
    auto a = std::make_shared<LogEntry>(EngineLogType::Warning, "a", "a", 0, "[t]");
    auto b = std::make_shared<LogEntry>(EngineLogType::Error, "b", "b", 1, "[t]");
    list.AddLog({a, b}, {std::make_shared<LogTemplateContainer>(), std::make_shared<LogTemplateContainer>()});
    const std::string dash = std::string(37, '-') + "\n";
    EXPECT_EQ(list.ToString(), a->ToString() + "\n\n" + dash + b->ToString() + "\n\n" + dash);
    EXPECT_EQ(list.ToStringOneLog(1), b->ToString());
    EXPECT_TRUE(list.Contains(a.get()));
    EXPECT_FALSE(list.Contains(std::make_shared<LogEntry>(*a).get()));
    EXPECT_THROW(list.AddLog(std::vector<LogEntryPtr>{a}, std::vector<LogTemplateContainerPtr>{}),
                 Platform::ArgumentException);
}

using LogSystemTest = ConsoleFixture;

TEST_F(LogSystemTest, LinesFromSeveralThreadsAreAllKeptInOrderOfTheirIndex) {
    constexpr int kThreads = 4, kLines = 400;
    std::vector<std::thread> threads;
    threads.reserve(kThreads);

    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i)
                Engine::Debug::Write(i % 3 == 0 ? EngineLogType::Warning : EngineLogType::Log,
                                     "mt " + std::to_string(t) + " " + std::to_string(i));
        });
    // The main thread drains while the others log.
    for (int frame = 0; frame < 40; ++frame) host.Advance(0.25);
    for (auto& th : threads) th.join();
    Drain();
    EXPECT_EQ(Entries("mt ").size(), static_cast<size_t>(kThreads * kLines));
    for (size_t i = 0; i < console->Logs().size(); ++i)
        EXPECT_EQ(console->Logs()[i]->GetIndex(), static_cast<int32_t>(i));
    EXPECT_EQ(console->LogsInfo().size() + console->LogsWarning().size() + console->LogsError().size(),
              console->Logs().size());
}

TEST_F(LogSystemTest, FirstDrainTakesTheFirstSecondTogetherAndSortsTypes) {
    Engine::Debug::Log("one");
    Engine::Debug::LogWarning("two");
    Engine::Debug::LogError("three");
    Engine::Debug::LogAssertion("four");
    Engine::Debug::Write(static_cast<EngineLogType>(7), "five");
    host.Advance(0.5);
    EXPECT_TRUE(console->Logs().empty());
    Drain();
    ASSERT_EQ(console->Logs().size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(console->Logs()[i]->GetIndex(), i);
    EXPECT_EQ(console->LogsInfo().size(), 1u);
    EXPECT_EQ(console->LogsWarning().size(), 1u);
    EXPECT_EQ(console->LogsError().size(), 3u);
    ASSERT_EQ(console->UnknownLogs().size(), 1u);
    EXPECT_EQ(console->UnknownLogs()[0]->GetLogDescription(), "five");
    EXPECT_EQ(console->templateRefs.errorLogsCount->text(), "3");
}

// Logs while the views refresh, the way a view that writes to the log would.
class LoggingScroller : public RecyclableScroller {
public:
    int failures = 0;
    int calls = 0;
    void UpdateRecyclableScroller() override {
        ++calls;
        Engine::Debug::Log("during refresh");
        if (failures > 0) {
            --failures;
            throw std::runtime_error("refresh failed");
        }
        RecyclableScroller::UpdateRecyclableScroller();
    }
};

TEST_F(LogSystemTest, LinesLoggedDuringARefreshAreKept) {
    auto& scroller = host.Spawn("scroller").AddComponent<LoggingScroller>();
    console->consoleRefs.recyclableScroller = &scroller;
    console->Open();
    Engine::Debug::Log("first");
    Drain();
    Drain();
    ASSERT_EQ(Entries("first").size(), 1u);
    // Every line of a refresh is filed by the next drain; only the last refresh's line still waits.
    EXPECT_EQ(scroller.calls, 3);
    EXPECT_EQ(Entries("during refresh").size(), static_cast<size_t>(scroller.calls - 1));
    EXPECT_EQ(console->QueuedCount(), 1u);
}

TEST_F(LogSystemTest, ARefreshThatFailsFilesNothingTwice) {
    auto& scroller = host.Spawn("scroller").AddComponent<LoggingScroller>();
    console->consoleRefs.recyclableScroller = &scroller;
    console->Open();
    scroller.failures = 1;
    Engine::Debug::Log("once");
    Drain();
    EXPECT_FALSE(console->IsDraining());  // the failure ends the drain
    console->StopRestartRoutine();
    Drain();
    Drain();
    EXPECT_EQ(Entries("once").size(), 1u);
    for (size_t i = 0; i < console->Logs().size(); ++i)
        EXPECT_EQ(console->Logs()[i]->GetIndex(), static_cast<int32_t>(i));
}

TEST_F(LogSystemTest, PauseKeepsLinesQueuedUntilResume) {
    console->StopRestartRoutine();
    EXPECT_EQ(console->templateRefs.playPauseImage->sprite(), console->templateRefs.playSprite);
    for (int i = 0; i < 5; ++i) Engine::Debug::Log("paused " + std::to_string(i));
    host.Advance(10);
    EXPECT_TRUE(Entries("paused").empty());
    console->StopRestartRoutine();
    EXPECT_EQ(console->templateRefs.playPauseImage->sprite(), console->templateRefs.pauseSprite);
    Drain();
    EXPECT_EQ(Entries("paused").size(), 5u);
}

TEST_F(LogSystemTest, ClearKeepsQueuedLinesNumberedFromZero) {
    Engine::Debug::Log("old");
    Drain();
    ASSERT_FALSE(console->Logs().empty());
    Engine::Debug::Log("waiting");
    console->ClearLogsPopupRequest();
    EXPECT_TRUE(console->templateRefs.clearLogsRequest->activeSelf());
    console->ClearLogs();
    EXPECT_FALSE(console->templateRefs.clearLogsRequest->activeSelf());
    EXPECT_TRUE(console->Logs().empty());
    EXPECT_EQ(console->templateRefs.infoLogsCount->text(), "0");
    Drain();
    ASSERT_EQ(console->Logs().size(), 1u);
    EXPECT_EQ(console->Logs()[0]->GetLogDescription(), "waiting");
    EXPECT_EQ(console->Logs()[0]->GetIndex(), 0);
    console->ClearLogs();
    console->ClearLogsPopupRequest();
    EXPECT_FALSE(console->templateRefs.clearLogsRequest->activeSelf());  // nothing to clear
}

TEST(LogSystemGate, NotStaffRaisesFalseOnceAndRemovesItself) {
    TestHost host;
    Engine::LogCallbacks::SetConsoleOutput(false);
    auto* object = Engine::SceneObject::Create("console");
    const Engine::Ref<Engine::SceneObject> life(object);
    object->SetActive(false);
    auto& console = object->AddComponent<LogSystem>();
    std::vector<bool> raised;
    console.onActivateConsoleEvent.Subscribe([&](bool b) { raised.push_back(b); });
    object->SetActive(true);
    Engine::Debug::Log("unseen");
    host.Advance(1.5);
    EXPECT_EQ(raised, std::vector<bool>{false});
    EXPECT_FALSE(life);
    Engine::LogCallbacks::SetConsoleOutput(true);
}

TEST(LogButton, RemovesItselfForUsersWhoAreNotStaff) {
    for (bool staff : {false, true}) {
        TestHost host;
        Pelnor::Services::ExternalServices::PelnorerChecker::PelnorerChecker::SetAnswerForTests(staff);
        auto& button = host.Spawn("button").AddComponent<LogButton>();
        const Engine::Ref<Engine::SceneObject> object = button.sceneObject();
        host.RunFrames(1);
        EXPECT_EQ(Engine::IsAlive(object), staff);
    }
}
