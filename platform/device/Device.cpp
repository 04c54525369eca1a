/*
 * Simulates the phone services on a desktop with process-wide state that one mutex guards.
 * Requests append a line to the record, and several also write to the log sink, or to stderr when
 * none is set. Answers come from values the setters have stored, or from defaults. The sink and
 * the permission and advertising callbacks are called after the mutex is released, whereas the
 * clipboard backend runs while it is held.
 */
#include "platform/device/Device.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <utility>
#include <vector>

namespace Platform::Device {

namespace {
// Recursive because the clipboard backend runs under it and may call back into these functions on
// the same thread.
std::recursive_mutex lock;
std::function<void(const std::string&)> sink;
std::vector<std::string> record;

// Records `recorded` for tests and writes `logged` to the log sink.
void Note(const std::string& recorded, const std::string& logged) {
    // The sink is copied under the lock and called outside it, so a slow sink does not block other
    // threads. It may therefore be called from several threads at once, and a call can still reach
    // a sink that was just replaced.
    std::function<void(const std::string&)> out;
    {
        std::lock_guard l(lock);
        record.push_back(recorded);
        out = sink;
    }
    if (out)
        out(logged);
    else
        std::fprintf(stderr, "%s\n", logged.c_str());
}
void Note(const std::string& line) {
    Note(line, line);
}

std::string Join(const std::vector<int64_t>& v) {
    std::string s;
    for (size_t i = 0; i < v.size(); ++i) s += (i ? "," : "") + std::to_string(v[i]);
    return s;
}

std::function<std::string()> clipGet;
std::function<void(const std::string&)> clipSet;
std::string clipText;
std::map<std::string, bool> permissionAnswers;
std::string deviceId;
// The defaults are the desktop answer: no id, tracking off and an error text. ResetForTests
// returns to them.
struct AdAnswer {
    std::string id;
    bool tracking = false;
    std::string error = "not supported";
} adAnswer;
bool adSilent = false;
std::vector<Identity::AdvertisingCallback> adHeld;  // requests taken while silent
Install::Mode installMode = Install::Mode::Unknown;
std::string launchUrl;
std::map<std::string, bool> canOpen;
std::map<std::string, std::string> packageVersions;  // package name -> version name

// An empty variable counts as unset. With neither one available the current directory is used.
std::string DataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/duel";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/duel";
    return ".";
}
}  // namespace

void SetLogSink(std::function<void(const std::string&)> s) {
    std::lock_guard l(lock);
    sink = std::move(s);
}

namespace Record {
std::vector<std::string> Take() {
    std::lock_guard l(lock);
    // Hands over the lines and leaves the record empty in one step, so no line is lost or returned
    // twice.
    return std::exchange(record, {});
}
void Clear() {
    std::lock_guard l(lock);
    record.clear();
}
}  // namespace Record

namespace Vibrator {
bool HasVibrator() {
    return true;
}  // the desktop stands in for one, so haptics stay observable
bool HasAmplitudeControl() {
    return true;
}
void Vibrate(int64_t ms, int32_t amplitude) {
    // A negative amplitude means none was given and is left out: 40 alone records "Vibrate 40",
    // while 40 with 128 records "Vibrate 40 amplitude 128".
    Note("Vibrate " + std::to_string(ms) + (amplitude >= 0 ? " amplitude " + std::to_string(amplitude) : ""));
}
void Vibrate(const std::vector<int64_t>& pattern, const std::vector<int32_t>& amplitudes, int32_t repeat) {
    // Widened to 64 bits only so that Join can serve both lists.
    std::vector<int64_t> amps(amplitudes.begin(), amplitudes.end());
    Note("VibratePattern " + Join(pattern) + (amps.empty() ? "" : " amplitudes " + Join(amps)) + " repeat " +
         std::to_string(repeat));
}
void Cancel() {
    Note("VibrateCancel");
}
}  // namespace Vibrator

namespace Clipboard {
std::string GetText() {
    std::lock_guard l(lock);
    return clipGet ? clipGet() : clipText;
}
void SetText(const std::string& text) {
    std::lock_guard l(lock);
    // The record notes that text was set but not the text itself.
    record.emplace_back("Clipboard set");
    if (clipSet) clipSet(text);
    // Kept even when a backend is connected, so GetText can fall back on the last text if the
    // backend is later removed.
    clipText = text;
}
void SetBackend(std::function<std::string()> get, std::function<void(const std::string&)> set) {
    std::lock_guard l(lock);
    clipGet = std::move(get);
    clipSet = std::move(set);
}
}  // namespace Clipboard

namespace Permissions {
bool HasUserAuthorizedPermission(const std::string& permission) {
    std::lock_guard l(lock);
    auto it = permissionAnswers.find(permission);
    // A permission with no stored answer counts as granted.
    return it == permissionAnswers.end() ? true : it->second;
}
void RequestUserPermission(const std::string& permission, const std::function<void(bool)>& done) {
    Note("RequestPermission " + permission);
    bool granted = HasUserAuthorizedPermission(permission);
    // The callback runs on the calling thread before this function returns, with the lock
    // released.
    if (done) done(granted);
}
void SetAnswer(const std::string& permission, bool granted) {
    std::lock_guard l(lock);
    permissionAnswers[permission] = granted;
}
}  // namespace Permissions

namespace Identity {
// Looks in memory, then in the file, and creates a new id only if both are empty. The lock is held
// throughout, so two first callers get the same id.
std::string DeviceUniqueIdentifier() {
    std::lock_guard l(lock);
    if (!deviceId.empty()) return deviceId;
    std::error_code ec;
    std::filesystem::path file = std::filesystem::path(DataFolder()) / "device-id";
    if (std::ifstream in(file); in) std::getline(in, deviceId);
    if (deviceId.empty()) {
        std::random_device rd;
        char buf[33];
        // Each pass writes 8 hex digits and a terminator that the next pass overwrites: 4 * 8 + 1
        // = 33 bytes.
        for (int i = 0; i < 4; ++i) std::snprintf(buf + i * 8, 9, "%08x", rd());
        deviceId = buf;
        // With ec passed, a folder that cannot be created raises no exception, and the id is still
        // returned from memory.
        std::filesystem::create_directories(file.parent_path(), ec);
        std::ofstream(file) << deviceId << "\n";
    }
    return deviceId;
}
// Changes only the value in memory, not the file. Setting an empty id makes the next request read
// the file again.
void SetDeviceUniqueIdentifier(std::string id) {
    std::lock_guard l(lock);
    deviceId = std::move(id);
}
bool RequestAdvertisingIdentifierAsync(AdvertisingCallback callback) {
    AdAnswer answer;
    {
        std::lock_guard l(lock);
        answer = adAnswer;
        record.emplace_back("RequestAdvertisingIdentifier");
        // Taking the request and parking its callback happen under one lock, so
        // AnswerHeldAdvertisingRequests cannot miss it. True is returned although no answer has
        // come yet.
        if (adSilent) {
            if (callback) adHeld.push_back(std::move(callback));
            return true;
        }
    }
    // Called outside the lock, on the calling thread, with a copy of the answer that later setter
    // calls cannot change.
    if (callback) callback(answer.id, answer.tracking, answer.error);
    return true;
}
void SetAdvertisingAnswer(std::string id, bool trackingEnabled, std::string error) {
    std::lock_guard l(lock);
    adAnswer = {std::move(id), trackingEnabled, std::move(error)};
}
void SetAdvertisingSilent(bool silent) {
    std::lock_guard l(lock);
    adSilent = silent;
}
void AnswerHeldAdvertisingRequests() {
    std::vector<AdvertisingCallback> held;
    AdAnswer answer;
    {
        std::lock_guard l(lock);
        // Emptying the list first means each callback is answered once, and a request made from
        // inside a callback waits for the next call. The answer is the one set now, not the one in
        // force when the request came in.
        held = std::exchange(adHeld, {});
        answer = adAnswer;
    }
    for (auto& callback : held) callback(answer.id, answer.tracking, answer.error);
}
}  // namespace Identity

namespace Install {
Mode GetMode() {
    std::lock_guard l(lock);
    return installMode;
}
void SetMode(Mode mode) {
    std::lock_guard l(lock);
    installMode = mode;
}
}  // namespace Install

namespace DeepLinks {
std::string LaunchUrl() {
    std::lock_guard l(lock);
    return launchUrl;
}
void SetLaunchUrl(std::string url) {
    std::lock_guard l(lock);
    launchUrl = std::move(url);
}
Platform::Event<std::string>& Activated() {
    // Created on first use, so code that subscribes during static initialisation finds it ready.
    static Platform::Event<std::string> activated;
    return activated;
}
void Deliver(const std::string& url) {
    Activated().Invoke(url);
}
}  // namespace DeepLinks

namespace Browser {
void OpenURL(const std::string& url) {
    // The address may carry a token: the log line only says that a page was opened.
    Note("OpenURL " + url, "open URL in the browser");
}
}  // namespace Browser

namespace InstalledApps {
bool CanOpenURL(const std::string& url) {
    std::lock_guard l(lock);
    record.emplace_back("CanOpenURL");
    for (const auto& [prefix, answer] : canOpen)
        if (url.rfind(prefix, 0) == 0) return answer;
    return false;
}
void SetCanOpen(const std::string& urlPrefix, bool answer) {
    std::lock_guard l(lock);
    canOpen[urlPrefix] = answer;
}
std::string GetPackageVersion(const std::string& packageName) {
    std::lock_guard l(lock);
    record.emplace_back("GetPackageVersion");
    auto it = packageVersions.find(packageName);
    return it == packageVersions.end() ? std::string() : it->second;
}
void SetPackageVersion(const std::string& packageName, const std::string& version) {
    std::lock_guard l(lock);
    packageVersions[packageName] = version;
}
// Clears the stored answers only; lines already recorded stay.
void Reset() {
    std::lock_guard l(lock);
    canOpen.clear();
    packageVersions.clear();
}
}  // namespace InstalledApps

// The log sink, the clipboard backend and the device id are left as they are, so a test that
// changes one must restore it.
void ResetForTests() {
    std::lock_guard l(lock);
    record.clear();
    permissionAnswers.clear();
    adAnswer = AdAnswer{};
    adSilent = false;
    // Held callbacks are dropped without ever being called.
    adHeld.clear();
    installMode = Install::Mode::Unknown;
    launchUrl.clear();
    canOpen.clear();
    packageVersions.clear();
    clipText.clear();
    DeepLinks::Activated().Clear();
}

}  // namespace Platform::Device
