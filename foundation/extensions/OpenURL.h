// Whether another application is installed, and its version, asked of the application's own
// phone plug-in (on a desktop the stand-in answers false and ""). The "url" arguments are package
// names. Any thread.
//
//   if (OpenURL::CanOpenURL("com.example.chat")) ShareThere();
#pragma once
#include <string>

namespace Pelnor::Tools::Extensions {

class OpenURL {
public:
    static constexpr const char* PLUGIN_NAME = "com.pelnor.canopenurl.CanOpenURL";

    static bool CanOpenURL(const std::string& url) { return OpenAndroid(url); }
    // The plug-in's IsPackageInstalled.
    static bool OpenAndroid(const std::string& url);
    // The plug-in's GetPackageVersion.
    static std::string GetApplicationVersion(const std::string& url);
};

}  // namespace Pelnor::Tools::Extensions
