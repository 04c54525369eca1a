#include <gtest/gtest.h>

#include <chrono>

#include "services/http/WebRequest.h"
#include "services/requests/APIResponse.h"
#include "services/requests/BackendService.h"
#include "tests/support/backend/FakeBackend.h"
#include "tests/support/engine/TestHost.h"

using namespace Pelnor::Services::DevTools::Request;
namespace BackendService = Pelnor::Services::Cirrane::BackendService;
using Pelnor::Libs::JSON::JSONNode;
using Pelnor::Libs::JSON::JSONNodePtr;
using Fields = std::vector<std::pair<std::string, std::string>>;

namespace {

// Posts a form and reads the answer as the envelope, as the request layer does.
Platform::Promise<std::shared_ptr<APIResponse>> PostForEnvelope(TestHost& host, const std::string& url,
                                                                const std::string& parameters = "{}") {
    auto promise =
        WebRequest::PostRequest(url, JSONNode::Parse(parameters).AsObject())
            .Then([](const JSONNodePtr& answer) { return std::make_shared<APIResponse>(answer.AsObject()); });
    EXPECT_TRUE(RunFramesUntil(host, [&] { return !promise.IsPending(); }));
    return promise;
}

std::shared_ptr<APIResponse> ValueOf(const Platform::Promise<std::shared_ptr<APIResponse>>& promise) {
    std::shared_ptr<APIResponse> value;
    promise.Then([&](const std::shared_ptr<APIResponse>& r) { value = r; });
    return value;
}

}  // namespace

TEST(BackendService, ASuccessEnvelopeIsReadAndWrittenBackExactly) {
    TestHost host;
    FakeBackend backend;
    backend.Answer(std::string(BackendService::CUSTOM_USER_DATA_SEND),
                   BackendAnswer::Envelope(R"({"status":1})"));
    auto promise =
        PostForEnvelope(host, backend.Url("o.a", std::string(BackendService::CUSTOM_USER_DATA_SEND)),
                        R"({"custom_user_data":{"coins":3}})");
    auto response = ValueOf(promise);
    ASSERT_NE(response, nullptr) << MessageOf(RejectionOf(promise));
    EXPECT_TRUE(response->IsSuccess());
    EXPECT_EQ(response->ToJSON()->ToString(), R"({"data":{},"status":1,"errors":[]})");
    auto sent = backend.Requests(std::string(BackendService::CUSTOM_USER_DATA_SEND)).at(0);
    EXPECT_EQ(sent.slug, "o.a");
    EXPECT_EQ(sent.Field(std::string(BackendService::FIELD_CUSTOM_USER_DATA)), R"({"coins":3})");
}

TEST(BackendService, ErrorEnvelopesCarryTheirCodeAndMessage) {
    TestHost host;
    FakeBackend backend;
    const std::pair<int, std::string> cases[] = {{601, "WRONG_TOKEN"},
                                                 {607, "NOT_LOGGED_IN"},
                                                 {700, "FORBIDDEN_ACTION"},
                                                 {702, "ALREADY_OPERATED"},
                                                 {712, "712"}};
    for (auto& [code, name] : cases) {
        std::string route = "/admin/code" + std::to_string(code);
        backend.Answer(route, BackendAnswer::Error(code, "failed with \"" + name + "\""));
        auto response = ValueOf(PostForEnvelope(host, backend.Url("api", route)));
        ASSERT_NE(response, nullptr) << code;
        EXPECT_FALSE(response->IsSuccess());
        ASSERT_EQ(response->Errors().size(), 1u);
        EXPECT_EQ(ToString(response->Errors()[0].Code()), name);
        EXPECT_EQ(response->Errors()[0].ErrorMessage(), "failed with \"" + name + "\"");
    }
}

TEST(BackendService, MalformedEnvelopesRejectCleanly) {
    TestHost host;
    FakeBackend backend;
    backend.Answer("/bad/items", BackendAnswer::Envelope(R"({"status":0,"errors":["boom",3]})"));
    backend.Answer("/bad/data", BackendAnswer::Envelope(R"({"status":1,"data":"text"})"));
    for (const char* route : {"/bad/items", "/bad/data"}) {
        auto promise = PostForEnvelope(host, backend.Url("api", route));
        ASSERT_TRUE(promise.IsRejected()) << route;
        EXPECT_NE(MessageOf(RejectionOf(promise)).find("backend answer"), std::string::npos);
    }
}

TEST(BackendService, TheFakeAnswersByRouteUnderAnySlugPartAndRecordsWhatWasSent) {
    TestHost host;
    FakeBackend backend;
    backend.Answer(std::string(BackendService::LOGIN), BackendAnswer::Error(600, "Wrong password"));
    backend.Answer(std::string(BackendService::LOGIN), BackendAnswer::Success(R"({"token":"t1"})"));
    auto first = PostForEnvelope(host, backend.Url("api", std::string(BackendService::LOGIN)),
                                 R"({"mail":"a@b.test","password":"p"})");
    auto second = PostForEnvelope(host, backend.Url("", std::string(BackendService::LOGIN)));
    auto third = PostForEnvelope(host, backend.Url("o", std::string(BackendService::LOGIN)));
    auto unknown = PostForEnvelope(host, backend.Url("o.a", "/nothing/here"));
    EXPECT_FALSE(ValueOf(first)->IsSuccess());
    EXPECT_EQ(JSONNode::ToText(ValueOf(second)->Data()["token"]), "t1");
    EXPECT_TRUE(ValueOf(third)->IsSuccess()) << "the last answer keeps answering";
    EXPECT_EQ(MessageOf(RejectionOf(unknown)), "HTTP/1.1 404 Not Found");

    auto logins = backend.Requests(std::string(BackendService::LOGIN));
    ASSERT_EQ(logins.size(), 3u);
    EXPECT_EQ(logins[0].slug, "api");
    EXPECT_EQ(logins[0].FieldNames(), (std::vector<std::string>{"mail", "password"}));
    EXPECT_EQ(logins[1].slug, "");
    EXPECT_EQ(logins[2].slug, "o");
    auto all = backend.Requests();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[3].slug, "o.a");
    EXPECT_EQ(all[3].route, "/nothing/here");
}

TEST(BackendService, TheFakeDelaysAnswers) {
    TestHost host;
    FakeBackend backend;
    backend.Answer("/late", BackendAnswer::Success().WithDelay(300));
    auto started = std::chrono::steady_clock::now();
    auto response = ValueOf(PostForEnvelope(host, backend.Url("api", "/late")));
    ASSERT_NE(response, nullptr);
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(300));
}
