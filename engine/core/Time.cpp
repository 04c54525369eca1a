/*
 * Answers static queries about time, application, screen and random numbers. Time values are read
 * from the current host's TimeState, with fixed fallbacks when there is no host, so callers need
 * no check of their own. Application info, screen size and the random generator are process-wide
 * instead and outlive a change of host. The target frame rate is kept per host through HostLocal.
 */
#include "engine/core/Time.h"

#include <cstdlib>
#include <mutex>
#include <random>

#include "engine/core/Host.h"
#include "engine/core/HostLocal.h"

namespace Engine {

namespace {
// Null when no host is current; each Time method below tests for that before reading or writing.
Host::TimeState* State() {
    Host* h = Host::CurrentOrNull();
    return h ? &h->time() : nullptr;
}
// What the application sets for the frame loop of the current host.
struct FrameRate {
    int32_t targetFps = -1;
};
struct AppInfo {
    std::string productName = "duel";
    std::string version = "1.0.0";
    std::string identifier = "com.pelnor.duel";
    std::string dataPath;
    std::string launchURL;
};
AppInfo& Info() {
    static AppInfo info;
    return info;
}
int32_t screenWidth = 540, screenHeight = 960;
float screenDpi = 160;
std::mt19937& Generator() {
    // The fixed seed makes runs that never call InitState draw the same sequence.
    static std::mt19937 gen(5489u);
    return gen;
}
}  // namespace

float Time::time() {
    return static_cast<float>(timeAsDouble());
}
double Time::timeAsDouble() {
    return State() ? State()->time : 0.0;
}
float Time::deltaTime() {
    return State() ? static_cast<float>(State()->deltaTime) : 0.0f;
}
float Time::unscaledTime() {
    return State() ? static_cast<float>(State()->unscaledTime) : 0.0f;
}
float Time::unscaledDeltaTime() {
    return State() ? static_cast<float>(State()->unscaledDeltaTime) : 0.0f;
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(realtimeSinceStartupAsDouble());
}
double Time::realtimeSinceStartupAsDouble() {
    return State() ? State()->realtime : 0.0;
}
float Time::timeScale() {
    // Without a host the scale reads 1, so code that multiplies by it is unaffected.
    return State() ? State()->timeScale : 1.0f;
}
void Time::SetTimeScale(float value) {
    // A negative scale is stored as 0, so scaled time can stop but not be set to run backwards.
    if (State()) State()->timeScale = value < 0 ? 0 : value;
}
int32_t Time::frameCount() {
    return State() ? State()->frameCount : 0;
}
float Time::fixedDeltaTime() {
    return State() ? static_cast<float>(State()->fixedDeltaTime) : 0.02f;
}
void Time::SetFixedDeltaTime(float value) {
    // Zero and negative steps are ignored and the previous step stays in force.
    if (State() && value > 0) State()->fixedDeltaTime = value;
}
float Time::fixedTime() {
    return State() ? static_cast<float>(State()->fixedTime) : 0.0f;
}

bool Application::isPlaying() {
    // Turns false as soon as quitting is requested, even while the host still exists.
    return Host::CurrentOrNull() != nullptr && !Host::Current().quitRequested();
}
bool Application::isFocused() {
    return Host::CurrentOrNull() ? Host::Current().hasFocus() : false;
}
int32_t Application::targetFrameRate() {
    const FrameRate* rate = HostLocal<FrameRate>::Find();
    return rate ? rate->targetFps : -1;
}
void Application::SetTargetFrameRate(int32_t fps) {
    // Without a host there is no frame loop to pace.
    if (Host::CurrentOrNull()) HostLocal<FrameRate>::Get().targetFps = fps;
}
RuntimePlatform Application::platform() {
    return RuntimePlatform::LinuxPlayer;
}
bool Application::isMobilePlatform() {
    return false;
}
std::string Application::productName() {
    return Info().productName;
}
std::string Application::version() {
    return Info().version;
}
std::string Application::identifier() {
    return Info().identifier;
}
void Application::SetInfo(std::string productName, std::string version, std::string identifier) {
    Info().productName = std::move(productName);
    Info().version = std::move(version);
    Info().identifier = std::move(identifier);
}
std::string Application::persistentDataPath() {
    // A path that was set wins; setting an empty one goes back to the derived folder. A variable
    // that is set but empty counts as missing. With HOME=/home/u, no XDG_DATA_HOME and the product
    // name "duel" the result is /home/u/.local/share/duel. The folder is not created here, and a
    // later SetInfo changes the answer.
    if (!Info().dataPath.empty()) return Info().dataPath;
    std::string base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::string(home) + "/.local/share";
    else
        base = ".";
    return base + "/" + Info().productName;
}
void Application::SetPersistentDataPath(std::string path) {
    Info().dataPath = std::move(path);
}
std::string Application::absoluteURL() {
    return Info().launchURL;
}
void Application::SetAbsoluteURL(std::string url) {
    Info().launchURL = std::move(url);
}
void Application::Quit() {
    if (Host::CurrentOrNull()) Host::Current().Quit();
}

int32_t Screen::width() {
    return screenWidth;
}
int32_t Screen::height() {
    return screenHeight;
}
float Screen::dpi() {
    return screenDpi;
}
void Screen::SetSize(int32_t width, int32_t height) {
    screenWidth = width;
    screenHeight = height;
}
void Screen::SetDpi(float dpi) {
    screenDpi = dpi;
}

void Random::InitState(uint32_t seed) {
    Generator().seed(seed);
}
float Random::value() {
    // Keeps 24 random bits, which a float holds exactly, and divides by the largest such value, so
    // both 0 and 1 can come out.
    return static_cast<float>(Generator()() & 0xFFFFFFu) / static_cast<float>(0xFFFFFFu);
}
float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}
int32_t Random::Range(int32_t minInclusive, int32_t maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The subtraction is done in 64 bits because the distance can exceed int32_t: from -2000000000
    // to 2000000000 it is 4000000000, which still fits uint32_t.
    uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // The distribution includes both ends, hence span - 1: Range(3, 7) has span 4, draws 0 to 3
    // and returns 3 to 6.
    std::uniform_int_distribution<uint32_t> dist(0, span - 1);
    return static_cast<int32_t>(static_cast<int64_t>(minInclusive) + dist(Generator()));
}

}  // namespace Engine
