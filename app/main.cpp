// The duel game's executable: builds the host, registers the game's stages and runs the frame
// loop in real time at the target frame rate, in a window or headless. --deeplink URL starts the
// game as if the phone had opened it through that link.
//   duel [--headless] [--frames N] [--screenshot FILE] [--deeplink URL]
// Without a display (no DISPLAY or WAYLAND_DISPLAY) it runs headless; --screenshot needs a window.
// Without a resources folder (beside the executable, above it, or the source tree's) it exits with 1.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "app/ResourcesRoot.h"
#include "engine/assets/Resources.h"
#include "engine/core/Host.h"
#include "engine/core/Time.h"
#include "engine/desktop/DesktopWindow.h"
#include "engine/log/Debug.h"
#include "game/duel/GameStages.h"
#include "platform/core/Secrets.h"
#include "platform/device/Device.h"

namespace {

struct Arguments {
    bool headless = false;
    int64_t frames = -1;  // run until quit
    std::string screenshot;
    std::optional<std::string> deeplink;
};

constexpr const char* kUsage = "usage: duel [--headless] [--frames N] [--screenshot FILE] [--deeplink URL]\n";

// Parses the command line; prints what is wrong and gives nothing on a bad one.
std::optional<Arguments> Parse(int argc, char** argv) {
    Arguments a;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (arg == "--headless") {
            a.headless = true;
        } else if (arg == "--frames") {
            const char* v = value();
            int64_t n = 0;
            auto end = v ? v + std::strlen(v) : v;
            // An empty or out-of-range number is as wrong as letters: from_chars reports both
            // through its error code while its end pointer may still reach the end.
            const auto parsed = v ? std::from_chars(v, end, n) : std::from_chars_result{};
            if (!v || parsed.ec != std::errc{} || parsed.ptr != end || n < 0) {
                std::fprintf(stderr, "duel: --frames needs a whole number of frames, 0 or more\n");
                return std::nullopt;
            }
            a.frames = n;
        } else if (arg == "--screenshot") {
            const char* v = value();
            if (!v || !*v) {
                std::fprintf(stderr, "duel: --screenshot needs a file name\n");
                return std::nullopt;
            }
            a.screenshot = v;
        } else if (arg == "--deeplink") {
            const char* v = value();
            if (!v) {
                std::fprintf(stderr, "duel: --deeplink needs an address\n");
                return std::nullopt;
            }
            a.deeplink = v;
        } else if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            std::exit(0);
        } else {
            std::fprintf(stderr, "duel: unknown argument '%s'\n%s", argv[i], kUsage);
            return std::nullopt;
        }
    }
    return a;
}

}  // namespace

int main(int argc, char** argv) {
    // Before anything can start a thread, a library or another program: none of them may
    // inherit a secret through the environment.
    Platform::Secrets::TakeFromEnvironment();
    auto args = Parse(argc, argv);
    if (!args) return 2;
    if (auto error = Duel::UseResourcesNear(Engine::Resources::ExecutableDir())) {
        std::fprintf(stderr, "duel: %s\n", error->c_str());
        return 1;
    }
    if (args->deeplink) {
        Engine::Application::SetAbsoluteURL(*args->deeplink);
        Platform::Device::DeepLinks::SetLaunchUrl(*args->deeplink);
    }

    Engine::Host host;
    GameStages::Register();

    std::unique_ptr<Engine::DesktopWindow> window;
    if (!args->headless && Engine::DesktopWindow::DisplayAvailable()) {
        window = std::make_unique<Engine::DesktopWindow>(host);
        if (!window->Open()) window.reset();
    }
    if (!window && !args->screenshot.empty()) {
        Engine::Debug::LogError("A screenshot needs a window: run with a display and without --headless.");
        return 1;
    }

    host.Boot(0);
    int64_t done = 0;
    host.RunRealtime([&] { return args->frames < 0 || done++ < args->frames; });

    int status = 0;
    if (window && !args->screenshot.empty() && !window->SaveScreenshot(args->screenshot)) status = 1;
    host.Quit();
    if (window) window->Close();
    return status;
}
