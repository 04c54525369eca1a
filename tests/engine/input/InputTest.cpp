/*
 * Injects touches and key presses and checks what handlers and behaviours receive, and in which
 * frame. Injected input waits for the Input phase of the next frame, where touches reach the
 * finger events in the order given and keys change the state that GetKey and its relatives report.
 * Tests therefore inject, run a frame and only then look.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/input/Input.h"
#include "engine/input/Touch.h"
#include "tests/support/engine/TestHost.h"

namespace {

using Engine::Finger;
using Engine::Input;
using Engine::KeyCode;
using Engine::Touch;

// Splits the screen like the duel does: a tap left of the integer half is the left player's.
class HalfCounter : public Engine::Behaviour {
public:
    int left = 0, right = 0;
    std::vector<int32_t> frames;
    void Start() override {
        // Bound to the object and the member function rather than to a lambda, so that OnDestroy
        // can build the same delegate again to unsubscribe.
        Touch::onFingerDown() += Platform::Delegate<void(const Finger&)>(this, &HalfCounter::FingerDown);
    }
    void OnDestroy() override {
        Touch::onFingerDown() -= Platform::Delegate<void(const Finger&)>(this, &HalfCounter::FingerDown);
    }
    void FingerDown(const Finger& finger) {
        // The division is done on integers before the cast: a width of 1081 gives 540, not 540.5.
        // A touch at 540 is then not less than half and counts as right, while 539 counts as left.
        const auto half = static_cast<float>(Engine::Screen::width() / 2);
        (finger.screenPosition.x < half ? left : right)++;
        frames.push_back(Engine::Time::frameCount());
    }
};

TEST(Touch, FingerDownArrivesInTheNextFramesInputPhaseInOrder) {
    auto options = TestHost::DefaultOptions();
    options.screenWidth = 1081;  // odd: the border is at 540
    TestHost host(options);
    auto& counter = host.Spawn("input").AddComponent<HalfCounter>();
    host.RunFrames(1);  // Start subscribes
    Touch::InjectFingerDown({539.0f, 10});
    Touch::InjectFingerDown({540.0f, 10}, 1);  // the border belongs to the right half
    EXPECT_EQ(counter.left + counter.right, 0) << "nothing before the Input phase";
    host.RunFrames(1);
    EXPECT_EQ(counter.left, 1);
    EXPECT_EQ(counter.right, 1);
    // The first frame only ran Start, so both touches are delivered in frame 2.
    EXPECT_EQ(counter.frames, (std::vector<int32_t>{2, 2}));
    EXPECT_EQ(Touch::activeFingers().size(), 2u);
}

TEST(Touch, AFingerGoesDownAgainOnlyAfterItLifted) {
    TestHost host;
    std::vector<std::string> seen;
    Touch::onFingerDown().Subscribe(
        [&](const Finger& f) { seen.push_back("down " + std::to_string(f.index)); });
    Touch::onFingerUp().Subscribe([&](const Finger& f) {
        seen.push_back("up " + std::to_string(static_cast<int>(f.screenPosition.x)) + " from " +
                       std::to_string(static_cast<int>(f.startScreenPosition.x)));
    });
    // Five injections for finger 0 in one frame give just two events. The press at 20 finds the
    // finger already down and the second lift finds it already up. The lift reports 40 as its
    // position and 10 as its start, so the ignored press did not move the start.
    Touch::InjectFingerDown({10, 10});
    Touch::InjectFingerDown({20, 10});
    Touch::InjectFingerMove({30, 10});
    Touch::InjectFingerUp({40, 10});
    Touch::InjectFingerUp({40, 10});
    host.RunFrames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"down 0", "up 40 from 10"}));
    EXPECT_TRUE(Touch::activeFingers().empty());
}

TEST(Touch, AThrowingHandlerDoesNotLoseTheOtherTouches) {
    TestHost host;
    int delivered = 0;
    Touch::onFingerDown().Subscribe([&](const Finger&) {
        ++delivered;
        // Thrown for both touches: a count of 2 shows that the first exception did not stop finger
        // 1, and that none came out of RunFrames.
        throw std::runtime_error("handler failed");
    });
    Touch::InjectFingerDown({1, 1}, 0);
    Touch::InjectFingerDown({2, 2}, 1);
    host.RunFrames(1);
    EXPECT_EQ(delivered, 2);
}

TEST(Touch, HandlersGoWithTheirHost) {
    int calls = 0;
    {
        TestHost host;
        Touch::onFingerDown().Subscribe([&](const Finger&) { ++calls; });
    }
    // onFingerDown() is reached through the same static call, but now answers for this host, which
    // has no handlers yet.
    TestHost host;
    Touch::InjectFingerDown({1, 1});
    host.RunFrames(1);
    EXPECT_EQ(calls, 0);
}

TEST(Input, KeyIsDownForOneFrameHeldUntilReleasedAndUpForOne) {
    TestHost host;
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::A));
    Input::InjectKeyDown(KeyCode::A);
    // The flags set in this frame can still be read after RunFrames returns; the next frame is
    // what clears the down flag.
    host.RunFrames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
    EXPECT_TRUE(Input::GetKey(KeyCode::A));
    EXPECT_TRUE(Input::anyKeyDown());
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::S));
    host.RunFrames(1);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::A));
    EXPECT_TRUE(Input::GetKey(KeyCode::A));
    Input::InjectKeyDown(KeyCode::A);  // repeat of a held key
    host.RunFrames(1);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::A));
    Input::InjectKeyUp(KeyCode::A);
    host.RunFrames(1);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
    host.RunFrames(1);
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::A));
    EXPECT_FALSE(Input::anyKey());
}

// Keys are read in Update like the game's debug keys: A wins over S in the same frame.
class DebugKeys : public Engine::Behaviour {
public:
    std::vector<std::string> played;
    // If both keys go down in one frame only "menu" is noted, and S is not caught up later because
    // its down flag has gone by the next Update.
    void Update() override {
        if (Input::GetKeyDown(KeyCode::A))
            played.emplace_back("menu");
        else if (Input::GetKeyDown(KeyCode::S))
            played.emplace_back("selection");
    }
};

TEST(Input, BehavioursSeeThisFramesPressesInUpdate) {
    TestHost host;
    auto& keys = host.Spawn("keys").AddComponent<DebugKeys>();
    Input::InjectKeyDown(KeyCode::S);
    Input::InjectKeyDown(KeyCode::A);
    // The second frame would add another entry if a press lasted longer than one frame.
    host.RunFrames(2);
    // S is still held from before, so it must be lifted before a new press counts. Both changes
    // reach the same frame and the press is still seen. A is held too, but not newly down, so it
    // no longer wins.
    Input::InjectKeyUp(KeyCode::S);
    Input::InjectKeyDown(KeyCode::S);
    host.RunFrames(1);
    EXPECT_EQ(keys.played, (std::vector<std::string>{"menu", "selection"}));
    EXPECT_EQ(Engine::ToString(KeyCode::S), "S");
    EXPECT_EQ(Engine::ToString(KeyCode::F5), "F5");
    EXPECT_EQ(Engine::ToString(KeyCode::Return), "Return");
}

}  // namespace
