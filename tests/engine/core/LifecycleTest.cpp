/*
 * Follows a behaviour through its callbacks from being added to being destroyed, and checks what a
 * clone receives. Recorder writes its callbacks, apart from the counted Update, into a journal
 * that a Journal object sets up for the length of a test. Each step acts, takes the lines written
 * so far and compares them with what that step alone should cause.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "tests/support/engine/TestHost.h"

namespace {

std::vector<std::string>* journal = nullptr;

class Recorder : public Engine::Behaviour {
    ENGINE_CLONEABLE(Recorder)
public:
    std::string label = "r";
    int updates = 0;
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { ++updates; }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* what) {
        if (journal) journal->push_back(label + ":" + what);
    }
};

struct Journal {
    std::vector<std::string> lines;
    Journal() { journal = &lines; }
    // Tests declare the host before the Journal, so the host is destroyed later and may still call
    // OnDisable and OnDestroy. With the pointer null, Note skips those lines instead of writing to
    // a dead vector.
    ~Journal() { journal = nullptr; }
    // Leaves the list empty, so the next check sees only what has happened since.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

using Lines = std::vector<std::string>;

TEST(Lifecycle, OrderAcrossAddFirstFrameDeactivationAndDestruction) {
    TestHost host;
    Journal j;
    auto& obj = host.Spawn("a");
    auto& r = obj.AddComponent<Recorder>();
    EXPECT_EQ(j.Take(), (Lines{"r:Awake", "r:OnEnable"})) << "Awake and OnEnable run inside AddComponent";

    host.RunFrames(1);
    EXPECT_EQ(j.Take(), (Lines{"r:Start"}));
    EXPECT_EQ(r.updates, 1);

    obj.SetActive(false);
    EXPECT_EQ(j.Take(), (Lines{"r:OnDisable"}));
    host.RunFrames(2);
    EXPECT_EQ(r.updates, 1) << "no Update while inactive";

    obj.SetActive(true);
    EXPECT_EQ(j.Take(), (Lines{"r:OnEnable"}));

    Engine::Ref<Recorder> ref(&r);
    Engine::Destroy(&obj);
    EXPECT_TRUE(ref) << "destruction waits for the end of the frame";
    // OnDisable waits together with the destruction; neither line appears until the frame has run.
    EXPECT_TRUE(j.Take().empty());
    host.RunFrames(1);
    EXPECT_EQ(j.Take(), (Lines{"r:OnDisable", "r:OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.get(), nullptr);
}

TEST(Lifecycle, InactiveObjectWakesWhenFirstActivated) {
    TestHost host;
    Journal j;
    auto& obj = host.Spawn("a");
    obj.SetActive(false);
    // The object is already inactive when the component arrives, so Awake is held back too, not
    // just OnEnable.
    obj.AddComponent<Recorder>();
    EXPECT_TRUE(j.Take().empty());
    obj.SetActive(true);
    EXPECT_EQ(j.Take(), (Lines{"r:Awake", "r:OnEnable"}));
}

TEST(Lifecycle, InstantiateClonesTreeWithFieldValues) {
    TestHost host;
    Journal j;
    auto* prefab = Engine::SceneObject::CreatePrefab("fighter");
    auto& rec = prefab->AddComponent<Recorder>();
    // Set on the template only, so the "copy" label in the clone's journal lines proves the value
    // was there before its Awake.
    rec.label = "copy";
    auto* child = Engine::SceneObject::Create("sword", prefab->transform());
    child->transform()->SetLocalPosition({1, 2, 3});
    EXPECT_TRUE(j.Take().empty()) << "templates get no lifecycle calls";

    auto* clone = Engine::Instantiate(prefab);
    EXPECT_EQ(clone->name(), "fighter(Clone)");
    ASSERT_EQ(clone->transform()->childCount(), 1);
    EXPECT_EQ(clone->transform()->GetChild(0)->sceneObject()->name(), "sword");
    EXPECT_EQ(clone->transform()->GetChild(0)->localPosition(), (Engine::Vector3{1, 2, 3}));
    auto* copy = clone->GetComponent<Recorder>();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &rec);
    EXPECT_EQ(copy->label, "copy");
    EXPECT_EQ(j.Take(), (Lines{"copy:Awake", "copy:OnEnable"}));
}

}  // namespace
