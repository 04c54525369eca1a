#include "backend/cloud/SDK.h"

#include <utility>

#include "backend/cloud/ApplicationController.h"
#include "engine/core/HostLocal.h"
#include "engine/core/Object.h"
#include "foundation/logging/KernixLog.h"
#include "platform/core/Exceptions.h"
#include "services/http/WebRequest.h"
#include "services/requests/RequestHandler.h"
#include "services/requests/RequestsPool.h"

namespace Pelnor {

using namespace Libs::JSON;
using Services::Cirrane::ApplicationController;
using Services::DevTools::Request::LoginResponse;
using Services::DevTools::Request::RequestHandler;
using Services::DevTools::Request::RequestsPool;
using Services::UI::ZenthicConsole::KernixLog;
using LoginPtr = std::shared_ptr<LoginResponse>;

namespace {

struct State : Engine::Object {
    std::shared_ptr<SDK::LoginPromise> initPromise;
    bool hasFailed = false;
};

void LogError(std::exception_ptr error) {
    try {
        std::rethrow_exception(std::move(error));
    } catch (const std::exception& e) {
        KernixLog::LogError(e);
    } catch (...) {
        KernixLog::LogError("unknown error");
    }
}

}  // namespace

std::shared_ptr<SDK::LoginPromise> SDK::InitPromise() {
    auto* state = Engine::HostLocal<State>::Find();
    return state ? state->initPromise : nullptr;
}

bool SDK::HasFailed() {
    auto* state = Engine::HostLocal<State>::Find();
    return state && state->hasFailed;
}

SDK::LoginPromise SDK::Init(bool autoCreateAccount, bool isAdmin, bool isSDKInit) {
    if (isSDKInit) return LoginPromise::Resolved(LoginResponse::ValidResponse());
    State& state = Engine::HostLocal<State>::Get();
    if (state.initPromise && !state.hasFailed) {
        if (!autoCreateAccount) return LoginPromise::Resolved(LoginResponse::ValidResponse());
        return *state.initPromise;
    }
    state.hasFailed = false;

    // The promise is handed out before its chain runs, so a call made while the pool is being
    // replayed finds it (and does not start a second login).
    LoginPromise login;
    state.initPromise = std::make_shared<LoginPromise>(login);
    LoginPromise chain;
    try {
        ApplicationController::Init(isAdmin);
        chain = LoginPromise::Resolved(LoginResponse::ValidResponse());  // no login steps
    } catch (...) {
        chain = LoginPromise::Rejected(std::current_exception());
    }
    if (autoCreateAccount) {
        chain = chain.Then([](const LoginPtr&) {
            return RequestsPool::Shared()
                .Flush(true)
                .Catch([](const std::exception_ptr& error) {
                    KernixLog::Log("Failed to flush the requests queue");
                    KernixLog::Log(Platform::MessageOf(error));
                    return false;
                })
                .Then([](bool) { return LoginResponse::ValidResponse(); });
        });
    }
    chain.Then([login](const LoginPtr& answer) { login.TryResolve(answer); })
        .Catch([login](const std::exception_ptr& error) {
            KernixLog::Log(Platform::MessageOf(error));
            if (auto* s = Engine::HostLocal<State>::Find()) s->hasFailed = true;
            login.TryReject(error);
        });
    return login;
}

Platform::Promise<bool> SDK::InitServices() {
    auto failed = std::make_shared<bool>(false);
    return Init(true, false, false)
        .Catch([failed](std::exception_ptr error) {
            *failed = true;
            KernixLog::Log("Failed to init the SDK with account creation");
            LogError(std::move(error));
            return LoginResponse::InvalidResponse();
        })
        .Then([failed](const LoginPtr&) {
            return Init(false, false, false).Catch([failed](std::exception_ptr error) {
                *failed = true;
                KernixLog::Log("Failed to init the SDK without account creation");
                LogError(std::move(error));
                return LoginResponse::InvalidResponse();
            });
        })
        .Then([failed](const LoginPtr&) {
            (void)ApplicationController::GetSelectedApplication();
            return !*failed;
        });
}

Platform::Promise<JSONNodePtr> SDK::Ping() {
    std::string url;
    try {
        url = RequestHandler::GetServerURL(RequestHandler::ENVIRONMENT::PRODUCTION);
    } catch (...) {
        return Platform::Promise<JSONNodePtr>::Rejected(std::current_exception());
    }
    return Services::DevTools::Request::WebRequest::PostRequest(
        url, JSONObjectPtr(std::make_shared<JSONObject>()), 5000, nullptr);
}

}  // namespace Pelnor
