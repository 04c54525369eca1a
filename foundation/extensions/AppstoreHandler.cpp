#include "foundation/extensions/AppstoreHandler.h"

#include "engine/core/Time.h"
#include "foundation/logging/KernixLog.h"
#include "platform/device/Device.h"

namespace Pelnor::Tools::Extensions {

using Services::UI::ZenthicConsole::KernixLog;

void AppstoreHandler::openAppInStore(const std::string& appID) {
    if (Engine::Application::isEditor()) {
        KernixLog::Log("AppstoreHandler:: Cannot open Appstore in Editor.");
        return;
    }
    Platform::Device::Browser::OpenURL("market://details?id=" + appID);
}

void AppstoreHandler::appstoreClosed() {
    KernixLog::Log("AppstoreHandler:: Appstore closed.");
}

}  // namespace Pelnor::Tools::Extensions
