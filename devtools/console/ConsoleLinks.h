// What the log console and the online logger read from the rest of the SDK and from the device:
// the staff answer, the selected application, the device's names and the date texts. The staff
// answer and the application are held here until the internal-user check and the application
// controller are reachable from this module; then these two functions forward to them.
//
//   if (!ConsoleLinks::IsStaff()) return;                 // not staff: nothing shows
//   auto app = ConsoleLinks::SelectedApplication();        // none when no application is selected
//
// Main thread, except the date texts (any thread).
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace Pelnor::InGame::Editor::ConsoleLinks {

// The internal-user check asked with the empty text: no unless a test says otherwise.
bool IsStaff();
// Tests: the answer for the current host; none goes back to no.
void SetStaffForTests(std::optional<bool> answer);

struct ApplicationInfo {
    std::string Name;
    std::string Slug;
    std::string VersionNumber;
    int32_t BuildNumber = 0;
};
// The selected application, none when there is none.
std::optional<ApplicationInfo> SelectedApplication();
void SetSelectedApplicationForTests(std::optional<ApplicationInfo> application);

// The device as the platform names it: its model, the name of its type ("Desktop" here), and
// the name the user gave it.
std::string DeviceModel();
std::string DeviceTypeName();
std::string DeviceName();

// `url` without trailing slashes when it may be used: https, or http to this machine while a test
// allows it. None otherwise, with the reason in `why` ("<what> is not set", "<what> must use https").
std::optional<std::string> SecureBaseUrl(const std::string& url, const std::string& what, std::string& why);
// Tests: lets http reach 127.0.0.1 / localhost for the current host.
void AllowLoopbackHttpForTests(bool allow);

// A UTC time in the general date and time form: "MM/dd/yyyy HH:mm:ss".
std::string GeneralDateTime(int64_t utcMs);
// "yyyy_M_d hh:mm:ss tt" (12-hour clock, "AM" or "PM"), for file names.
std::string FileNameDateTime(int64_t utcMs);
// ISO 8601 with seven fraction digits: "2024-01-31T09:05:07.1230000Z".
std::string IsoDateTime(int64_t utcMs);

}  // namespace Pelnor::InGame::Editor::ConsoleLinks
