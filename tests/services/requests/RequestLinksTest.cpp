// The request layer reaches the backend's login, member session and addresses only through its
// links: the backend's links are installed when the program starts, and a test's links replace
// them until reset.
#include <gtest/gtest.h>

#include <utility>

#include "backend/cloud/SDK.h"
#include "services/requests/PelnorError.h"
#include "services/requests/RequestHandler.h"
#include "services/requests/RequestLinks.h"
#include "tests/services/requests/BackendFixture.h"

using namespace Pelnor::Services::DevTools::Request;

namespace {

// Holds replacement links for one block. The destructor installs null, not the links that were
// there before, so scopes must not nest.
struct LinksScope {
    explicit LinksScope(std::shared_ptr<RequestLinks> links) { RequestLinks::Set(std::move(links)); }
    ~LinksScope() { RequestLinks::Set(nullptr); }
};

// Overrides the session alone, with values unlike the fixture's tok-1, so a received field shows
// which links supplied it.
struct OtherMember : RequestLinks {
    bool IsSessionOpen(Environment) override { return true; }
    Session MemberSession(ENVIRONMENT) override { return {"device-9", "tok-9"}; }
};

// Call this only on a settled promise: the handler writes to a local by reference, and the text is
// returned at once. A promise that was not rejected gives an empty string.
std::string MessageOf(const RequestHandler::ResponsePromise& promise) {
    std::string message;
    promise.Catch([&](std::exception_ptr error) {
        try {
            std::rethrow_exception(std::move(error));
        } catch (const std::exception& e) {
            message = e.what();
        }
    });
    return message;
}

TEST(RequestLinks, TheMemberSessionAndTheLoginComeThroughTheLinks) {
    BackendFixture f;
    f.OpenSession("tok-1");
    f.backend.Answer("/admin/x", BackendAnswer::Success());
    {
        LinksScope scope(std::make_shared<OtherMember>());
        auto sent = RequestHandler::PostAsAdmin("/admin/x");
        ASSERT_TRUE(f.Settle(sent));
        EXPECT_EQ(f.backend.Requests("/admin/x").at(0).Field("token"), "tok-9");
        EXPECT_EQ(f.backend.Requests("/admin/x").at(0).Field("deviceId"), "device-9");
    }
    {
        // The seam's own answers: no backend at all.
        LinksScope scope(std::make_shared<RequestLinks>());
        // The base links report no open member session, so the call is rejected before anything is
        // sent. The count of two at the end relies on that.
        auto refused = RequestHandler::PostAsAdmin("/admin/x");
        ASSERT_TRUE(f.Settle(refused));
        EXPECT_EQ(MessageOf(refused), "You are not logged in.");
        // With the test address cleared, the request has to ask the links for one, and the base
        // links have none to give.
        RequestHandler::SetServerURLForTests(std::nullopt);
        auto user = RequestHandler::Post("/public/x");
        ASSERT_TRUE(f.Settle(user));
        EXPECT_EQ(MessageOf(user), "The backend's address is not known: no backend links are installed.");
        EXPECT_EQ(Pelnor::SDK::InitPromise(), nullptr) << "no SDK login was asked for";
        // The address is put back here because the last request below must reach the fake backend
        // again.
        RequestHandler::SetServerURLForTests(f.backend.Url());
    }
    auto again = RequestHandler::PostAsAdmin("/admin/x");
    ASSERT_TRUE(f.Settle(again));
    EXPECT_EQ(f.backend.Requests("/admin/x").size(), 2u) << "the refused request sent nothing";
    EXPECT_EQ(f.backend.Requests("/admin/x").at(1).Field("token"), "tok-1") << "the backend's links again";
}

}  // namespace
