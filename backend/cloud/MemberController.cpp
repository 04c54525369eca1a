#include "backend/cloud/MemberController.h"

#include "backend/cloud/ApplicationController.h"
#include "backend/cloud/ApplicationSettings.h"
#include "engine/core/HostLocal.h"
#include "engine/core/Object.h"
#include "services/requests/BackendService.h"
#include "services/requests/DataLoader.h"
#include "services/requests/RequestHandler.h"

namespace Pelnor::Services::Cirrane {

using namespace Libs::JSON;
using DevTools::Request::APIResponse;
using DevTools::Request::RequestHandler;
using ResponsePtr = std::shared_ptr<APIResponse>;

namespace {

struct State : Engine::Object {
    MemberController::Sessions sessions;
    State() {
        using E = MemberController::ENVIRONMENT;
        sessions[E::PRODUCTION] = std::make_shared<MemberSession>(E::PRODUCTION);
        sessions[E::LOCAL] = std::make_shared<MemberSession>(E::LOCAL);
    }
};

}  // namespace

MemberController::Sessions& MemberController::SESSIONS() {
    return Engine::HostLocal<State>::Get().sessions;
}

MemberSession& MemberController::Session(ENVIRONMENT environment) {
    auto& sessions = SESSIONS();
    auto& session = sessions[environment];
    if (!session) session = std::make_shared<MemberSession>(environment);
    return *session;
}

bool MemberController::IsSessionOpen(std::optional<ENVIRONMENT> environment) {
    return Session(environment.value_or(ENVIRONMENT::PRODUCTION)).IsOpen();
}

void MemberController::LogOut() {
    Session(ENVIRONMENT::PRODUCTION).SetToken(std::nullopt);
}

Platform::Promise<ResponsePtr> MemberController::Login(const std::string& mail, const std::string& password) {
    if (IsSessionOpen()) {
        // Callers read the answer's data: it holds the session that is already open.
        auto answer = APIResponse::SuccessResponse();
        answer->SetData(Session(ENVIRONMENT::PRODUCTION).ToJSON());
        return Platform::Promise<ResponsePtr>::Resolved(answer);
    }
    JSONObjectPtr parameters(std::make_shared<JSONObject>());
    if (!mail.empty()) parameters->Add(std::string(BackendService::FIELD_MAIL), JSONNodePtr(mail));
    if (!password.empty())
        parameters->Add(std::string(BackendService::FIELD_PASSWORD), JSONNodePtr(password));
    return RequestHandler::Post(std::string(BackendService::LOGIN), parameters, true)
        .Then([](const ResponsePtr& answer) {
            Session(WorkspaceSettings::GetEnvironment()).Open(answer->Data());
            return answer;
        });
}

Platform::Promise<std::shared_ptr<MemberProfile>> MemberController::GetProfile() {
    JSONObjectPtr parameters(std::make_shared<JSONObject>());
    parameters->Add(std::string(BackendService::FIELD_WITH_ORGANIZATIONS), JSONNodePtr("true"));
    parameters->Add(std::string(BackendService::FIELD_WITH_APPLICATIONS), JSONNodePtr("true"));
    // No cache key: nothing is stored, so every call asks the backend.
    DevTools::DataLoaderArgs args;
    args.dataKey = std::string(BackendService::DATA_PROFILE);
    args.parameters = parameters;
    args.useOrgSlug = false;
    args.useAppSlug = false;
    args.adminUse = true;
    return DevTools::DataLoader::GetOne<MemberProfile>(std::string(BackendService::MEMBER_GET), args);
}

Platform::Promise<std::shared_ptr<MemberProfile>> MemberController::GetProfileAndAddInCache() {
    return GetProfile().Then([](const std::shared_ptr<MemberProfile>& profile) {
        if (!profile) return profile;
        for (const auto& organization : profile->Organizations)
            for (const auto& app : organization->Applications)
                if (app && !app->isArchived) ApplicationController::CacheApp(*app, false, false);
        ApplicationSettings::SaveAssets();
        return profile;
    });
}

}  // namespace Pelnor::Services::Cirrane
