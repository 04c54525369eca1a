#include "backend/cloud/SmurfController.h"

#include <optional>

#include "backend/cloud/SmurfSettings.h"
#include "engine/core/HostLocal.h"
#include "engine/core/Object.h"
#include "foundation/logging/KernixLog.h"
#include "platform/core/Exceptions.h"
#include "platform/net/FormEncoding.h"
#include "platform/reflection/Reflect.h"
#include "services/requests/RequestHandler.h"

namespace Pelnor::Services::Cirrane::Smurf {

using namespace Libs::JSON;
using DevTools::Request::RequestHandler;
using UI::ZenthicConsole::KernixLog;
using LogSource = KernixLog::LogSource;
using ::Services::Cirrane::Smurf::Model::GetAllSmurvesData;

namespace {

constexpr const char* NotConfigured =
    "The publisher-identity API address (SmurfSettings.BaseUrl) is not configured: nothing is sent.";

struct State : Engine::Object {
    SmurfController::SmurfListPtr _smurves = std::make_shared<SmurfController::SmurfList>();
    bool _isInitialized = false;
    std::optional<Platform::Promise<void>> _initPromise;
    bool _isInitializing = false;
};

State& Current() {
    return Engine::HostLocal<State>::Get();
}

JSONObjectPtr NewObject() {
    return JSONObjectPtr(std::make_shared<JSONObject>());
}

// The answer's "smurf" member as an identity (an empty one when the member is not an object).
SmurfController::SmurfPtr SmurfOf(const SmurfController::ResponsePtr& answer) {
    JSONObjectPtr data = answer ? answer->Data() : nullptr;
    JSONObjectPtr smurf = data ? data["smurf"].AsObject() : nullptr;
    return std::make_shared<Smurf>(smurf);
}

}  // namespace

std::string SmurfController::BASE_URL() {
    std::string url = SmurfSettings::Instance()->BaseUrl;
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}

bool SmurfController::IsInitialized() {
    auto* state = Engine::HostLocal<State>::Find();
    return state && state->_isInitialized;
}

SmurfController::SmurfListPtr SmurfController::Smurves() {
    return Current()._smurves;
}

Platform::Promise<SmurfController::SmurfListPtr> SmurfController::GetAll(bool force) {
    State& state = Current();
    if (!state._isInitialized && !state._isInitializing)
        return Init().Then([force] { return GetAll(force); });
    if (state._isInitialized && state._smurves && !force)
        return Platform::Promise<SmurfListPtr>::Resolved(state._smurves);
    return Post(BASE_URL() + LIST_ROUTE, nullptr).Then([](const ResponsePtr& answer) {
        GetAllSmurvesData listed(answer->Data());
        auto list = std::make_shared<SmurfList>(std::move(listed.Smurves));
        if (auto* now = Engine::HostLocal<State>::Find()) now->_smurves = list;
        return list;
    });
}

Platform::Promise<SmurfController::SmurfListPtr> SmurfController::Refresh() {
    return GetAll(true);
}

Platform::Promise<void> SmurfController::Init() {
    State& state = Current();
    if (state._isInitialized) return Platform::Promise<void>::Resolved();
    state._isInitializing = true;
    if (state._initPromise) return *state._initPromise;
    Platform::Promise<void> promise;
    state._initPromise = promise;
    GetAll(false)
        .Then([promise](const SmurfListPtr& list) {
            if (auto* now = Engine::HostLocal<State>::Find()) {
                now->_isInitializing = false;
                now->_isInitialized = true;
                now->_smurves = list;
            }
            promise.TryResolve();
        })
        .Catch([promise](const std::exception_ptr& error) {
            // Forgotten, so that the next call lists anew instead of keeping this failure.
            if (auto* now = Engine::HostLocal<State>::Find()) {
                now->_isInitializing = false;
                now->_initPromise.reset();
            }
            promise.TryReject(error);
        });
    return promise;
}

Platform::Promise<SmurfController::SmurfPtr> SmurfController::GetAppSmurf(const std::string& appSlug,
                                                                          PLATFORM platform) {
    JSONObjectPtr parameters = NewObject();
    parameters->Add("platform", JSONNodePtr(ToWireName(platform)));
    parameters->Add("entityId", JSONNodePtr(appSlug));
    return Post(AppAddress(appSlug, GET_ROUTE), parameters).Then(SmurfOf);
}

Platform::Promise<SmurfController::ResponsePtr> SmurfController::Set(const std::string& smurfId,
                                                                     const std::string& appSlug,
                                                                     PLATFORM platform) {
    JSONObjectPtr parameters = NewObject();
    parameters["smurf_id"] = smurfId;
    parameters["platform"] = ToWireName(platform);
    return Post(AppAddress(appSlug, SET_ROUTE), parameters);
}

Platform::Promise<SmurfController::SmurfPtr> SmurfController::Choose(const std::string& appSlug,
                                                                     PLATFORM platform) {
    JSONObjectPtr parameters = NewObject();
    parameters["platform"] = ToWireName(platform);
    return Post(AppAddress(appSlug, CHOOSE_ROUTE), parameters).Then(SmurfOf);
}

Platform::Promise<SmurfController::ResponsePtr> SmurfController::Post(const std::string& address,
                                                                      const JSONObjectPtr& parameters) {
    if (BASE_URL().empty()) {
        KernixLog::LogError(LogSource::Web, NotConfigured);
        return Platform::Promise<ResponsePtr>::Rejected(Platform::InvalidOperationException(NotConfigured));
    }
    return RequestHandler::PostAsAdmin(address, std::nullopt, parameters, true, true, false);
}

std::string SmurfController::AppAddress(const std::string& appSlug, const char* route) {
    return BASE_URL() + "/pelnor." + Platform::FormEncoding::Escape(appSlug) + route;
}

}  // namespace Pelnor::Services::Cirrane::Smurf

REFLECT_TYPE(Pelnor::Services::Cirrane::Smurf::SmurfSettings, "Pelnor.Services.Cirrane.Smurf.SmurfSettings",
             Engine::Asset) {
    field("BaseUrl", &Self::BaseUrl);
}
