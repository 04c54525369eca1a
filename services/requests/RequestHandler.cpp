/*
 * Carries a backend request from a route and parameters to a settled promise. Post and PostAsAdmin
 * copy the parameters, let Init wait for the login and gather the settings, and give Send a
 * prepare step that fills in the copy and returns the address. Send posts that same copy, and
 * Settle turns the answer into a resolved envelope or a rejection. The login, session and
 * application come from RequestLinks, read on the main thread; the entry points that start
 * requests move themselves there. Fields are added only after the login, so they reflect the state
 * at sending time, not at the call.
 */
#include "services/requests/RequestHandler.h"

#include <algorithm>
#include <charconv>

#include "engine/core/HostLocal.h"
#include "engine/core/Object.h"
#include "foundation/dispatch/MainThreadExecutor.h"
#include "foundation/logging/KernixLog.h"
#include "platform/core/Exceptions.h"
#include "platform/core/MainThread.h"
#include "services/cache/DataCache.h"
#include "services/http/WebRequest.h"
#include "services/localization/LanguageConverter.h"
#include "services/requests/BackendService.h"
#include "services/requests/RequestLinks.h"

namespace Pelnor::Services::DevTools::Request {

using namespace Libs::JSON;
using UI::ZenthicConsole::KernixLog;
using LogSource = KernixLog::LogSource;
namespace Backend = Cirrane::BackendService;

namespace {

// The test address, kept per host; while serverUrl is absent, GetServerURL asks RequestLinks.
struct State : Engine::Object {
    std::optional<std::string> serverUrl;
};

bool Contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

bool IsAbsolute(const std::string& route) {
    return route.rfind("http://", 0) == 0 || route.rfind("https://", 0) == 0;
}

// "scheme://host:port" in lower case with the scheme's port filled in, for telling whether two
// addresses reach the same server.
std::string Origin(const std::string& url) {
    // Text without "://" has no origin and gives "". Otherwise scheme "HTTPS" with authority
    // "user@Host" ends as "https", "://" and "host:443", so an address with its default port
    // spelled out equals one without it.
    const size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos) return {};
    std::string scheme = url.substr(0, schemeEnd);
    const size_t hostStart = schemeEnd + 3;
    // The authority ends at the first '/', '?' or '#'. When none follows, the count is huge and
    // substr stops at the end of the text.
    std::string authority = url.substr(hostStart, url.find_first_of("/?#", hostStart) - hostStart);
    // User information before the last '@' does not say which server is reached, so it must not
    // take part in the comparison.
    if (const size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    auto lower = [](std::string s) {
        std::transform(s.begin(), s.end(), s.begin(),
                       [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
        return s;
    };
    scheme = lower(scheme);
    authority = lower(authority);
    // An IPv6 host has colons of its own: in "[::1]" the last colon stands before the ']', so it
    // is no port and ":80" or ":443" is still appended. In "[::1]:8080" the colon follows the
    // bracket and the port is kept.
    const size_t bracket = authority.rfind(']');
    const size_t colon = authority.rfind(':');
    if (colon == std::string::npos || (bracket != std::string::npos && colon < bracket))
        authority += scheme == "https" ? ":443" : ":80";
    return scheme + "://" + authority;
}

// The publisher-identity API's origin, or none while its address is not set.
std::string IdentityOrigin() {
    const std::string base = RequestLinks::Current().IdentityBaseUrl();
    return base.empty() ? std::string() : Origin(base);
}

// An https origin, or one on this machine (where plain http never leaves it).
bool IsSecureOrLoopback(const std::string& origin) {
    if (origin.rfind("https://", 0) == 0) return true;
    // Expects the result of a successful Origin call: both the "://" and the port's colon must be
    // there, since the host is cut out between them.
    const size_t hostStart = origin.find("://") + 3;
    std::string host = origin.substr(hostStart, origin.rfind(':') - hostStart);
    if (host == "localhost" || host == "[::1]") return true;
    const bool dottedNumbers = !host.empty() && host.find_first_not_of("0123456789.") == std::string::npos;
    return dottedNumbers && host.rfind("127.", 0) == 0;
}

// An absent key gives nullopt rather than "", which lets AddParameters leave out the version when
// no application is selected.
std::optional<std::string> Setting(const RequestHandler::Settings& settings, const char* key) {
    std::string value;
    if (settings.TryGetValue(key, value)) return value;
    return std::nullopt;
}

int32_t Timeout(const RequestHandler::Settings& settings) {
    const std::string text = Setting(settings, "RequestTimeout").value_or("5000");
    int32_t value = 5000;
    // The whole text must be a number that fits. "8000" gives 8000; "80s" parses as 80 but stops
    // before the end, so it falls back to 5000, as do empty and out-of-range texts.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : 5000;
}

// Unlike CopyOrNull, this gives an empty object for null parameters, because the request fields
// are written into the result.
JSONObjectPtr CopyOrNew(const JSONObjectPtr& parameters) {
    if (JSONNode::IsNullLike(parameters.get())) return JSONObjectPtr(std::make_shared<JSONObject>());
    return CopyObject(parameters);
}

void Set(const JSONObjectPtr& o, std::string_view key, const JSONNodePtr& value) {
    o[key] = value;
}

// Sends the form and settles `promise` from the answer; any failure on the way rejects it.
void Send(
    const Platform::Promise<RequestHandler::Settings>& settings,
    const RequestHandler::ResponsePromise& promise,
    const std::function<std::string(const RequestHandler::Settings&, bool& logOutOnWrongToken)>& prepare,
    const JSONObjectPtr& parameters, const std::shared_ptr<FormFile>& file,
    const std::function<void(const std::string&, const JSONNodePtr&, bool)>& settle) {
    // Both values are found in the first step and needed in the second, so the two callbacks share
    // them through pointers. logOut starts true, and prepare may clear it.
    auto url = std::make_shared<std::string>();
    auto logOut = std::make_shared<bool>(true);
    settings
        .Then([=](const RequestHandler::Settings& map) {
            *url = prepare(map, *logOut);
            // prepare must run before this call: it writes into the object that `parameters` also
            // points to, and that is how the added fields reach the form. If it throws, nothing is
            // posted.
            return WebRequest::PostRequest(*url, parameters, Timeout(map), file);
        })
        .Then([=](const JSONNodePtr& answer) { settle(*url, answer, *logOut); })
        .Catch([promise](const std::exception_ptr& error) { promise.TryReject(error); });
}

// The session, the settings and the host's state are main-thread data: a request started on
// another thread starts at the main thread's next frame, and its promise follows the one made there.
template <class T, class Start>
Platform::Promise<T> OnMainThread(Start start) {
    // The caller gets this promise at once, while `started` exists only when the frame runs. Both
    // outcomes of `started` must be passed on, or the caller would wait forever.
    Platform::Promise<T> promise;
    Tools::Runtime::MainThreadExecutor::ExecuteInFrame([promise, start]() mutable {
        Platform::Promise<T> started;
        try {
            // start can throw before it has a promise to return; the catch turns that into a
            // rejection, since the original caller is no longer on the stack.
            started = start();
        } catch (...) {
            promise.TryReject(std::current_exception());
            return;
        }
        started.Then([promise](const T& value) { promise.TryResolve(value); })
            .Catch([promise](std::exception_ptr error) { promise.TryReject(error); });
    });
    return promise;
}

// The caller's parameters as they are now, for a start that runs later.
JSONObjectPtr CopyOrNull(const JSONObjectPtr& parameters) {
    // Taken on the calling thread, so the caller may change its object before the main thread's
    // frame. Null stays null here, and CopyOrNew replaces it later.
    return JSONNode::IsNullLike(parameters.get()) ? nullptr : CopyObject(parameters);
}

}  // namespace

void RequestHandler::SetServerURLForTests(std::optional<std::string> url) {
    Engine::HostLocal<State>::Get().serverUrl = std::move(url);
}

std::string RequestHandler::GetServerURL(Environment environment) {
    // A test address wins for every environment, though a serverUrl given to Init goes before it.
    if (auto* state = Engine::HostLocal<State>::Find(); state && state->serverUrl) return *state->serverUrl;
    return RequestLinks::Current().ServerUrl(environment);
}

Platform::Promise<RequestHandler::Settings> RequestHandler::Init(bool autoCreateAccount,
                                                                 const std::optional<std::string>& serverUrl,
                                                                 bool isAdmin, bool useOrgSlug,
                                                                 bool useAppSlug, Environment environment) {
    // Off the main thread, the same call is repeated there with its arguments captured by value;
    // on that second pass this test is false and the work starts.
    if (!Platform::MainThread::IsMain())
        return OnMainThread<Settings>(
            [=] { return Init(autoCreateAccount, serverUrl, isAdmin, useOrgSlug, useAppSlug, environment); });
    auto login = RequestLinks::Current().Login(autoCreateAccount, isAdmin);
    // The settings are read inside the continuation, so the address and the selected application
    // are those in force once the login is done.
    return login.Then([=](const std::shared_ptr<LoginResponse>&) {
        Settings settings;
        RequestLinks& links = RequestLinks::Current();
        settings["ProdServerURL"] = serverUrl ? *serverUrl : GetServerURL(environment);
        settings["RequestTimeout"] = std::to_string(links.RequestTimeout());
        // Without an application no slug keys are written, and GetURL falls back to the default
        // slug part. With useOrgSlug alone, only "OrgSlug" is written, so the slug part is the
        // organisation's.
        std::optional<RequestLinks::Application> app =
            useAppSlug || useOrgSlug ? links.SelectedApplication() : std::nullopt;
        if (app) {
            if (useAppSlug) {
                settings["AppSlug"] = app->Slug;
                settings["VersionNumber"] = app->VersionNumber;
            }
            settings["OrgSlug"] = app->OrgSlug;
        }
        return settings;
    });
}

std::string RequestHandler::GetURL(const std::string& route, const std::string& prodServerURL,
                                   const std::optional<std::string>& orgSlug,
                                   const std::optional<std::string>& appSlug) {
    // The server and both slugs are ignored for an absolute route, which is why PostAsAdmin has to
    // compare origins before it lets a token go out.
    if (IsAbsolute(route)) return route;
    const bool org = orgSlug && !orgSlug->empty();
    const bool app = appSlug && !appSlug->empty();
    // An empty slug counts as absent. With org "o", app "a" and route "/get" the path is
    // "/o.a/get"; with the org alone it is "/o/get". No slash is added before the route, so it has
    // to bring its own.
    std::string slugPart = org && app ? *orgSlug + "." + *appSlug
                           : org      ? *orgSlug
                           : app      ? *appSlug
                                      : std::string(Backend::DEFAULT_SLUG_PART);
    return prodServerURL + "/" + slugPart + route;
}

// Writes into the object it is given and returns that same object; a caller's value under one of
// these keys is replaced. Post therefore passes its own copy.
JSONObjectPtr RequestHandler::AddParameters(const JSONObjectPtr& parameters,
                                            const std::optional<std::string>& versionNumber) {
    if (versionNumber) Set(parameters, Backend::FIELD_APP_VERSION, JSONNodePtr(*versionNumber));
    Set(parameters, Backend::FIELD_LANGUAGE,
        JSONNodePtr(Language::LanguageConverter::GetFromDictionnary(false)));
    Set(parameters, Backend::FIELD_DEVICE, JSONNodePtr(std::string(Backend::DEVICE_USER)));
    return parameters;
}

JSONObjectPtr RequestHandler::AddAdminParameters(const JSONObjectPtr& parameters, Environment environment) {
    const auto session = RequestLinks::Current().MemberSession(environment.value_or(ENVIRONMENT::PRODUCTION));
    Set(parameters, Backend::FIELD_DEVICE, JSONNodePtr(std::string(Backend::DEVICE_ADMIN)));
    Set(parameters, Backend::FIELD_DEVICE_ID, JSONNodePtr(session.DeviceId));
    // A closed session adds no token but does not remove one the caller supplied; PostAsAdmin's
    // later check on the token field covers both cases.
    if (session.Token) Set(parameters, Backend::FIELD_TOKEN, JSONNodePtr(*session.Token));
    return parameters;
}

RequestHandler::ResponsePromise RequestHandler::Post(const std::string& route,
                                                     const JSONObjectPtr& parameters, bool needSDKInitialized,
                                                     const std::shared_ptr<FormFile>& file) {
    if (!Platform::MainThread::IsMain())
        return OnMainThread<std::shared_ptr<APIResponse>>(
            [route, copy = CopyOrNull(parameters), needSDKInitialized, file] {
                return Post(route, copy, needSDKInitialized, file);
            });
    ResponsePromise promise;
    JSONObjectPtr fields = CopyOrNew(parameters);
    // Both "public" here and "signed" below are looked for anywhere in the route, not only as
    // whole path segments.
    const bool createAccount = needSDKInitialized && !Contains(route, "public");
    auto prepare = [route, fields](const Settings& map, bool&) {
        // The timestamp is taken in prepare, after the login wait, so time spent waiting does not
        // age it.
        if (Contains(route, "signed"))
            Set(fields, Backend::FIELD_TIMESTAMP, JSONNodePtr(Cache::DataCache::GetTimeStamp()));
        AddParameters(fields, Setting(map, "VersionNumber"));
        return GetURL(route, Setting(map, "ProdServerURL").value_or(""), Setting(map, "OrgSlug"),
                      Setting(map, "AppSlug"));
    };
    Send(Init(createAccount, std::nullopt, false, true, true, std::nullopt), promise, prepare, fields, file,
         [promise](const std::string& url, const JSONNodePtr& answer, bool) {
             // The false keeps a wrong-token answer to a user's request from closing the member's
             // session.
             Settle(url, answer, promise, false);
         });
    return promise;
}

RequestHandler::ResponsePromise RequestHandler::PostAsAdmin(const std::string& route,
                                                            const std::optional<std::string>& serverUrl,
                                                            const JSONObjectPtr& parameters, bool useOrgSlug,
                                                            bool useAppSlug, bool noCredentials,
                                                            const std::shared_ptr<FormFile>& file,
                                                            Environment environment) {
    if (!Platform::MainThread::IsMain())
        return OnMainThread<std::shared_ptr<APIResponse>>([route, serverUrl, copy = CopyOrNull(parameters),
                                                           useOrgSlug, useAppSlug, noCredentials, file,
                                                           environment] {
            return PostAsAdmin(route, serverUrl, copy, useOrgSlug, useAppSlug, noCredentials, file,
                               environment);
        });
    // Checked before the login starts, so a closed session fails without any wait. noCredentials
    // skips the check and lets a request go out with no session open.
    if (!noCredentials && !RequestLinks::Current().IsSessionOpen(environment)) {
        RequestLinks::Current().LogOut();
        KernixLog::Log(LogSource::Web, "You are not logged in.");
        return ResponsePromise::Rejected(PelnorError(ERROR_STATUS::NOT_LOGGED_IN, "You are not logged in."));
    }
    ResponsePromise promise;
    JSONObjectPtr fields = CopyOrNew(parameters);
    auto prepare = [route, fields, environment](const Settings& map, bool& logOutOnWrongToken) {
        const std::string server = Setting(map, "ProdServerURL").value_or("");
        std::string url = GetURL(route, server, Setting(map, "OrgSlug"), Setting(map, "AppSlug"));
        AddAdminParameters(fields, environment);
        // A member's token is for the backend and the publisher-identity API alone: an absolute
        // route to another server gets the request without it, and that server's wrong-token
        // answer says nothing of the session.
        const std::string origin = Origin(url);
        // Only absolute routes can leave the server, since relative ones are built from it. The
        // test must follow AddAdminParameters, which may have just added the token. An absolute
        // route has a non-empty origin, so an unset identity address, which gives "", never
        // matches below.
        if (IsAbsolute(route) && origin != Origin(server) && fields->Has(Backend::FIELD_TOKEN)) {
            if (origin == IdentityOrigin()) {
                if (!IsSecureOrLoopback(origin)) {
                    const std::string refused =
                        "The member token is not sent to " + origin +
                        " over plain http: the publisher-identity API address (SmurfSettings.BaseUrl) must be an https address.";
                    KernixLog::LogError(LogSource::Web, refused);
                    // Thrown from prepare, so Send has not posted yet and its Catch rejects the
                    // caller's promise with this error.
                    throw Platform::InvalidOperationException(refused);
                }
            } else {
                // Removing the token and clearing the flag belong together: with the flag left
                // true, a 601 from the other server would log the member out over a token it was
                // never sent.
                fields->Remove(Backend::FIELD_TOKEN);
                logOutOnWrongToken = false;
                KernixLog::LogWarning(LogSource::Web, "The member token is not sent to " + origin +
                                                          ": it goes only to the backend's address.");
            }
        }
        return url;
    };
    Send(Init(false, serverUrl, true, useOrgSlug, useAppSlug, environment), promise, prepare, fields, file,
         [promise](const std::string& url, const JSONNodePtr& answer, bool logOut) {
             Settle(url, answer, promise, logOut);
         });
    return promise;
}

void RequestHandler::ResolvePromise(const std::string& url, const JSONNodePtr& obj,
                                    const ResponsePromise& promise, bool isAdmin) {
    Settle(url, obj, promise, isAdmin);
}

// Settles the promise on each path: an unusable answer, a success, a failure without errors, or
// the first error. Code 601 with logOutOnWrongToken true also logs out; with false it only
// rejects.
void RequestHandler::Settle(const std::string& url, const JSONNodePtr& obj, const ResponsePromise& promise,
                            bool logOutOnWrongToken) {
    // The null test must come first because the others dereference obj.
    if (JSONNode::IsNullLike(obj.get()) || !obj->IsObject() || obj->IsArray()) {
        promise.TryReject(std::make_exception_ptr(
            Platform::Exception("The backend's answer from " + url + " is not a JSON object.")));
        return;
    }
    auto response = std::make_shared<APIResponse>(obj.AsObject());
    if (response->IsSuccess()) {
        promise.TryResolve(response);
        return;
    }
    // front() on an empty list is undefined, so this case has to leave before the first error is
    // read.
    if (response->Errors().empty()) {
        promise.TryReject(std::make_exception_ptr(
            Platform::Exception("The backend answered " + url + " with a failure that names no error.")));
        return;
    }
    const PelnorError& error = response->Errors().front();
    // Logging out before rejecting means that a rejection handler finds LogOut already called.
    // `error` refers into `response`, which the local pointer keeps alive until the copy is made
    // below.
    if (logOutOnWrongToken && error.Code() == ERROR_STATUS::WRONG_TOKEN) RequestLinks::Current().LogOut();
    promise.TryReject(std::make_exception_ptr(error));
}

}  // namespace Pelnor::Services::DevTools::Request
