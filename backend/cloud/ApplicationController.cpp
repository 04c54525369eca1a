#include "backend/cloud/ApplicationController.h"

#include "backend/cloud/ApplicationSettings.h"
#include "backend/cloud/WorkspaceSettings.h"
#include "engine/core/HostLocal.h"
#include "engine/core/Object.h"
#include "platform/core/Exceptions.h"
#include "services/requests/BackendService.h"
#include "services/requests/RequestHandler.h"

namespace Pelnor::Services::Cirrane {

using namespace Libs::JSON;
using DevTools::Request::APIResponse;
using DevTools::Request::RequestHandler;

namespace {

struct State : Engine::Object {
    std::shared_ptr<Application> application;
};

ApplicationSettings& Settings() {
    return *ApplicationSettings::Instance();
}

}  // namespace

std::shared_ptr<Application> ApplicationController::GetApplication() {
    auto* state = Engine::HostLocal<State>::Find();
    return state ? state->application : nullptr;
}

void ApplicationController::SetApplication(std::shared_ptr<Application> value) {
    Engine::HostLocal<State>::Get().application = std::move(value);
}

void ApplicationController::Init(bool) {
    (void)GetSelectedApplication();
}

std::shared_ptr<Application> ApplicationController::GetSelectedApplication() {
    return Settings().GetSelectedApplication();
}

std::shared_ptr<Application> ApplicationController::GetOne(const std::string& appSlug) {
    return Settings().GetApplication(appSlug, nullptr);
}

std::shared_ptr<Application> ApplicationController::SelectApplication(const std::string& appSlug) {
    std::shared_ptr<Application> app = GetOne(appSlug);
    if (!app) return nullptr;
    SetApplication(app);
    CacheApp(*app, true, true);
    (void)WorkspaceSettings::Get();
    return app;
}

void ApplicationController::CacheApp(const Application& app, bool selected, bool save) {
    CacheApp(app.ToJSON(), selected, save);
}

void ApplicationController::CacheApp(const JSONObjectPtr& app, bool selected, bool save) {
    const std::string slug = app ? JSONNode::ToText(app["slug"]) : std::string();
    if (app) Settings().Set(slug, app->ToString());
    if (save) ApplicationSettings::SaveAssets();
    if (selected) Settings().selectedApplication = slug;
}

Platform::Promise<std::shared_ptr<Application>> ApplicationController::UpdateApplication(
    const JSONObjectPtr& data, const std::shared_ptr<DevTools::Request::FormFile>& file) {
    std::shared_ptr<Application> app = GetSelectedApplication();
    if (!app)
        return Platform::Promise<std::shared_ptr<Application>>::Rejected(
            Platform::InvalidOperationException("No application is selected: there is nothing to update."));
    SetApplication(app);
    app->Init(data);
    CacheApp(*app, false, true);
    JSONObjectPtr parameters = app->ToJSON();
    parameters->Remove(std::string(BackendService::FIELD_IOS_APP_ID));
    return RequestHandler::PostAsAdmin(std::string(BackendService::APPLICATION_UPDATE), std::nullopt,
                                       parameters, true, true, false, file)
        .Then([](const std::shared_ptr<APIResponse>&) { return GetApplication(); });
}

void ApplicationController::DeselectApplication() {
    if (auto* state = Engine::HostLocal<State>::Find()) state->application.reset();
    Settings().selectedApplication.clear();
}

void ApplicationController::RemoveAllApplications() {
    Settings().RemoveAllApplications();
}

}  // namespace Pelnor::Services::Cirrane
