// What the log console and the online logger read from the rest of the SDK and from the device:
// the staff answer, the selected application, the device's names, the addresses they may post to
// and the date texts.
//
//   if (!ConsoleLinks::IsStaff()) return;                 // not staff: nothing shows
//   auto app = ConsoleLinks::SelectedApplication();        // none when no application is selected
//
// Main thread, except the date texts (any thread).
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "backend/cloud/Application.h"

namespace Pelnor::InGame::Editor::ConsoleLinks {

// The internal-user check asked with the empty text.
bool IsStaff();
// The selected application, null when there is none.
std::shared_ptr<Services::Cirrane::Application> SelectedApplication();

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
