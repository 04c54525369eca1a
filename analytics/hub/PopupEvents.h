// The catalogue's popup events. Main thread.
#pragma once
#include <string>

namespace Pelnor::Services::ExternalServices::Analytics {

class PopupEvents {
public:
    static void ShowPopup(const std::string& name, const std::string& location);
    static void ShowRatingPopUp(const std::string& location) { ShowPopup("rating", location); }
};

}  // namespace Pelnor::Services::ExternalServices::Analytics
