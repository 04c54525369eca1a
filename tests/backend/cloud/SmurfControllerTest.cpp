// The publisher-identity client against the fake backend: the list once then from memory, the
// refresh, a failed first listing tried again, the three application calls, and an unset API
// address.
#include <gtest/gtest.h>

#include "backend/cloud/SmurfController.h"
#include "backend/cloud/SmurfSettings.h"
#include "platform/core/Exceptions.h"
#include "services/requests/PelnorError.h"
#include "tests/foundation/logging/LogCapture.h"
#include "tests/services/requests/BackendFixture.h"

using namespace Pelnor::Services::Cirrane;
using namespace Pelnor::Services::Cirrane::Smurf;
using Pelnor::Services::DevTools::Request::ERROR_STATUS;
using Pelnor::Services::DevTools::Request::PelnorError;
using Names = std::vector<std::string>;

namespace {

constexpr const char* ListRoute = "/pelnor/org-admin/smurves/get/all";

struct SmurfFixture : BackendFixture {
    SmurfFixture() {
        SmurfSettings::Instance()->BaseUrl = backend.Url() + "/";
        OpenSession("tok-1");
    }
    size_t Listings() const { return backend.Requests(ListRoute).size(); }
};

std::string Ids(const SmurfController::SmurfListPtr& list) {
    std::string ids;
    for (const auto& smurf : *list) ids += smurf->Id + ";";
    return ids;
}

}  // namespace

TEST(SmurfController, ListsOnceThenAnswersFromMemoryAndRefreshListsAgain) {
    SmurfFixture f;
    f.backend.Answer(
        ListRoute, BackendAnswer::Success(R"({"token":"x","smurves":[{"smurf_id":"a"},{"smurf_id":"b"}]})"));
    f.backend.Answer(ListRoute, BackendAnswer::Success(R"({"smurves":[{"smurf_id":"c"}]})"));
    EXPECT_FALSE(SmurfController::IsInitialized());
    EXPECT_TRUE(SmurfController::Smurves()->empty());

    auto first = SmurfController::GetAll(false);
    ASSERT_TRUE(f.Settle(first));
    ASSERT_TRUE(first.IsResolved()) << MessageOf(RejectionOf(first));
    SmurfController::SmurfListPtr listed;
    first.Then([&](const SmurfController::SmurfListPtr& list) { listed = list; });
    EXPECT_EQ(Ids(listed), "a;b;");
    EXPECT_TRUE(SmurfController::IsInitialized());

    auto second = SmurfController::GetAll(false);
    ASSERT_TRUE(second.IsResolved()) << "answered at once";
    second.Then(
        [&](const SmurfController::SmurfListPtr& list) { EXPECT_EQ(list, listed) << "the same list"; });
    ASSERT_EQ(f.Listings(), 1u);
    auto sent = f.backend.Requests(ListRoute).at(0);
    EXPECT_EQ(sent.FieldNames(), (Names{"device", "deviceId", "token"}));
    EXPECT_EQ(sent.Field("device"), "editor");
    EXPECT_EQ(sent.Field("token"), "tok-1");

    auto refreshed = SmurfController::Refresh();
    ASSERT_TRUE(f.Settle(refreshed));
    EXPECT_EQ(f.Listings(), 2u);
    EXPECT_EQ(Ids(SmurfController::Smurves()), "c;");
    EXPECT_NE(SmurfController::Smurves(), listed) << "replaced";
}

TEST(SmurfController, AFailedFirstListingIsTriedAgainByTheNextCall) {
    SmurfFixture f;
    f.backend.Answer(ListRoute, BackendAnswer::Error(700, "Forbidden"));
    f.backend.Answer(ListRoute, BackendAnswer::Success(R"({"smurves":[{"smurf_id":"a"}]})"));
    auto refused = SmurfController::GetAll(false);
    ASSERT_TRUE(f.Settle(refused));
    EXPECT_EQ(MessageOf(RejectionOf(refused)), "Forbidden");
    EXPECT_FALSE(SmurfController::IsInitialized());

    auto retried = SmurfController::GetAll(false);
    ASSERT_TRUE(f.Settle(retried));
    ASSERT_TRUE(retried.IsResolved()) << MessageOf(RejectionOf(retried));
    EXPECT_TRUE(SmurfController::IsInitialized()) << "not left initialising";
    auto fromMemory = SmurfController::GetAll(false);
    EXPECT_TRUE(fromMemory.IsResolved());
    EXPECT_EQ(f.Listings(), 2u);
}

TEST(SmurfController, AListedIdentityWithAnUnknownStatusRejectsTheListing) {
    SmurfFixture f;
    f.backend.Answer(ListRoute, BackendAnswer::Success(R"({"smurves":[{"smurf_id":"a","status":"READY"}]})"));
    auto listing = SmurfController::GetAll(false);
    ASSERT_TRUE(f.Settle(listing));
    EXPECT_NE(MessageOf(RejectionOf(listing)).find("is not a whole number"), std::string::npos);
    EXPECT_FALSE(SmurfController::IsInitialized());
    EXPECT_TRUE(SmurfController::Smurves()->empty());
}

TEST(SmurfController, GetsSetsAndChoosesTheIdentityOfAnApplication) {
    SmurfFixture f;
    const std::string get = "/pelnor.duel/app-admin/app_version/get/smurf";
    const std::string set = "/pelnor.duel/app-admin/app_version/set/smurf";
    const std::string choose = "/pelnor.duel/app-admin/app_version/choose/smurf";
    f.backend.Answer(get, BackendAnswer::Success(R"({"smurf":{"smurf_id":"s-1","platform":2}})"));
    f.backend.Answer(set, BackendAnswer::Success(R"({"done":true})"));
    f.backend.Answer(choose, BackendAnswer::Success(R"({"smurf":{"smurf_id":"s-2","status":3}})"));

    auto got = SmurfController::GetAppSmurf("duel", PLATFORM::ANDROID);
    auto linked = SmurfController::Set("s-1", "duel", PLATFORM::IOS);
    auto chosen = SmurfController::Choose("duel", PLATFORM::BOTH);
    ASSERT_TRUE(f.Settle(got));
    ASSERT_TRUE(f.Settle(linked));
    ASSERT_TRUE(f.Settle(chosen));
    ASSERT_TRUE(got.IsResolved()) << MessageOf(RejectionOf(got));
    got.Then([](const SmurfController::SmurfPtr& s) {
        EXPECT_EQ(s->Id, "s-1");
        EXPECT_EQ(s->Platform, PLATFORM::ANDROID);
    });
    linked.Then([](const SmurfController::ResponsePtr& answer) {
        EXPECT_EQ(answer->Data()->ToString(), R"({"done":true})") << "the answer as it comes";
    });
    chosen.Then([](const SmurfController::SmurfPtr& s) {
        EXPECT_EQ(s->Id, "s-2");
        EXPECT_EQ(s->Status, STATUS::READY);
    });

    auto sentGet = f.backend.Requests(get).at(0);
    EXPECT_EQ(sentGet.FieldNames(), (Names{"platform", "entityId", "device", "deviceId", "token"}));
    EXPECT_EQ(sentGet.Field("platform"), "android");
    EXPECT_EQ(sentGet.Field("entityId"), "duel");
    auto sentSet = f.backend.Requests(set).at(0);
    EXPECT_EQ(sentSet.FieldNames(), (Names{"smurf_id", "platform", "device", "deviceId", "token"}));
    EXPECT_EQ(sentSet.Field("smurf_id"), "s-1");
    EXPECT_EQ(sentSet.Field("platform"), "ios");
    auto sentChoose = f.backend.Requests(choose).at(0);
    EXPECT_EQ(sentChoose.Field("platform"), "both");

    // A slug stays one path segment: a "?" in it starts no query.
    f.backend.Answer("/pelnor.d?x/app-admin/app_version/get/smurf",
                     BackendAnswer::Success(R"({"smurf":{}})"));
    auto odd = SmurfController::GetAppSmurf("d?x", PLATFORM::NONE);
    ASSERT_TRUE(f.Settle(odd));
    EXPECT_TRUE(odd.IsResolved()) << MessageOf(RejectionOf(odd));
}

TEST(SmurfController, WithoutAnAddressOrASessionNothingIsSent) {
    SmurfFixture f;
    f.backend.Answer(ListRoute, BackendAnswer::Success(R"({"smurves":[]})"));
    SmurfSettings::Instance()->BaseUrl.clear();
    LogCapture log;
    auto listing = SmurfController::GetAll(false);
    auto got = SmurfController::GetAppSmurf("duel", PLATFORM::IOS);
    ASSERT_TRUE(listing.IsRejected()) << "at once";
    ASSERT_TRUE(got.IsRejected());
    EXPECT_THROW(std::rethrow_exception(RejectionOf(listing)), Platform::InvalidOperationException);
    size_t lines = 0;
    for (const auto& [message, kind] : log.Take())
        lines += message.find("publisher-identity API address (SmurfSettings.BaseUrl) is not configured") !=
                 std::string::npos;
    EXPECT_EQ(lines, 2u) << "one line per call";
    EXPECT_FALSE(SmurfController::IsInitialized());

    SmurfSettings::Instance()->BaseUrl = f.backend.Url();
    Pelnor::Services::Cirrane::MemberController::LogOut();
    auto loggedOut = SmurfController::Set("s", "duel", PLATFORM::IOS);
    ASSERT_TRUE(loggedOut.IsRejected());
    try {
        std::rethrow_exception(RejectionOf(loggedOut));
    } catch (const PelnorError& e) {
        EXPECT_EQ(e.Code(), ERROR_STATUS::NOT_LOGGED_IN);
    } catch (...) {
        ADD_FAILURE() << "not the request layer's error";
    }
    EXPECT_TRUE(f.backend.Requests().empty());
}
