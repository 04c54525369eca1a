// Member sessions per environment, the login, logging out, and the profile with the applications
// it caches.
#include <gtest/gtest.h>

#include "backend/cloud/ApplicationSettings.h"
#include "backend/cloud/MemberController.h"
#include "services/requests/PelnorError.h"
#include "tests/services/requests/BackendFixture.h"

using namespace Pelnor::Services::Cirrane;
using namespace Pelnor::Libs::JSON;
using Pelnor::Services::DevTools::Request::APIResponse;
using Names = std::vector<std::string>;
using ENV = MemberController::ENVIRONMENT;

namespace {
JSONObjectPtr Object(const std::string& text) {
    return JSONNode::Parse(text).AsObject();
}
}  // namespace

TEST(MemberSession, StartsClosedWithTheDefaultDeviceIdAndAnEmptyTokenOpensIt) {
    TestHost host;
    Platform::Device::Identity::SetDeviceUniqueIdentifier("device-1");
    MemberSession session(ENV::LOCAL);
    EXPECT_EQ(session.Environment(), ENV::LOCAL);
    EXPECT_FALSE(session.IsOpen());
    EXPECT_EQ(session.ToJSON()->ToString(), R"({"deviceId":"ADMIN_device-1"})");
    JSONObjectPtr emptyToken = Object("{}");
    emptyToken["token"] = "";  // through the key indexer: parsed text would drop the empty member
    session.Open(emptyToken);
    EXPECT_TRUE(session.IsOpen());
    EXPECT_EQ(session.ToJSON()->ToString(), R"({"token":"","deviceId":"ADMIN_device-1"})");
    session.Open(Object(R"({"token":"t","deviceId":"d"})"));
    EXPECT_EQ(session.DeviceId(), "d");
    session.Close();
    EXPECT_FALSE(session.IsOpen());
    EXPECT_EQ(session.DeviceId(), "d");
}

TEST(MemberController, EachEnvironmentHasItsSessionAndLogOutClosesProductionOnly) {
    BackendFixture f;
    MemberController::Session(ENV::LOCAL).SetToken("local");
    EXPECT_TRUE(MemberController::IsSessionOpen(ENV::LOCAL));
    EXPECT_FALSE(MemberController::IsSessionOpen());
    f.OpenSession("prod");
    EXPECT_TRUE(MemberController::IsSessionOpen(ENV::PRODUCTION));
    MemberController::LogOut();
    EXPECT_FALSE(MemberController::IsSessionOpen());
    EXPECT_TRUE(MemberController::IsSessionOpen(ENV::LOCAL));
    EXPECT_EQ(MemberController::SESSIONS().Count(), 2u);
}

TEST(MemberController, LoginOpensTheProductionSessionFromTheAnswer) {
    BackendFixture f;
    f.backend.Answer("/public/member/login", BackendAnswer::Error(600, "Wrong password"));
    f.backend.Answer("/public/member/login", BackendAnswer::Success(R"({"token":"t-9","deviceId":"dev-x"})"));
    auto refused = MemberController::Login("ann@example.test", "bad");
    ASSERT_TRUE(f.Settle(refused));
    EXPECT_EQ(MessageOf(RejectionOf(refused)), "Wrong password");
    EXPECT_FALSE(MemberController::IsSessionOpen());

    auto login = MemberController::Login("ann@example.test", "");
    ASSERT_TRUE(f.Settle(login));
    ASSERT_TRUE(login.IsResolved()) << MessageOf(RejectionOf(login));
    auto sent = f.backend.Requests("/public/member/login");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].FieldNames(), (Names{"mail", "password", "language", "device"}));
    EXPECT_EQ(sent[1].FieldNames(), (Names{"mail", "language", "device"})) << "an empty password is left out";
    const auto& session = MemberController::Session(ENV::PRODUCTION);
    EXPECT_EQ(session.Token(), "t-9");
    EXPECT_EQ(session.DeviceId(), "dev-x");
}

TEST(MemberController, LoginWhileASessionIsOpenAnswersWithThatSessionAndSendsNothing) {
    BackendFixture f;
    f.OpenSession("open-token");
    auto login = MemberController::Login("ann@example.test", "pw");
    ASSERT_TRUE(login.IsResolved());
    std::shared_ptr<APIResponse> answer;
    login.Then([&](const std::shared_ptr<APIResponse>& a) { answer = a; });
    ASSERT_NE(answer, nullptr);
    EXPECT_TRUE(answer->IsSuccess());
    EXPECT_EQ(JSONNode::ToText(answer->Data()["token"]), "open-token");
    EXPECT_EQ(JSONNode::ToText(answer->Data()["deviceId"]), "ADMIN_device-1");
    f.host.RunFrames(3);
    EXPECT_TRUE(f.backend.Requests().empty());
}

TEST(MemberController, TheProfileCachesOnlyTheApplicationsThatAreNotArchived) {
    BackendFixture f;
    f.SelectApplication("sel", "selected");
    f.OpenSession("tok-1");
    f.backend.Answer(
        "/admin/member/get",
        BackendAnswer::Success(
            R"({"profile":{"Organizations":[{"name":"Org","slug":"o","Applications":[)"
            R"({"slug":"live","OrganizationSlug":"o"},{"slug":"old","OrganizationSlug":"o","isArchived":true}]}]}})"));
    auto profile = MemberController::GetProfileAndAddInCache();
    ASSERT_TRUE(f.Settle(profile));
    ASSERT_TRUE(profile.IsResolved()) << MessageOf(RejectionOf(profile));
    std::shared_ptr<MemberProfile> got;
    profile.Then([&](const std::shared_ptr<MemberProfile>& p) { got = p; });
    ASSERT_TRUE(got);
    ASSERT_EQ(got->Organizations.size(), 1u);
    EXPECT_EQ(got->Organizations[0]->GetPageIndex(""), "o");
    ASSERT_EQ(got->Organizations[0]->Applications.size(), 2u);

    auto sent = f.backend.Requests("/admin/member/get").at(0);
    EXPECT_EQ(sent.slug, "api") << "no slugs for the member's own profile";
    EXPECT_EQ(sent.Field("withOrganizations"), "true");
    EXPECT_EQ(sent.Field("withApplications"), "true");
    auto& settings = *ApplicationSettings::Instance();
    EXPECT_TRUE(settings.hasKey("live"));
    EXPECT_FALSE(settings.hasKey("old"));
    EXPECT_EQ(settings.selectedApplication, "selected") << "cached, not selected";
}

TEST(MemberController, AProfileAnswerWithoutAProfileGivesNone) {
    BackendFixture f;
    f.OpenSession("tok-1");
    f.backend.Answer("/admin/member/get", BackendAnswer::Success(R"({"other":1})"));
    auto profile = MemberController::GetProfileAndAddInCache();
    ASSERT_TRUE(f.Settle(profile));
    ASSERT_TRUE(profile.IsResolved()) << MessageOf(RejectionOf(profile));
    profile.Then([](const std::shared_ptr<MemberProfile>& p) { EXPECT_EQ(p, nullptr); });
}

TEST(MemberProfile, MissingListsAreWrittenIntoTheInputAsEmptyArrays) {
    TestHost host;
    JSONObjectPtr json = Object("{}");
    MemberProfile profile(json);
    EXPECT_TRUE(profile.Organizations.empty());
    EXPECT_EQ(json->ToString(), R"({"Organizations":[]})");
    JSONObjectPtr org = Object(R"({"name":"N","slug":"s"})");
    org["icon_url"] = "";
    Organization organization(org);
    EXPECT_EQ(org->ToString(), R"({"name":"N","slug":"s","icon_url":"","Applications":[]})");
    EXPECT_EQ(organization.ToJSON()->ToString(), R"({"name":"N","slug":"s","Applications":[]})");
}
