/*
 * Drives a whole host and checks which thread counts as the main one, in what order quitting is
 * announced, and that objects and stages end with their host. Behaviours and handlers append to
 * vectors, which the tests compare afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Host.h"
#include "platform/core/MainThread.h"
#include "tests/support/engine/TestHost.h"

namespace {

class ThreadProbe : public Engine::Behaviour {
public:
    std::vector<bool> onMain;
    void Update() override { onMain.push_back(Platform::MainThread::IsMain()); }
};

TEST(Host, AFrameRunOnAnotherThreadDoesNotMakeItTheMainThread) {
    TestHost host;
    auto& probe = host.Spawn("probe").AddComponent<ThreadProbe>();
    host.RunFrames(1);
    // Joined before the next RunFrames, so the two threads never run a frame or append to onMain
    // at the same time.
    std::thread other([&] { host.Frame(host.frameTime()); });
    other.join();
    host.RunFrames(1);
    EXPECT_EQ(probe.onMain, (std::vector<bool>{true, false, true})) << "the wrong-thread frame shows as such";
    EXPECT_TRUE(Platform::MainThread::IsMain());
}

class QuitNote : public Engine::Behaviour {
public:
    std::vector<std::string>* lines = nullptr;
    void OnApplicationQuit() override { lines->push_back("behaviour"); }
};

TEST(Host, QuitTellsBehavioursThenQuitHandlersThenTheStoresOnce) {
    TestHost host;
    std::vector<std::string> lines;
    host.Spawn("note").AddComponent<QuitNote>().lines = &lines;
    // Subscribed before quittingEvent yet expected after it, so the order comes from the host and
    // not from the order of subscription.
    host.savingAtQuit.Subscribe([&] { lines.emplace_back("saving"); });
    host.quittingEvent.Subscribe([&] { lines.emplace_back("quitting"); });
    host.Quit();
    host.Quit();
    EXPECT_EQ(lines, (std::vector<std::string>{"behaviour", "quitting", "saving"}));
    EXPECT_TRUE(host.quitRequested());
}

TEST(Host, ObjectsStagesAndLocalsGoWithTheHost) {
    Engine::Ref<Engine::SceneObject> kept;
    Engine::Ref<Engine::SceneObject> plain;
    {
        TestHost host;
        plain = &host.Spawn("plain");
        auto* keep = Engine::SceneObject::Create("kept");
        // Moves the object to the kept stage, which therefore has one root although two objects
        // were made.
        Engine::DontDestroyOnLoad(keep);
        kept = keep;
        EXPECT_EQ(host.stageManager().keptStage()->rootCount(), 1);
        EXPECT_EQ(host.world().FindByName("plain"), plain.get());
    }
    EXPECT_FALSE(plain);
    EXPECT_FALSE(kept);
    TestHost next;
    EXPECT_EQ(next.stageManager().keptStage()->rootCount(), 0);
    EXPECT_EQ(next.stageManager().activeStage(), nullptr);
}

}  // namespace
