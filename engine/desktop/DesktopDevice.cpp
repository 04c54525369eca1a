/*
 * Turns phone-only requests into log text: each call builds one line for Debug::Log, and an
 * address goes through RedactQuery before it is logged.
 */
#include "engine/desktop/DesktopDevice.h"

#include "engine/log/Debug.h"

namespace Engine::DesktopDevice {

void Vibrate(int64_t milliseconds) {
    Debug::Log("Vibrate " + std::to_string(milliseconds) + " ms");
}

void Vibrate(std::span<const int64_t> pattern) {
    std::string line = "Vibrate pattern ";
    for (size_t i = 0; i < pattern.size(); ++i) line += (i ? ", " : "") + std::to_string(pattern[i]);
    Debug::Log(line + " ms");
}

// "page?a=1&b&c=2#top" becomes "page?a=...&b&c=...": names stay, values and the fragment after a
// query go. An address without '?' comes back whole.
std::string RedactQuery(std::string_view url) {
    const size_t query = url.find('?');
    if (query == std::string_view::npos) return std::string(url);
    const size_t fragment = url.find('#', query);
    std::string out(url.substr(0, query + 1));
    std::string_view params = url.substr(
        query + 1, fragment == std::string_view::npos ? std::string_view::npos : fragment - query - 1);
    bool first = true;
    while (!params.empty()) {
        const size_t amp = params.find('&');
        std::string_view pair = params.substr(0, amp);
        const size_t eq = pair.find('=');
        out += (first ? "" : "&") + std::string(pair.substr(0, eq)) +
               (eq == std::string_view::npos ? "" : "=...");
        first = false;
        // After the last pair amp is npos, and amp + 1 would wrap to 0 and repeat that pair for
        // ever.
        if (amp == std::string_view::npos) break;
        params.remove_prefix(amp + 1);
    }
    return out;
}

void OpenURL(std::string_view url) {
    Debug::Log("Open URL: " + RedactQuery(url));
}

}  // namespace Engine::DesktopDevice
