// A test host with a fake backend that the request layer posts to, an English device and a
// fixed device identifier; helpers to select an application, open a member session and wait for
// promises.
#pragma once
#include <memory>
#include <string>

#include "backend/cloud/ApplicationSettings.h"
#include "backend/cloud/MemberController.h"
#include "platform/device/Device.h"
#include "services/localization/LanguageConverter.h"
#include "services/requests/RequestHandler.h"
#include "tests/support/backend/FakeBackend.h"
#include "tests/support/engine/TestHost.h"

struct BackendFixture {
    TestHost host;
    FakeBackend backend;

    BackendFixture() {
        Platform::Device::Identity::SetDeviceUniqueIdentifier("device-1");
        Pelnor::Services::DevTools::Request::RequestHandler::SetServerURLForTests(backend.Url());
        Pelnor::Services::DevTools::Language::LanguageConverter::SetSystemLanguage(
            Pelnor::Services::DevTools::Language::SystemLanguage::English);
    }

    // Stores an application of organization `org` and selects it.
    static void SelectApplication(const std::string& org, const std::string& slug,
                                  const std::string& version = "1.2.3") {
        auto& settings = *Pelnor::Services::Cirrane::ApplicationSettings::Instance();
        settings.Set(slug, R"({"slug":")" + slug + R"(","OrganizationSlug":")" + org +
                               R"(","versionNumber":")" + version + R"("})");
        settings.selectedApplication = slug;
    }

    static void OpenSession(const std::string& token) {
        using Pelnor::Services::Cirrane::MemberController;
        MemberController::Session(MemberController::ENVIRONMENT::PRODUCTION).SetToken(token);
    }

    template <class T>
    bool Settle(const Platform::Promise<T>& promise, int timeoutMs = 10000) {
        return RunFramesUntil(
            host, [&] { return !promise.IsPending(); }, timeoutMs);
    }
};
