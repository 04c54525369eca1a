// The publisher-identity record and the list answer: the keys read and written (they differ for
// the branch and for status and platform), the defaults and the values refused.
#include <gtest/gtest.h>

#include "backend/cloud/Smurf.h"
#include "platform/core/Exceptions.h"

using namespace Pelnor::Services::Cirrane;
using namespace Pelnor::Services::Cirrane::Smurf;
using namespace Pelnor::Libs::JSON;
using ::Services::Cirrane::BuildTeam::Model::PROJECT_TYPE;
using ::Services::Cirrane::Smurf::Model::GetAllSmurvesData;
using SmurfRecord = Pelnor::Services::Cirrane::Smurf::Smurf;

namespace {

JSONObjectPtr Object(const std::string& text) {
    return JSONNode::Parse(text).AsObject();
}

constexpr const char* FullIdentity = R"({
    "smurf_id": "s-1", "org_slug": "studio", "slug": "north-games", "name": "North Games",
    "id_card_url": "https://cards.example/1", "status": 2, "platform": "2", "address": "1 Quay Road",
    "mail": "hello@north.example", "password": "pw", "website_url": "https://north.example",
    "contact_url": "https://north.example/contact", "privacy_url": "https://north.example/privacy",
    "git_branch": "release/north", "phone_number": "+44 1", "splash_screen_url": "https://north.example/s.png",
    "apple_developer_id": "A1", "app_store_connect_id": "C1", "project_type": "engine", "force_display": true})";

}  // namespace

TEST(Smurf, ReadsEveryFieldAndWritesTheBackendsOtherForms) {
    SmurfRecord smurf(Object(FullIdentity));
    EXPECT_EQ(smurf.Id, "s-1");
    EXPECT_EQ(smurf.OrgSlug, "studio");
    EXPECT_EQ(smurf.Slug, "north-games");
    EXPECT_EQ(smurf.Name, "North Games");
    EXPECT_EQ(smurf.IdCardUrl, "https://cards.example/1");
    EXPECT_EQ(smurf.Status, STATUS::PENDING);
    EXPECT_EQ(smurf.Platform, PLATFORM::ANDROID) << "a number in a string reads too";
    EXPECT_EQ(smurf.Address, "1 Quay Road");
    EXPECT_EQ(smurf.Mail, "hello@north.example");
    EXPECT_EQ(smurf.Password, "pw");
    EXPECT_EQ(smurf.WebsiteUrl, "https://north.example");
    EXPECT_EQ(smurf.ContactUrl, "https://north.example/contact");
    EXPECT_EQ(smurf.PrivacyUrl, "https://north.example/privacy");
    EXPECT_EQ(smurf.GitBranch, "release/north") << "read from git_branch";
    EXPECT_EQ(smurf.PhoneNumber, "+44 1");
    EXPECT_EQ(smurf.SplashScreenUrl, "https://north.example/s.png");
    EXPECT_EQ(smurf.AppleDeveloperId, "A1");
    EXPECT_EQ(smurf.AppStoreConnectId, "C1");
    EXPECT_EQ(smurf.ProjectType, PROJECT_TYPE::ENGINE);
    EXPECT_TRUE(smurf.ForceDisplay);

    EXPECT_EQ(smurf.ToJSON()->ToString(),
              R"({"smurf_id":"s-1","org_slug":"studio","slug":"north-games","name":"North Games",)"
              R"("id_card_url":"https://cards.example/1","status":"PENDING","platform":"ANDROID",)"
              R"("address":"1 Quay Road","mail":"hello@north.example","password":"pw",)"
              R"("website_url":"https://north.example","contact_url":"https://north.example/contact",)"
              R"("privacy_url":"https://north.example/privacy","git_Branch":"release/north",)"
              R"("phone_number":"+44 1","splash_screen_url":"https://north.example/s.png",)"
              R"("apple_developer_id":"A1","app_store_connect_id":"C1","force_display":true,)"
              R"("project_type":"engine"})");
    // Written under "git_Branch", the branch is not found by the reader's "git_branch", and the
    // status written by name is no number: the written form is for the backend, not for Init.
    EXPECT_THROW(SmurfRecord(smurf.ToJSON()), Platform::FormatException);
}

TEST(Smurf, MissingOrFalseLikeValuesReadAsTheDefaults) {
    SmurfRecord empty(nullptr);
    EXPECT_EQ(empty.Status, STATUS::DRAFT);
    EXPECT_EQ(empty.Platform, PLATFORM::NONE);
    EXPECT_EQ(empty.ProjectType, PROJECT_TYPE::CONSTRUCT);
    EXPECT_FALSE(empty.ForceDisplay);
    EXPECT_EQ(empty.ToJSON()->ToString(),
              R"({"status":"DRAFT","platform":"NONE","force_display":false,"project_type":"construct"})");

    SmurfRecord falseLike(
        Object(R"({"status":false,"platform":"","project_type":"Engine","force_display":"no"})"));
    EXPECT_EQ(falseLike.Status, STATUS::DRAFT);
    EXPECT_EQ(falseLike.Platform, PLATFORM::NONE);
    EXPECT_EQ(falseLike.ProjectType, PROJECT_TYPE::CONSTRUCT) << "only the exact \"engine\"";
    EXPECT_TRUE(falseLike.ForceDisplay) << "a text other than false is true";
    EXPECT_EQ(SmurfRecord(Object(R"({"status":" 4 ","platform":3})")).Status, STATUS::KILLED);
}

TEST(Smurf, RefusesAStatusOrPlatformThatIsNoMemberNumber) {
    for (const char* json : {R"({"status":"READY"})", R"({"status":9})", R"({"status":0})",
                             R"({"status":3.5})", R"({"status":true})", R"({"platform":"ios"})",
                             R"({"platform":-1})", R"({"platform":4})", R"({"status":"99999999999"})"}) {
        EXPECT_THROW(SmurfRecord(Object(json)), Platform::FormatException) << json;
    }
    try {
        SmurfRecord(Object(R"({"status":"READY"})"));
    } catch (const Platform::FormatException& e) {
        EXPECT_STREQ(e.what(), "The identity's \"status\" is not a whole number: \"READY\".");
    } catch (...) {
        ADD_FAILURE() << "not a FormatException";
    }
}

TEST(GetAllSmurvesData, ReadsTheIdentitiesInOrderAndWritesTokenAndList) {
    GetAllSmurvesData data(
        Object(R"({"token":"t","smurves":[{"smurf_id":"a","status":3},{"smurf_id":"b"}]})"));
    EXPECT_EQ(data.Token, "t");
    ASSERT_EQ(data.Smurves.size(), 2u);
    EXPECT_EQ(data.Smurves[0]->Id, "a");
    EXPECT_EQ(data.Smurves[0]->Status, STATUS::READY);
    EXPECT_EQ(data.Smurves[1]->Id, "b");
    EXPECT_EQ(data.ToJSON()->ToString(),
              R"({"token":"t","smurves":[{"smurf_id":"a","status":"READY","platform":"NONE",)"
              R"("force_display":false,"project_type":"construct"},{"smurf_id":"b","status":"DRAFT",)"
              R"("platform":"NONE","force_display":false,"project_type":"construct"}]})");

    data.Init(Object(R"({"token":"u"})"));
    EXPECT_TRUE(data.Smurves.empty()) << "the list starts empty at each read";
    EXPECT_THROW(GetAllSmurvesData(Object(R"({"smurves":[{"status":"KILLED"}]})")),
                 Platform::FormatException);
}
