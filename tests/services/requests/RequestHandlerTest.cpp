// The request layer against the fake backend: addresses, the fields it adds and their order, the
// member checks, and what each kind of answer settles to.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "backend/cloud/SDK.h"
#include "backend/cloud/SmurfSettings.h"
#include "backend/cloud/SymbolsManager.h"
#include "backend/cloud/WorkspaceSettings.h"
#include "platform/core/MainThread.h"
#include "services/requests/PelnorError.h"
#include "services/requests/RequestHandler.h"
#include "tests/foundation/logging/LogCapture.h"
#include "tests/services/requests/BackendFixture.h"

using namespace Pelnor::Services::DevTools::Request;
using namespace Pelnor::Libs::JSON;
using Pelnor::Services::Cirrane::MemberController;
using Pelnor::Services::Cirrane::WorkspaceSettings;
using Names = std::vector<std::string>;
using ENV = WorkspaceSettings::ENVIRONMENT;

namespace {

JSONObjectPtr Object(const std::string& text) {
    return JSONNode::Parse(text).AsObject();
}

// Gives the backend's error code, or nullopt for a null pointer and for an exception of another
// type. Tests use nullopt to state that a failure did not come as a PelnorError.
std::optional<ERROR_STATUS> CodeOf(const std::exception_ptr& error) {
    try {
        // Rethrowing a null exception_ptr is undefined behaviour, and a promise that was not
        // rejected may well have none to give, hence the check.
        if (error) std::rethrow_exception(error);
    } catch (const PelnorError& e) {
        return e.Code();
    } catch (...) {
    }
    return std::nullopt;
}

}  // namespace

TEST(RequestHandler, BuildsTheAddressFromTheSlugsOrTakesAnAbsoluteRoute) {
    struct Case {
        std::string route;
        std::optional<std::string> org, app;
        std::string url;
    };
    const std::vector<Case> cases = {
        {"/custom_user_data/get", "o", "a", "http://s/o.a/custom_user_data/get"},
        {"/custom_user_data/get", "o", std::nullopt, "http://s/o/custom_user_data/get"},
        {"/custom_user_data/get", std::nullopt, "a", "http://s/a/custom_user_data/get"},
        {"/custom_user_data/get", std::nullopt, std::nullopt, "http://s/api/custom_user_data/get"},
        {"/custom_user_data/get", "", "", "http://s/api/custom_user_data/get"},
        {"https://other.test/x/y", "o", "a", "https://other.test/x/y"},
        {"http://other.test/x", std::nullopt, std::nullopt, "http://other.test/x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RequestHandler::GetURL(c.route, "http://s", c.org, c.app), c.url) << c.route;
}

TEST(RequestHandler, UserRequestsCarryTheUserFieldsAfterTheCallersInOrder) {
    BackendFixture f;
    f.SelectApplication("o", "a", "1.2.3");
    f.backend.Answer("/custom_user_data/get", BackendAnswer::Success(R"({"k":1})"));
    f.backend.Answer("/signed/score", BackendAnswer::Success());
    // "device" collides on purpose with a field that the request layer adds itself.
    JSONObjectPtr params = Object(R"({"containers_id":"[\"k\"]","device":"mine"})");
    auto plain = RequestHandler::Post("/custom_user_data/get", params);
    auto signedPost = RequestHandler::Post("/signed/score", Object(R"({"score":3})"));
    ASSERT_TRUE(f.Settle(plain));
    ASSERT_TRUE(f.Settle(signedPost));
    ASSERT_TRUE(plain.IsResolved()) << MessageOf(RejectionOf(plain));
    plain.Then([](const std::shared_ptr<APIResponse>& r) { EXPECT_EQ(r->Data()->ToString(), R"({"k":1})"); });

    auto sent = f.backend.Requests("/custom_user_data/get").at(0);
    EXPECT_EQ(sent.slug, "o.a");
    // "device" keeps its second place but carries the layer's value, and the fields the caller did
    // not have are appended after it. Had the caller's value won, the next check would read
    // "mine".
    EXPECT_EQ(sent.FieldNames(), (Names{"containers_id", "device", "app_version", "language"}))
        << "a caller's member of the same name is replaced in its place";
    EXPECT_EQ(sent.Field("device"), "android");
    EXPECT_EQ(sent.Field("app_version"), "1.2.3");
    EXPECT_EQ(sent.Field("language"), "en");
    // The fields were added to a copy. If they went into the caller's object, a second call with
    // the same object would start with the fields of the first.
    EXPECT_EQ(params->ToString(), R"({"containers_id":"[\"k\"]","device":"mine"})")
        << "the caller's object is kept";

    auto timed = f.backend.Requests("/signed/score").at(0);
    // On the /signed/ route a timestamp follows the caller's fields and comes before the usual
    // ones. The caller sent no "device" here, so it takes its normal place at the end.
    EXPECT_EQ(timed.FieldNames(), (Names{"score", "timestamp", "app_version", "language", "device"}));
    // The bound holds only for a time in milliseconds; the same time in seconds, around 1.7
    // billion, would fall far short. A request without the field reads as "0" and fails the check
    // instead of throwing.
    EXPECT_GT(std::stoll(timed.Field("timestamp").value_or("0")), 1600000000000LL);
}

TEST(RequestHandler, WithoutASelectedApplicationTheSlugPartIsApiAndNoVersionIsSent) {
    BackendFixture f;
    // This has to come after the fixture's constructor, which sets English.
    Pelnor::Services::DevTools::Language::LanguageConverter::SetSystemLanguage(
        Pelnor::Services::DevTools::Language::SystemLanguage::French);
    f.backend.Answer("/public/news", BackendAnswer::Success());
    auto p = RequestHandler::Post("/public/news");
    ASSERT_TRUE(f.Settle(p));
    auto sent = f.backend.Requests("/public/news").at(0);
    EXPECT_EQ(sent.slug, "api");
    // Without an application there is no version to report, and the field is left out altogether
    // instead of being sent empty.
    EXPECT_EQ(sent.FieldNames(), (Names{"language", "device"}));
    EXPECT_EQ(sent.Field("language"), "fr");
}

TEST(RequestHandler, AdminRequestsCarryTheMembersDeviceAndToken) {
    BackendFixture f;
    f.SelectApplication("o", "a");
    f.OpenSession("tok-1");
    f.backend.Answer("/admin/member/get", BackendAnswer::Success());
    auto withSlugs = RequestHandler::PostAsAdmin("/admin/member/get", std::nullopt, Object(R"({"x":"1"})"));
    // Waiting here before the second call fixes the order of arrival, so sent[0] and sent[1] can
    // be told apart below.
    ASSERT_TRUE(f.Settle(withSlugs));
    // With these two flags false the address is built without slugs, although application "a" of
    // "o" is still selected.
    auto noSlugs = RequestHandler::PostAsAdmin("/admin/member/get", std::nullopt, nullptr, false, false);
    ASSERT_TRUE(f.Settle(noSlugs));
    auto sent = f.backend.Requests("/admin/member/get");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].slug, "o.a");
    // No app_version and no language, unlike a user request, even though a version is selected.
    // The device is "editor" and the identifier is the fixture's "device-1" with the prefix
    // ADMIN_.
    EXPECT_EQ(sent[0].FieldNames(), (Names{"x", "device", "deviceId", "token"}));
    EXPECT_EQ(sent[0].Field("device"), "editor");
    EXPECT_EQ(sent[0].Field("deviceId"), "ADMIN_device-1");
    EXPECT_EQ(sent[0].Field("token"), "tok-1");
    EXPECT_EQ(sent[1].slug, "api");
    EXPECT_EQ(sent[1].Field("app_version"), std::nullopt);
}

TEST(RequestHandler, AnAdminRequestWithoutASessionLogsOutAndFailsWithoutSending) {
    BackendFixture f;
    f.OpenSession("tok-1");
    f.backend.Answer("/admin/member/get", BackendAnswer::Success());
    // The local session is closed: the request fails, and the production member is logged out.
    auto refused = RequestHandler::PostAsAdmin("/admin/member/get", std::nullopt, nullptr, true, true, false,
                                               nullptr, ENV::LOCAL);
    // Checked before any frame has run: on the main thread the session check happens within the
    // call.
    ASSERT_TRUE(refused.IsRejected()) << "rejected at once";
    EXPECT_EQ(CodeOf(RejectionOf(refused)), ERROR_STATUS::NOT_LOGGED_IN);
    EXPECT_EQ(MessageOf(RejectionOf(refused)), "You are not logged in.");
    // The refusal also closes the production session, so the second call below starts with no
    // session at all.
    EXPECT_FALSE(MemberController::IsSessionOpen());

    // The sixth argument, now true, asks for sending without credentials. The call then goes
    // through without a session, and the request has no token field.
    auto anonymous =
        RequestHandler::PostAsAdmin("/admin/member/get", std::nullopt, nullptr, true, true, true);
    ASSERT_TRUE(f.Settle(anonymous));
    auto sent = f.backend.Requests("/admin/member/get");
    ASSERT_EQ(sent.size(), 1u) << "only the request sent without credentials";
    EXPECT_EQ(sent[0].FieldNames(), (Names{"device", "deviceId"}));
}

TEST(RequestHandler, AWrongTokenAnswerLogsTheMemberOutOnlyForAdminRequests) {
    BackendFixture f;
    f.OpenSession("tok-1");
    f.backend.Answer("/admin/x", BackendAnswer::Error(601, "Wrong token"));
    f.backend.Answer("/user/x", BackendAnswer::Error(601, "Wrong token"));
    // The user request has to go first: the admin request's answer closes the session, and after
    // that nothing could show that the user request had left it open.
    auto user = RequestHandler::Post("/user/x");
    ASSERT_TRUE(f.Settle(user));
    EXPECT_EQ(CodeOf(RejectionOf(user)), ERROR_STATUS::WRONG_TOKEN);
    EXPECT_TRUE(MemberController::IsSessionOpen());
    auto admin = RequestHandler::PostAsAdmin("/admin/x");
    ASSERT_TRUE(f.Settle(admin));
    EXPECT_EQ(CodeOf(RejectionOf(admin)), ERROR_STATUS::WRONG_TOKEN);
    EXPECT_EQ(MessageOf(RejectionOf(admin)), "Wrong token");
    EXPECT_FALSE(MemberController::IsSessionOpen());
}

TEST(RequestHandler, EachKindOfFailedAnswerRejectsWithItsOwnError) {
    BackendFixture f;
    struct Case {
        std::string route;
        ScriptedAnswer answer;
        // nullopt means that the rejection must not be a PelnorError: the answer was no usable
        // envelope, or it named no usable error.
        std::optional<ERROR_STATUS> code;
        std::string message;  // a part of the message
    };
    // With several errors in the envelope the first one decides, so code 712 and "a" win over code
    // 1. 712 is passed on as a number cast to the enum. A status of 0 without errors, a body that
    // is not an object and an HTTP failure each get a message of their own.
    const std::vector<Case> cases = {
        {"/e/backend", BackendAnswer::Error(700, "Forbidden"), ERROR_STATUS::FORBIDDEN_ACTION, "Forbidden"},
        {"/e/first",
         BackendAnswer::Envelope(R"({"status":0,"errors":[{"code":712,"message":"a"},{"code":1}]})"),
         static_cast<ERROR_STATUS>(712), "a"},
        {"/e/bare", BackendAnswer::Envelope(R"({"status":0})"), std::nullopt, "names no error"},
        {"/e/html", BackendAnswer::NotJson(), std::nullopt, "is not a JSON object"},
        {"/e/array", BackendAnswer::Envelope("[1,2]"), std::nullopt, "is not a JSON object"},
        {"/e/http", BackendAnswer::HttpError(500, "down"), std::nullopt, "HTTP/1.1 500"},
        {"/e/bad", BackendAnswer::Envelope(R"({"status":0,"errors":[3]})"), std::nullopt, ""},
    };
    for (const auto& c : cases) {
        f.backend.Answer(c.route, c.answer);
        auto p = RequestHandler::Post(c.route);
        ASSERT_TRUE(f.Settle(p)) << c.route;
        ASSERT_TRUE(p.IsRejected()) << c.route;
        EXPECT_EQ(CodeOf(RejectionOf(p)), c.code) << c.route;
        // The search is for a part of the message. The empty text of "/e/bad" is found in any
        // string, so for that case only the rejection and the absent code are tested.
        EXPECT_NE(MessageOf(RejectionOf(p)).find(c.message), std::string::npos)
            << c.route << ": " << MessageOf(RejectionOf(p));
    }
}

TEST(RequestHandler, TheMembersTokenGoesOnlyToTheBackendsAddress) {
    BackendFixture f;
    FakeBackend other;
    f.OpenSession("tok-1");
    // The same code 601 from the backend would log the member out, as the wrong-token test shows.
    // Here it comes from a server that was never given the token.
    other.Answer("/admin/elsewhere", BackendAnswer::Error(601, "Unknown token"));
    f.backend.Answer("/admin/here", BackendAnswer::Success());
    LogCapture log;
    // Both routes are absolute, so what decides about the token is the server they name and not
    // the form of the route.
    auto elsewhere = RequestHandler::PostAsAdmin(other.Url("x", "/admin/elsewhere"));
    auto here = RequestHandler::PostAsAdmin(f.backend.Url("x", "/admin/here"));
    ASSERT_TRUE(f.Settle(elsewhere));
    ASSERT_TRUE(f.Settle(here));
    auto sentElsewhere = other.Requests("/admin/elsewhere").at(0);
    // The request is still sent, only without the token; withholding it is reported as a warning
    // and is not an error for the caller.
    EXPECT_EQ(sentElsewhere.FieldNames(), (Names{"device", "deviceId"}));
    EXPECT_TRUE(
        log.Contains("The member token is not sent to http://127.0.0.1:", Engine::EngineLogType::Warning));
    EXPECT_TRUE(MemberController::IsSessionOpen()) << "another server's answer says nothing of this session";
    EXPECT_EQ(f.backend.Requests("/admin/here").at(0).Field("token"), "tok-1");
}

TEST(RequestHandler, AnUnsetServerAddressIsAClearErrorAndNothingIsSent) {
    BackendFixture f;
    // Takes away the address that the fixture set, so the request layer has to work it out from
    // the workspace settings below.
    RequestHandler::SetServerURLForTests(std::nullopt);
    auto& workspace = *WorkspaceSettings::Instance();
    workspace.Environment = ENV::LOCAL;
    auto local = RequestHandler::Post("/public/x");
    ASSERT_TRUE(f.Settle(local));
    // Each environment names the setting it lacks: LocalIP for the local server, AdminApiHost for
    // production. The caller gets this as a rejection and not as an exception from Post.
    EXPECT_EQ(MessageOf(RejectionOf(local)),
              "The local server's address (LocalIP) is not set in the workspace settings.");
    workspace.Environment = ENV::PRODUCTION;
    auto production = RequestHandler::Post("/public/x");
    ASSERT_TRUE(f.Settle(production));
    EXPECT_NE(MessageOf(RejectionOf(production)).find("AdminApiHost"), std::string::npos);
    // Once the setting is there, the local address is built from it with plain http and port 3000.
    workspace.LocalIP = "192.168.1.20";
    EXPECT_EQ(RequestHandler::GetServerURL(ENV::LOCAL), "http://192.168.1.20:3000");
    EXPECT_TRUE(f.backend.Requests().empty());
}

TEST(RequestHandler, TheRequestTimeOutIsTheWorkspaceSettingInSeconds) {
    BackendFixture f;
    // Set before the call is made, so that the request starts with this limit.
    WorkspaceSettings::Instance()->RequestTimeout = 1;
    f.backend.Answer("/public/stall", BackendAnswer::Stalled());
    auto p = RequestHandler::Post("/public/stall");
    // The stalled answer never completes, so only the 1 s limit can end the request. Waiting up to
    // 20 s leaves a slow machine enough room.
    ASSERT_TRUE(f.Settle(p, 20000));
    EXPECT_EQ(MessageOf(RejectionOf(p)), "Request timeout");
}

TEST(RequestHandler, ARequestStartedOnAWorkerIsSentAndSettledOnTheMainThread) {
    BackendFixture f;
    f.OpenSession("tok-1");
    f.backend.Answer("/public/x", BackendAnswer::Success());
    f.backend.Answer("/admin/x", BackendAnswer::Success());
    RequestHandler::ResponsePromise user, admin;
    // The thread is joined before any frame runs. That makes both promises readable here without a
    // lock, and it means that the requests were started from the worker while the main thread was
    // not working on them.
    std::thread([&] {
        user = RequestHandler::Post("/public/x", Object(R"({"a":"1"})"));
        admin = RequestHandler::PostAsAdmin("/admin/x");
    }).join();
    // Each handler adds 1 when it runs on the main thread and 0 otherwise, so the expected 2 means
    // both did.
    std::atomic<int> onMain{0};
    auto seen =
        user.Then([&](const std::shared_ptr<APIResponse>&) { onMain += Platform::MainThread::IsMain(); });
    auto seenAdmin =
        admin.Then([&](const std::shared_ptr<APIResponse>&) { onMain += Platform::MainThread::IsMain(); });
    // Waits for the promise returned by Then and not for the request's own, because only the
    // former tells that the handler has finished.
    ASSERT_TRUE(f.Settle(seen));
    ASSERT_TRUE(f.Settle(seenAdmin));
    EXPECT_TRUE(seen.IsResolved()) << MessageOf(RejectionOf(seen));
    EXPECT_EQ(onMain, 2);
    EXPECT_EQ(f.backend.Requests("/public/x").at(0).FieldNames(), (Names{"a", "language", "device"}));
    EXPECT_EQ(f.backend.Requests("/admin/x").at(0).Field("token"), "tok-1");
}

TEST(RequestHandler, EveryStartOnAWorkerIsHandedToTheMainThread) {
    using Pelnor::SDK;
    using Pelnor::Services::DevTools::SymbolsManager;
    BackendFixture f;
    f.backend.Answer("/custom_user_data/get", BackendAnswer::Success());
    RequestHandler::ResponsePromise user, admin;
    Platform::Promise<RequestHandler::Settings> settings;
    // No frame runs between the calls and the join, so whatever has happened by then was done on
    // the worker.
    std::thread([&] {
        user = RequestHandler::Post("/custom_user_data/get");
        admin = RequestHandler::PostAsAdmin("/admin/x");  // no session
        settings = RequestHandler::Init(true);
    }).join();
    // Nothing of the start ran on the worker: no login, no workspace read, no session check.
    EXPECT_EQ(SDK::InitPromise(), nullptr);
    EXPECT_EQ(SymbolsManager::Get().GetDependentSymbol("ENVIRONMENT"), "");
    // The admin call has no session, and on the main thread it would be rejected at once. Still
    // pending here, it shows that even that check was put off.
    EXPECT_TRUE(user.IsPending() && admin.IsPending() && settings.IsPending());

    // Settling runs frames on the main thread, and that is where the three starts take place.
    ASSERT_TRUE(f.Settle(user));
    ASSERT_TRUE(f.Settle(admin));
    ASSERT_TRUE(f.Settle(settings));
    EXPECT_TRUE(user.IsResolved()) << MessageOf(RejectionOf(user));
    EXPECT_EQ(CodeOf(RejectionOf(admin)), ERROR_STATUS::NOT_LOGGED_IN);
    EXPECT_TRUE(settings.IsResolved()) << MessageOf(RejectionOf(settings));
    // The user request set off the SDK login that had not begun while the worker ran.
    EXPECT_NE(SDK::InitPromise(), nullptr);
    EXPECT_EQ(SymbolsManager::Get().GetDependentSymbol("ENVIRONMENT"), "Dorv_PRODUCTION");
}

TEST(RequestHandler, AWorkerPostingWhileFramesRunHasEveryRequestStartAndSettleOnTheMainThread) {
    BackendFixture f;
    f.OpenSession("tok-1");
    f.SelectApplication("o", "a");
    f.backend.Answer("/custom_user_data/send", BackendAnswer::Success());
    f.backend.Answer("/admin/x", BackendAnswer::Success());
    constexpr int Count = 20;
    // Guards `seen`, which the worker appends to while the main thread looks through it.
    std::mutex lock;
    std::vector<Platform::Promise<void>> seen;
    std::atomic<int> offMain{0};
    // Set after the last promise was added. Until then the main thread cannot take the list for
    // complete.
    std::atomic<bool> posted{false};
    // A handler runs on the worker only when the promise was settled before Then was called.
    static thread_local bool registering = false;
    std::thread worker([&] {
        for (int i = 0; i < Count; ++i) {
            JSONObjectPtr params = Object(R"({"n":)" + std::to_string(i) + "}");
            // Odd numbers go out as admin requests and even ones as user requests, so the 20 calls
            // split into 10 of each.
            auto p = i % 2 ? RequestHandler::PostAsAdmin("/admin/x", std::nullopt, params)
                           : RequestHandler::Post("/custom_user_data/send", params);
            params["n"] = JSONNodePtr(-1);  // the request was started with its own copy
            registering = true;
            // A handler called inside Then runs on the thread that registers it, which is correct
            // and must not be counted. `registering` is thread-local and true just during that
            // call, so what remains is a request settled on a wrong thread.
            auto check = p.Then([&](const std::shared_ptr<APIResponse>&) {
                if (!Platform::MainThread::IsMain() && !registering) ++offMain;
            });
            registering = false;
            {
                std::lock_guard l(lock);
                seen.push_back(check);
            }
            // A few in flight at once: the fake backend's capacity is not what is under test.
            if (i >= 3) {
                // Request i waits for request i - 3, so number 3 waits for number 0 and no more
                // than three are open when the next one is made.
                std::unique_lock l(lock);
                Platform::Promise<void> earlier = seen[i - 3];
                // The lock is released before the wait. The main thread takes the same lock
                // between frames, and without frames the awaited request could not settle.
                l.unlock();
                while (earlier.IsPending()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        posted = true;
    });
    const bool settled = RunFramesUntil(f.host, [&] {
        // Tested before the list is looked at: an empty or half-filled list with nothing pending
        // would otherwise end the wait too early.
        if (!posted) return false;
        std::lock_guard l(lock);
        for (const auto& p : seen)
            if (p.IsPending()) return false;
        return true;
    });
    // Has to come before the ASSERT, which returns from the test on failure; destroying a
    // std::thread that was not joined ends the whole program.
    worker.join();
    ASSERT_TRUE(settled);
    for (const auto& p : seen) EXPECT_TRUE(p.IsResolved()) << MessageOf(RejectionOf(p));
    EXPECT_EQ(offMain, 0);
    auto users = f.backend.Requests("/custom_user_data/send");
    auto admins = f.backend.Requests("/admin/x");
    // The total must be exactly 20, so a request that was lost or sent twice shows up here.
    ASSERT_EQ(users.size() + admins.size(), size_t{Count});
    // -1 is what the worker wrote into its object after the call. Finding it in a request would
    // mean that the fields were read only when the main thread got round to sending.
    for (const auto& r : users) EXPECT_NE(r.Field("n"), "-1");
    for (const auto& r : admins) EXPECT_EQ(r.Field("token"), "tok-1");
}

TEST(RequestHandler, TheIdentityAPIIsTheOneOtherOriginTrustedWithTheMembersToken) {
    using Pelnor::Services::Cirrane::Smurf::SmurfSettings;
    BackendFixture f;
    FakeBackend identity;
    f.OpenSession("tok-1");
    identity.Answer("/pelnor/org-admin/smurves/get/all", BackendAnswer::Success());
    // Naming the server in BaseUrl is what makes the difference: the same kind of absolute address
    // without this setting gets the request but no token.
    SmurfSettings::Instance()->BaseUrl = identity.Url();
    auto listed = RequestHandler::PostAsAdmin(identity.Url() + "/pelnor/org-admin/smurves/get/all");
    ASSERT_TRUE(f.Settle(listed));
    // The identity server here is reached over plain http, which is accepted because it runs on
    // this machine.
    EXPECT_TRUE(listed.IsResolved()) << MessageOf(RejectionOf(listed));
    EXPECT_EQ(identity.Requests().at(0).Field("token"), "tok-1");

    // Beyond this machine the token travels only over https.
    for (const std::string base : {"http://identities.invalid", "http://127.0.0.1.invalid"}) {
        LogCapture log;
        // The second address only begins like the loopback address; it is an ordinary host name.
        // It must be refused like the first, so comparing the start of the host would not be
        // enough.
        SmurfSettings::Instance()->BaseUrl = base;
        auto plain = RequestHandler::PostAsAdmin(base + "/pelnor/org-admin/smurves/get/all");
        ASSERT_TRUE(f.Settle(plain));
        // Unlike a foreign server, which gets the request without the token, a configured identity
        // address over plain http fails the call. The exact message also shows that the refusal
        // came before any name lookup, whose error would read differently. The :80 is the default
        // port of http, written out.
        ASSERT_TRUE(plain.IsRejected()) << base;
        EXPECT_EQ(
            MessageOf(RejectionOf(plain)),
            "The member token is not sent to " + base +
                ":80 over plain http: the publisher-identity API address (SmurfSettings.BaseUrl) must be an https address.");
        EXPECT_TRUE(log.Contains("must be an https address", Engine::EngineLogType::Error));
    }
    // A refused address is a matter of configuration and says nothing about the token, so the
    // member stays logged in.
    EXPECT_TRUE(MemberController::IsSessionOpen());
}
