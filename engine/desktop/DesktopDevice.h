// What a phone does that a desktop cannot: vibrating, and opening an address in the browser,
// are written to the engine log instead. Main thread only.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Engine::DesktopDevice {

// "Vibrate 500 ms"
void Vibrate(int64_t milliseconds);
// A pattern of alternating off and on times, starting with an off time: "Vibrate pattern 0, 70, 50, 70 ms"
void Vibrate(std::span<const int64_t> pattern);
// "Open URL: <address>", with the values of its query parameters left out, since links may
// carry tokens that must not reach a log.
void OpenURL(std::string_view url);
// The address as OpenURL logs it.
std::string RedactQuery(std::string_view url);

}  // namespace Engine::DesktopDevice
