/*
 * Checks how the response envelope, its login variant and the request read JSON, fill in missing
 * members and write themselves back. The tests parse a literal, build the object from it and
 * compare the getters and the exact output text, so member order and omitted members matter as
 * much as values. Init can be called on an existing object, and several tests look at what it
 * keeps, adds or refuses.
 */
#include <gtest/gtest.h>

#include "services/requests/APIRequest.h"
#include "services/requests/APIResponse.h"
#include "services/requests/LoginResponse.h"

using namespace Pelnor::Services::DevTools::Request;
using Pelnor::Libs::JSON::JSONNode;
using Pelnor::Libs::JSON::JSONObjectPtr;

namespace {

JSONObjectPtr Object(const std::string& text) {
    return JSONNode::Parse(text).AsObject();
}

}  // namespace

TEST(APIResponse, ReadsASuccessAndWritesItBackInTheEnvelopeOrder) {
    APIResponse response(Object(R"({"status":1})"));
    EXPECT_TRUE(response.IsSuccess());
    ASSERT_NE(response.Data(), nullptr);
    EXPECT_EQ(response.Data()->Count(), 0);
    EXPECT_TRUE(response.Errors().empty());
    // The input had just a status. The missing members are written out as an empty object and an
    // empty list, with data before status.
    EXPECT_EQ(response.ToJSON()->ToString(), R"({"data":{},"status":1,"errors":[]})");
    // A default-constructed response is a success envelope, equal to the one read above.
    EXPECT_EQ(APIResponse().ToJSON()->ToString(), R"({"data":{},"status":1,"errors":[]})");
}

TEST(APIResponse, ReadsErrorsInOrderWithAnyCode) {
    APIResponse response(
        Object(R"({"status":0,"errors":[{"code":601,"message":"x"},{"code":712},{"message":"no code"}]})"));
    EXPECT_FALSE(response.IsSuccess());
    EXPECT_EQ(response.Status(), PELNOR_STATUS::ERROR);
    ASSERT_EQ(response.Errors().size(), 3u);
    // The numeric code maps to the enumerator; 712 below has none and is still kept as its number.
    EXPECT_EQ(response.Errors()[0].Code(), ERROR_STATUS::WRONG_TOKEN);
    EXPECT_STREQ(response.Errors()[0].what(), "x");
    EXPECT_EQ(static_cast<int32_t>(response.Errors()[1].Code()), 712);
    // A missing message stays absent, which differs from an empty one, while a missing code reads
    // as 0.
    EXPECT_EQ(response.Errors()[1].ErrorMessage(), std::nullopt);
    EXPECT_EQ(static_cast<int32_t>(response.Errors()[2].Code()), 0);
    // The difference shows on writing: the absent message is left out, but the defaulted code
    // appears as "code":0.
    EXPECT_EQ(
        response.ToJSON()->ToString(),
        R"({"data":{},"status":0,"errors":[{"code":601,"message":"x"},{"code":712},{"code":0,"message":"no code"}]})");
}

TEST(APIResponse, InitAppendsTheErrorsItReadsToTheOnesItHolds) {
    APIResponse response(Object(R"({"status":0,"errors":[{"code":601,"message":"x"}]})"));
    // Init on a filled object keeps the old errors in front, so the count goes from one to two.
    response.Init(Object(R"({"status":0,"errors":[{"code":700,"message":"y"}]})"));
    ASSERT_EQ(response.Errors().size(), 2u);
    EXPECT_EQ(response.Errors()[0].Code(), ERROR_STATUS::WRONG_TOKEN);
    EXPECT_EQ(response.Errors()[1].Code(), ERROR_STATUS::FORBIDDEN_ACTION);
    response.Init(Object(R"({"status":1})"));
    EXPECT_EQ(response.Errors().size(), 2u) << "no \"errors\" adds none";
    // The first item is well formed and the second is not. The count below must stay at two, not
    // three, so items may not be added before the whole list has been read.
    EXPECT_THROW(response.Init(Object(R"({"status":0,"errors":[{"code":1},7]})")), Platform::FormatException);
    EXPECT_EQ(response.Errors().size(), 2u) << "a malformed list adds none of its items";
}

TEST(APIResponse, ToStringGivesTheStatusDataAndErrorLines) {
    // Without errors the text has no Errors line at all.
    EXPECT_EQ(APIResponse(Object(R"({"status":1,"data":{"a":1,"b":"t"}})")).ToString(),
              "Status : SUCCESS\nData : {\"a\":1,\"b\":\"t\"}\n");
    // A null data prints as {}, a code without a name prints as its number, and a missing message
    // leaves the line empty after the colon.
    EXPECT_EQ(
        APIResponse(Object(R"({"status":0,"data":null,"errors":[{"code":601,"message":"x"},{"code":712}]})"))
            .ToString(),
        "Status : ERROR\nData : {}\nErrors : [\tCode : WRONG_TOKEN\n\tMessage : x\n\tCode : 712\n\tMessage : \n]");
}

// Covers list items that are no objects, a list that is no array, and data that is a string or an
// array. Null is accepted for both members and reads as missing.
TEST(APIResponse, MalformedDataOrErrorsAreAFormatErrorNotACrash) {
    for (const char* text : {R"({"status":0,"errors":["oops"]})", R"({"status":0,"errors":[{"code":1},7]})",
                             R"({"status":0,"errors":"oops"})", R"({"status":1,"data":"text"})",
                             R"({"status":1,"data":[1,2]})"}) {
        EXPECT_THROW(APIResponse(Object(text)), Platform::FormatException) << text;
    }
    APIResponse nullData(Object(R"({"status":1,"data":null,"errors":null})"));
    ASSERT_NE(nullData.Data(), nullptr) << "a null data reads as a missing one";
    EXPECT_EQ(nullData.Data()->Count(), 0);
    EXPECT_TRUE(nullData.Errors().empty());
}

// Data() and Errors() give access to the response's own contents, so a shared default object would
// carry these changes into the next response. The later envelopes have to come out empty.
TEST(APIResponse, SharedDefaultsAreFreshEnvelopesEveryTime) {
    auto first = APIResponse::SuccessResponse();
    first->Data()->Add("leak", 1);
    first->Errors().emplace_back(ERROR_STATUS::FORBIDDEN_ACTION, "no");
    EXPECT_EQ(APIResponse::SuccessResponse()->ToJSON()->ToString(), R"({"data":{},"status":1,"errors":[]})");
    EXPECT_EQ(APIResponse().ToJSON()->ToString(), R"({"data":{},"status":1,"errors":[]})");
    EXPECT_EQ(APIResponse::FailResponse()->ToJSON()->ToString(), R"({"data":{},"status":0,"errors":[]})");
}

TEST(ERROR_STATUS, NamesMembersAndPrintsOtherCodesAsNumbers) {
    const std::pair<int32_t, std::string> cases[] = {{-1, "UNKNOWN_ERROR"},
                                                     {601, "WRONG_TOKEN"},
                                                     {607, "NOT_LOGGED_IN"},
                                                     {711, "NOT_ENOUGH_X"},
                                                     {704, "FRIENDSHIP_WRONG_STATUS"},
                                                     {713, "CRYPTO_FAILED"},
                                                     {712, "712"},
                                                     {0, "0"}};
    // A code without an enumerator falls back to its decimal text, so 712 gives "712" and 0 gives
    // "0".
    for (auto& [code, name] : cases) EXPECT_EQ(ToString(static_cast<ERROR_STATUS>(code)), name);
    EXPECT_EQ(ToString(PELNOR_STATUS::SUCCESS), "SUCCESS");
    EXPECT_EQ(ToString(static_cast<PELNOR_STATUS>(3)), "3");
}

TEST(LoginResponse, ReadsTheLoginMembersFromItsOwnCopy) {
    APIResponse plain(Object(R"({"status":1,"data":{"token":"t"}})"));
    LoginResponse without(plain);
    // Both login members are optional: a missing mergeFrom gives nullopt and a missing new_user
    // gives false.
    EXPECT_EQ(without.MergeFrom(), std::nullopt);
    EXPECT_FALSE(without.IsNewUser());
    // Data() is a pointer, so a copy that shared the object could change the source's data as
    // well.
    EXPECT_EQ(plain.Data()->ToString(), R"({"token":"t"})")
        << "reading the login members left the source alone";

    // The source response is a temporary that is gone after this statement, so the values below
    // must come from data the login response holds itself.
    LoginResponse with(APIResponse(Object(R"({"status":1,"data":{"new_user":true,"mergeFrom":"abc"}})")));
    EXPECT_TRUE(with.IsNewUser());
    EXPECT_EQ(with.MergeFrom(), "abc");
    EXPECT_TRUE(LoginResponse::ValidResponse()->IsSuccess());
    EXPECT_FALSE(LoginResponse::InvalidResponse()->IsSuccess());
}

// The route alone decides. "/app-admin/" counts as an admin route as well, although it does not
// begin with "/admin/".
TEST(APIRequest, UsesAdminForAdminAndMasterRoutes) {
    EXPECT_TRUE(APIRequest("/admin/member/get").UseAdmin());
    EXPECT_TRUE(APIRequest("/app-admin/application/update").UseAdmin());
    EXPECT_TRUE(APIRequest("/master/x").UseAdmin());
    EXPECT_FALSE(APIRequest("/custom_user_data/get").UseAdmin());
}

TEST(APIRequest, ReadsAndWritesThePooledRequestText) {
    APIRequest request;
    request.Init(Object(R"({"route":"/x","parameters":{"a":1},"useAppSlug":true})"));
    EXPECT_EQ(request.Route(), "/x");
    ASSERT_NE(request.Parameters(), nullptr);
    EXPECT_EQ(request.Parameters()->ToString(), R"({"a":1})");
    EXPECT_TRUE(request.UseAppSlug());
    // Reading and writing match exactly, so a request stored as text can be read back without
    // loss.
    EXPECT_EQ(request.ToJSON()->ToString(), R"({"route":"/x","parameters":{"a":1},"useAppSlug":true})");

    APIRequest defaults("/custom_user_data/send");
    EXPECT_TRUE(defaults.UseAppSlug());
    // Absent parameters are left out of the text, whereas useAppSlug is written even when it holds
    // its default of true.
    EXPECT_EQ(defaults.ToJSON()->ToString(), R"({"route":"/custom_user_data/send","useAppSlug":true})");
    APIRequest untouched("/keep", nullptr, false);
    // A null object leaves the request as it was; the route given to the constructor survives.
    untouched.Init(nullptr);
    EXPECT_EQ(untouched.Route(), "/keep");
}
