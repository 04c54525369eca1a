// The phone, as the system needs it: vibrator, clipboard, runtime permissions, device and
// advertising identifiers, deep links, opening a URL in the browser, and the installed-application
// plug-in. On a desktop these behave as a desktop does (no vibrator motor: vibrations are logged;
// no other apps: CanOpenURL answers false) and every call is recorded so tests can check it.
// Safe from any thread.
//
//   Platform::Device::Vibrator::Vibrate(40);
//   Platform::Device::DeepLinks::Activated() += ...;   // links delivered while running
//   auto calls = Platform::Device::Record::Take();     // tests: what was asked of the phone
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Delegate.h"

namespace Platform::Device {

// Where the desktop behaviour writes its lines ("vibrate 40 ms"); the engine points it at its log.
void SetLogSink(std::function<void(const std::string&)> sink);

// Every request made of the phone, in order, as text: "Vibrate 40", "OpenURL https://...".
namespace Record {
std::vector<std::string> Take();
void Clear();
}  // namespace Record

namespace Vibrator {
bool HasVibrator();
bool HasAmplitudeControl();
void Vibrate(int64_t milliseconds, int32_t amplitude = -1);
// A pattern of off/on durations in ms; repeat is the index to loop from, -1 for none.
void Vibrate(const std::vector<int64_t>& pattern, const std::vector<int32_t>& amplitudes, int32_t repeat);
void Cancel();
}  // namespace Vibrator

namespace Clipboard {
std::string GetText();
void SetText(const std::string& text);
// The desktop window connects the system clipboard here.
void SetBackend(std::function<std::string()> get, std::function<void(const std::string&)> set);
}  // namespace Clipboard

namespace Permissions {
bool HasUserAuthorizedPermission(const std::string& permission);
// Asks; the answer arrives through `done` (granted on a desktop unless a test said otherwise).
void RequestUserPermission(const std::string& permission, const std::function<void(bool granted)>& done);
void SetAnswer(const std::string& permission, bool granted);  // tests
}  // namespace Permissions

namespace Identity {
// A stable identifier for this installation (kept in a file under the data folder).
std::string DeviceUniqueIdentifier();
void SetDeviceUniqueIdentifier(std::string id);  // tests
// The advertising identifier request: answers (id, tracking enabled, error text). A desktop has
// none: an empty id, tracking off, and "not supported".
using AdvertisingCallback =
    std::function<void(const std::string& id, bool trackingEnabled, const std::string& error)>;
// False when the platform refuses the request (then no answer comes).
bool RequestAdvertisingIdentifierAsync(AdvertisingCallback callback);
void SetAdvertisingAnswer(std::string id, bool trackingEnabled, std::string error);  // tests
// Tests: the request is taken but not answered, as a phone whose service stays silent.
void SetAdvertisingSilent(bool silent);
// Tests: the requests taken while silent get the set answer now, on the calling thread.
void AnswerHeldAdvertisingRequests();
}  // namespace Identity

// How the application was installed. A desktop build comes from no store or distribution
// channel: Unknown.
namespace Install {
enum class Mode : int32_t {
    Unknown = 0,
    Store = 1,
    DeveloperBuild = 2,
    Adhoc = 3,
    Enterprise = 4,
    Editor = 5
};
Mode GetMode();
void SetMode(Mode mode);  // tests
}  // namespace Install

namespace DeepLinks {
// The address the application was launched with ("" when none).
std::string LaunchUrl();
void SetLaunchUrl(std::string url);
// Raised for every link received while running.
Platform::Event<std::string>& Activated();
void Deliver(const std::string& url);
}  // namespace DeepLinks

namespace Browser {
void OpenURL(const std::string& url);
}

// The application's own plug-in class "com.pelnor.canopenurl.CanOpenURL".
namespace InstalledApps {
bool CanOpenURL(const std::string& url);
void SetCanOpen(const std::string& urlPrefix, bool canOpen);  // tests
// The version name of an installed package; "" when it is not installed (always on a desktop).
std::string GetPackageVersion(const std::string& packageName);
void SetPackageVersion(const std::string& packageName, const std::string& version);  // tests
void Reset();
}  // namespace InstalledApps

// Drops test answers and records (between tests).
void ResetForTests();

}  // namespace Platform::Device
