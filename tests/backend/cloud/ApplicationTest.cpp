// Applications: the record's wire form, the Android version code, the settings asset's readers and
// the controller's selection, caching and update post.
#include <gtest/gtest.h>

#include "backend/cloud/Application.h"
#include "backend/cloud/ApplicationController.h"
#include "backend/cloud/ApplicationSettings.h"
#include "engine/core/Time.h"
#include "tests/foundation/logging/LogCapture.h"
#include "tests/services/requests/BackendFixture.h"

using namespace Pelnor::Services::Cirrane;
using namespace Pelnor::Libs::JSON;
using Names = std::vector<std::string>;

namespace {
// Takes literal JSON text so each test can spell out its input. The result is a shared pointer, so
// a test can keep it and look at what a call did to the input.
JSONObjectPtr Object(const std::string& text) {
    return JSONNode::Parse(text).AsObject();
}
}  // namespace

// A round trip through the record, not a copy of the text: slug comes before name in the input and
// after it in the output, and icon_url does not come back.
TEST(Application, ReadsTheWireFormAndWritesItBackInItsOrder) {
    TestHost host;
    JSONObjectPtr json = Object(
        R"({"slug":"duel","name":"Duel","icon_url":"","OrganizationSlug":"pel","versionNumber":"1.4.0","buildNumber":12,)"
        R"("isArchived":true,"storeConfig":{"androidBundleId":"com.pel.duel","androidKeystorePassword":"pw"},)"
        R"("modules":{"ads":{"on":true},"bad":3}})");
    Application app(json);
    EXPECT_EQ(app.Name, "Duel");
    EXPECT_EQ(app.GetPageIndex("ignored"), "duel");
    EXPECT_EQ(app.BuildNumber, 12);
    EXPECT_TRUE(app.isArchived);
    EXPECT_EQ(app.StoreConfig->AndroidBundleId, "com.pel.duel");
    ASSERT_EQ(app.ModulesConfig.Count(), 2u);
    EXPECT_EQ(app.ModulesConfig.At("ads")->ToString(), R"({"on":true})");
    // The malformed module keeps its key with a null value, which is why the count above is 2.
    // ToJSON then leaves it out, so reading and writing back drops it.
    EXPECT_EQ(app.ModulesConfig.At("bad"), nullptr) << "a module that is not an object";
    EXPECT_EQ(
        app.ToJSON()->ToString(),
        R"({"name":"Duel","slug":"duel","OrganizationSlug":"pel","versionNumber":"1.4.0","buildNumber":12,)"
        R"("isArchived":true,"storeConfig":{"androidBundleId":"com.pel.duel","androidKeystorePassword":"pw"},)"
        R"("modules":{"ads":{"on":true}}})");

    // An empty object shows which keys are written regardless: name, slug and OrganizationSlug
    // disappear, while the version, build number, archive flag and both nested objects stay. The
    // version is spliced into the expected text because a record without one takes the running
    // app's.
    Application bare(Object("{}"));
    EXPECT_EQ(bare.ToJSON()->ToString(),
              R"({"versionNumber":")" + bare.VersionNumber +
                  R"(","buildNumber":0,"isArchived":false,"storeConfig":{},"modules":{}})");
}

// Two fallbacks in turn: a record built from JSON without versionNumber ends up with the version
// given to SetInfo, and only a record whose version is empty when Init runs gets 0.1.0.
TEST(Application, AMissingVersionKeepsTheAppsOwnVersionOrBecomes010) {
    TestHost host;
    Engine::Application::SetInfo("Duel", "2.0.1", "com.pel.duel");
    JSONObjectPtr json = Object(R"({"slug":"s"})");
    Application fresh(json);
    EXPECT_EQ(fresh.VersionNumber, "2.0.1");
    EXPECT_EQ(json->ToString(), R"({"slug":"s","modules":{}})")
        << "the missing modules are added to the input";
    Application unversioned;
    unversioned.VersionNumber.clear();
    unversioned.BuildNumber = 4;
    unversioned.Init(Object("{}"));
    EXPECT_EQ(unversioned.VersionNumber, "0.1.0");
    EXPECT_EQ(unversioned.BuildNumber, 4) << "kept when the key is missing";
}

// The code is major * 1000000 + minor * 10000 + patch * 100 + build: 1.2.3 build 7 gives 1000000 +
// 20000 + 300 + 7 = 1020307. 2147.48.36 build 47 lands exactly on the int32 maximum, 2147483647,
// and build 48 is one past it, so the result is 0.
TEST(Application, AndroidVersionCodeIsComputedIn64BitsAndZeroWhenItCannotBe) {
    TestHost host;
    struct Case {
        std::string version;
        int32_t build;
        int32_t code;
        // Tells the two kinds of zero apart: a version without exactly three parts gives 0
        // silently, while an overflow or a part that is not a plain number also logs.
        bool logged;
    };
    const std::vector<Case> cases = {
        {"1.2.3", 7, 1020307, false},
        {"2.10.0", 15, 2100015, false},
        {"2.10", 15, 0, false},
        {"1.2.3.4", 0, 0, false},
        {"2147.48.36", 47, 2147483647, false},
        {"2147.48.36", 48, 0, true},
        {"3000.0.0", 0, 0, true},
        {"99999999999999999999.0.0", 0, 0, true},
        {"1.x.3", 0, 0, true},
        {"1..3", 0, 0, true},
        {"1.2.3 ", 0, 0, true},
    };
    for (const auto& c : cases) {
        // A new capture for each case, so a line logged by one version is not counted for the
        // next.
        LogCapture log;
        Application app;
        app.VersionNumber = c.version;
        app.BuildNumber = c.build;
        EXPECT_EQ(app.GetAndroidVersionCode(), c.code) << c.version << " build " << c.build;
        EXPECT_EQ(!log.Take().empty(), c.logged) << c.version << " build " << c.build;
    }
}

TEST(ApplicationSettings, EveryReadMakesANewRecordAndBadEntriesReadAsNone) {
    TestHost host;
    auto& settings = *ApplicationSettings::Instance();
    settings.Set("one", R"({"slug":"one","OrganizationSlug":"a"})");
    settings.Set("two", R"({"slug":"two","OrganizationSlug":"b"})");
    settings.Set("broken", R"({"slug":"broken"}})");  // too many closing brackets
    settings.Set("list", "[1]");
    settings.Set("three", R"({"slug":"three","OrganizationSlug":"a"})");
    settings.Set("", R"({"slug":""})");
    EXPECT_FALSE(settings.hasKey(""));
    settings.selectedApplication = "one";

    auto first = ApplicationController::GetSelectedApplication();
    auto second = ApplicationController::GetSelectedApplication();
    ASSERT_TRUE(first && second);
    // Two reads give separate records, so renaming the first changes neither the second nor the
    // stored text.
    EXPECT_NE(first, second);
    first->Name = "changed";
    EXPECT_EQ(second->Name, "");
    EXPECT_EQ(settings.applications.At("one"), R"({"slug":"one","OrganizationSlug":"a"})");

    // Organization a has two applications but is listed once, and the entries that do not read as
    // records are passed over instead of ending the walk.
    EXPECT_EQ(settings.GetOrganizationsSlug(), (Names{"a", "b"}));
    Names inA;
    for (const auto& app : settings.GetApplications("a")) inA.push_back(app->Slug);
    EXPECT_EQ(inA, (Names{"one", "three"}));
    EXPECT_EQ(settings.GetApplication("broken", nullptr), nullptr);
    EXPECT_EQ(settings.GetApplication("list", nullptr), nullptr);
    // A selected key whose text cannot be read gives null, the same answer as no selection, so
    // callers have one case to handle.
    settings.selectedApplication = "broken";
    EXPECT_EQ(ApplicationController::GetSelectedApplication(), nullptr);
    settings.selectedApplication.clear();
    EXPECT_EQ(ApplicationController::GetSelectedApplication(), nullptr);
}

TEST(ApplicationController, CachingAndSelectingFollowTheSlug) {
    TestHost host;
    auto& settings = *ApplicationSettings::Instance();
    ApplicationController::CacheApp(Object(R"({"slug":"s","name":"S"})"), true, false);
    EXPECT_EQ(settings.selectedApplication, "s");
    ASSERT_NE(ApplicationController::GetSelectedApplication(), nullptr);
    EXPECT_EQ(ApplicationController::GetSelectedApplication()->Name, "S");
    // An object without a slug has no key to be stored under: the count stays at 1, yet the
    // earlier selection of s is cleared.
    ApplicationController::CacheApp(Object(R"({"name":"no slug"})"), true, false);
    EXPECT_EQ(ApplicationController::GetSelectedApplication(), nullptr) << "no slug leaves none selected";
    EXPECT_EQ(settings.applications.Count(), 1u);

    EXPECT_EQ(ApplicationController::SelectApplication("unknown"), nullptr);
    EXPECT_EQ(ApplicationController::GetApplication(), nullptr);
    auto selected = ApplicationController::SelectApplication("s");
    ASSERT_NE(selected, nullptr);
    // The same pointer that SelectApplication returned, unlike GetSelectedApplication, which
    // builds a new record from the settings on each call.
    EXPECT_EQ(ApplicationController::GetApplication(), selected);
    EXPECT_EQ(settings.selectedApplication, "s");
    // Deselecting clears both the held record and the selection in the settings.
    ApplicationController::DeselectApplication();
    EXPECT_EQ(ApplicationController::GetApplication(), nullptr);
    EXPECT_EQ(ApplicationController::GetSelectedApplication(), nullptr);
}

TEST(ApplicationController, UpdatePostsTheSelectedApplicationAsAMember) {
    BackendFixture f;
    // Rejected at once, with no need to settle; the request count at the end of the test confirms
    // that nothing was posted.
    auto none = ApplicationController::UpdateApplication(Object(R"({"name":"x"})"));
    ASSERT_TRUE(none.IsRejected());
    EXPECT_EQ(MessageOf(RejectionOf(none)), "No application is selected: there is nothing to update.");

    f.SelectApplication("o", "a", "1.0.0");
    f.OpenSession("tok-1");
    // The answer is registered before the update is started, so it is in place when the post
    // arrives.
    f.backend.Answer("/app-admin/application/update", BackendAnswer::Success());
    auto update = ApplicationController::UpdateApplication(Object(
        R"({"slug":"a","OrganizationSlug":"o","name":"New name","versionNumber":"1.1.0","iosAppId":"9"})"));
    ASSERT_TRUE(f.Settle(update));
    ASSERT_TRUE(update.IsResolved()) << MessageOf(RejectionOf(update));
    update.Then([](const std::shared_ptr<Application>& app) { EXPECT_EQ(app->Name, "New name"); });
    auto sent = f.backend.Requests("/app-admin/application/update").at(0);
    // The request is addressed by organization and application slug joined with a dot: o and a
    // become o.a.
    EXPECT_EQ(sent.slug, "o.a");
    // The body is written from the record, not copied from the input: iosAppId is not among the
    // fields, buildNumber, isArchived, storeConfig and modules appear though the input lacks them,
    // and the device and session fields follow.
    EXPECT_EQ(sent.FieldNames(),
              (Names{"name", "slug", "OrganizationSlug", "versionNumber", "buildNumber", "isArchived",
                     "storeConfig", "modules", "device", "deviceId", "token"}));
    EXPECT_EQ(sent.Field("name"), "New name");
    EXPECT_EQ(ApplicationController::GetSelectedApplication()->VersionNumber, "1.1.0")
        << "cached before the post";
    EXPECT_TRUE(f.backend.Requests().size() == 1u) << "the first update sent nothing";
}
