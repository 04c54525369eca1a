// Opens an application's page in the store application. Main thread.
//
//   AppstoreHandler::Instance()->openAppInStore("com.example.game");
#pragma once
#include <string>

#include "foundation/singletons/SceneSingleton.h"

namespace Pelnor::Tools::Extensions {

class AppstoreHandler : public SceneSingleton<AppstoreHandler> {
public:
    // Opens "market://details?id=" + appID; inside the editor it only logs that it cannot.
    void openAppInStore(const std::string& appID);
    // For a store overlay of another platform; logs that it closed.
    void appstoreClosed();
};

}  // namespace Pelnor::Tools::Extensions
