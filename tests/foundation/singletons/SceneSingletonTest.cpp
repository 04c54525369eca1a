/*
 * Checks how a component singleton finds or makes its instance, and when it answers null.
 * Instance() uses a component already in the scene or creates an object for one, and either way
 * the object ends up in the kept stage. Once that instance has been destroyed or quitting has
 * begun, it answers null with a warning until a new host starts. Most tests capture the log,
 * because the messages tell which path was taken.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Stage.h"
#include "foundation/singletons/SceneSingleton.h"
#include "tests/foundation/logging/LogCapture.h"
#include "tests/support/engine/TestHost.h"

namespace Pelnor::Test {
class StorePage : public SceneSingleton<StorePage> {
public:
    // A value that starts at 0, used to tell a new instance from an old one.
    int opened = 0;
};
}  // namespace Pelnor::Test

using Engine::EngineLogType;
using Pelnor::Test::StorePage;

namespace {

TEST(SceneSingleton, MakesAKeptInstanceOnceWhenNoneExists) {
    TestHost host;
    LogCapture log;
    StorePage* page = StorePage::Instance();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->sceneObject()->name(), "~Pelnor.Test.StorePage");
    EXPECT_EQ(page->sceneObject()->stage(), Engine::Stages::KeptStage());
    EXPECT_EQ(StorePage::Instance(), page);
    EXPECT_EQ(Engine::FindObjectsOfType<StorePage>().size(), 1u);
    // Compares the whole log, so it also shows that the second Instance() call printed nothing.
    EXPECT_EQ(
        log.Take(),
        (std::vector<LogCapture::Line>{
            {"[SceneSingleton] An instance of Pelnor.Test.StorePage is needed in the scene, so '~Pelnor.Test.StorePage (Engine.SceneObject)' was created with KeepAcrossStages.",
             EngineLogType::Log}}));
}

TEST(SceneSingleton, UsesTheOneInTheStageAndKeepsIt) {
    TestHost host;
    LogCapture log;
    auto& placed = host.Spawn("Store").AddComponent<StorePage>();
    EXPECT_EQ(StorePage::Instance(), &placed);
    // The object was spawned in an ordinary stage; the first Instance() call moved it to the kept
    // one.
    EXPECT_EQ(placed.sceneObject()->stage(), Engine::Stages::KeptStage());
    EXPECT_TRUE(log.Contains("[SceneSingleton] Using instance already created: Store", EngineLogType::Log));
}

TEST(SceneSingleton, TwoInstancesLogTheErrorAndTheFirstIsUsed) {
    TestHost host;
    LogCapture log;
    auto& first = host.Spawn("first").AddComponent<StorePage>();
    host.Spawn("second").AddComponent<StorePage>();
    // The error does not stop the lookup: the component spawned first is still returned.
    EXPECT_EQ(StorePage::Instance(), &first);
    EXPECT_TRUE(log.Contains(
        "[SceneSingleton] Something went really wrong  - there should never be more than 1 singleton! Reopenning the scene might fix it.",
        EngineLogType::Error));
}

TEST(SceneSingleton, DestroyingADuplicateKeepsTheInstance) {
    TestHost host;
    StorePage* page = StorePage::Instance();
    auto& duplicate = host.Spawn("duplicate").AddComponent<StorePage>();
    // Puts the duplicate on the same footing as the instance, so its destruction must be told
    // apart by identity and not by stage.
    Engine::DontDestroyOnLoad(&duplicate);
    Engine::Destroy(duplicate.sceneObject());
    host.RunFrames(1);
    EXPECT_EQ(StorePage::Instance(), page);
}

TEST(SceneSingleton, AfterTheKeptInstanceIsDestroyedItAnswersNullAndMakesNoOther) {
    TestHost host;
    StorePage* page = StorePage::Instance();
    Engine::Destroy(page->sceneObject());
    // Destruction is given a frame to complete before the instance is asked for again.
    host.RunFrames(1);
    // Created after the destruction, so the capture holds just what the next Instance() call logs.
    LogCapture log;
    EXPECT_EQ(StorePage::Instance(), nullptr);
    EXPECT_TRUE(Engine::FindObjectsOfType<StorePage>().empty());
    EXPECT_EQ(
        log.Take(),
        (std::vector<LogCapture::Line>{
            {"[SceneSingleton] Instance 'Pelnor.Test.StorePage' already destroyed on application quit. Won't create again - returning null.",
             EngineLogType::Warning}}));
}

TEST(SceneSingleton, AfterQuitBeganItAnswersNull) {
    TestHost host;
    StorePage::Instance();
    // The instance is asked for before quitting, so the null below comes from the quit state and
    // not from a failed creation.
    host.Quit();
    LogCapture log;
    EXPECT_EQ(StorePage::Instance(), nullptr);
    EXPECT_TRUE(log.Contains("already destroyed on application quit", EngineLogType::Warning));
}

TEST(SceneSingleton, ANewHostStartsWithoutTheInstanceOrTheQuitState) {
    {
        // The inner scope ends the first host before the second begins, leaving it with both an
        // instance and a quit state to forget.
        TestHost host;
        StorePage::Instance()->opened = 3;
        host.Quit();
    }
    Engine::Host plain;  // not a TestHost: nothing is reset by hand
    StorePage* page = StorePage::Instance();
    ASSERT_NE(page, nullptr);
    // The earlier page had opened set to 3, so 0 shows that this is a new component.
    EXPECT_EQ(page->opened, 0);
}

}  // namespace
