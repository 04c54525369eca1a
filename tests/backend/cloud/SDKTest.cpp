// The SDK's login facade: which promise each Init hands out, the service start and the ping.
#include <gtest/gtest.h>

#include "backend/cloud/ApplicationController.h"
#include "backend/cloud/SDK.h"
#include "backend/cloud/WorkspaceSettings.h"
#include "platform/net/TlsTrust.h"
#include "services/requests/RequestsPool.h"
#include "tests/foundation/logging/LogCapture.h"
#include "tests/services/requests/BackendFixture.h"
#include "tests/support/platform/HttpsServer.h"

using Pelnor::SDK;
using namespace Pelnor::Libs::JSON;
using Fields = std::vector<std::pair<std::string, std::string>>;

TEST(SDK, InitHandsOutTheLoginPromiseOnlyToCallsThatCreateAnAccount) {
    auto host = std::make_unique<TestHost>();
    auto sdkInit = SDK::Init(true, false, true);
    EXPECT_TRUE(sdkInit.IsResolved());
    EXPECT_EQ(SDK::InitPromise(), nullptr) << "a call from the SDK's own start touches nothing";

    auto first = SDK::Init(false, false, false);
    ASSERT_NE(SDK::InitPromise(), nullptr);
    EXPECT_TRUE(first == *SDK::InitPromise());
    auto second = SDK::Init(false, false, false);
    EXPECT_TRUE(second.IsResolved());
    EXPECT_FALSE(second == first) << "a new resolved promise";
    EXPECT_TRUE(SDK::Init(true, false, false) == first) << "the login promise itself";
    EXPECT_FALSE(SDK::HasFailed());

    host.reset();
    TestHost next;
    EXPECT_EQ(SDK::InitPromise(), nullptr) << "a new host starts without a login";
    auto creating = SDK::Init(true, false, false);
    EXPECT_TRUE(SDK::Init(true, false, false) == creating);
    EXPECT_FALSE(SDK::Init(false, false, false) == creating);
}

TEST(SDK, InitServicesReportsThatBothLoginsSucceeded) {
    BackendFixture f;
    f.SelectApplication("o", "a");
    LogCapture log;
    auto started = SDK::InitServices();
    ASSERT_TRUE(f.Settle(started));
    ASSERT_TRUE(started.IsResolved()) << MessageOf(RejectionOf(started));
    bool result = false;
    started.Then([&](bool ok) { result = ok; });
    EXPECT_TRUE(result);
    EXPECT_FALSE(log.Contains("Failed to init the SDK", Engine::EngineLogType::Log));
}

TEST(SDK, PingPostsAnEmptyFormToTheBackendsAddress) {
    BackendFixture f;
    f.backend.Answer("/", BackendAnswer::Success());
    auto ping = SDK::Ping();
    ASSERT_TRUE(f.Settle(ping));
    ASSERT_TRUE(ping.IsResolved()) << MessageOf(RejectionOf(ping));
    ASSERT_EQ(f.backend.Requests().size(), 1u);
    EXPECT_EQ(f.backend.Requests()[0].raw.form, (Fields{{"Fill", "Empty"}}));

    Pelnor::Services::DevTools::Request::RequestHandler::SetServerURLForTests(std::nullopt);
    auto unset = SDK::Ping();
    ASSERT_TRUE(unset.IsRejected());
    EXPECT_NE(MessageOf(RejectionOf(unset)).find("AdminApiHost"), std::string::npos);
}

TEST(SDK, PingGoesToTheProductionAdminAddressWhateverTheWorkspaceEnvironment) {
    using Pelnor::Services::Cirrane::WorkspaceSettings;
    BackendFixture f;
    auto cert = TestCertificate::Make(f.host.TempDir(), "admin");
    HttpsServer admin(cert, "{}");
    struct Trust {
        explicit Trust(const std::filesystem::path& ca) { Platform::TlsTrust::SetCaFile(ca); }
        ~Trust() { Platform::TlsTrust::SetCaFile(""); }
    } trust(cert.certFile);
    Pelnor::Services::DevTools::Request::RequestHandler::SetServerURLForTests(std::nullopt);
    auto& workspace = *WorkspaceSettings::Instance();
    workspace.AdminApiHost = "127.0.0.1:" + std::to_string(admin.Port());
    workspace.Environment = WorkspaceSettings::ENVIRONMENT::LOCAL;  // its address is not even set
    auto ping = SDK::Ping();
    ASSERT_TRUE(f.Settle(ping));
    // The test server takes only GETs: its not-found answer shows the post reached it over https.
    const std::string error = MessageOf(RejectionOf(ping));
    EXPECT_NE(error.find("404"), std::string::npos) << error;
}

TEST(SDK, AUserRequestWaitsForTheLoginThatReplaysThePoolButAPublicOneDoesNot) {
    using namespace Pelnor::Services::DevTools::Request;
    {
        BackendFixture f;
        f.backend.Answer("/custom_user_data/send", BackendAnswer::Success());
        f.backend.Answer("/custom_user_data/get", BackendAnswer::Success());
        RequestsPool::Shared().AddRequest(std::make_shared<APIRequest>("/custom_user_data/send"));
        auto get = RequestHandler::Post("/custom_user_data/get");
        ASSERT_TRUE(f.Settle(get));
        auto sent = f.backend.Requests();
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_EQ(sent[0].route, "/custom_user_data/send") << "the parked request goes first";
        EXPECT_EQ(sent[1].route, "/custom_user_data/get");
    }
    BackendFixture f;
    f.backend.Answer("/public/news", BackendAnswer::Success());
    RequestsPool::Shared().AddRequest(std::make_shared<APIRequest>("/custom_user_data/send"));
    auto news = RequestHandler::Post("/public/news");
    ASSERT_TRUE(f.Settle(news));
    ASSERT_EQ(f.backend.Requests().size(), 1u) << "a public route asks the login not to create an account";
    EXPECT_EQ(RequestsPool::Shared().PooledRequests().size(), 1u);
}
