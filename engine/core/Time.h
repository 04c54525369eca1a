// Frame time, application state, screen and random numbers of the current host.
// Main thread only (Random too: seed it in tests for repeatable runs).
#pragma once
#include <cstdint>
#include <string>

namespace Engine {

class Time {
public:
    static float time();  // scaled seconds since start, at the start of this frame
    static double timeAsDouble();
    static float deltaTime();
    static float unscaledTime();
    static float unscaledDeltaTime();
    static float realtimeSinceStartup();
    static double realtimeSinceStartupAsDouble();
    static float timeScale();
    static void SetTimeScale(float value);
    static int32_t frameCount();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float value);
    static float fixedTime();
};

enum class RuntimePlatform : int32_t { LinuxPlayer = 13, Android = 11, IPhonePlayer = 8, LinuxEditor = 16 };

class Application {
public:
    static bool isPlaying();
    static bool isFocused();
    static int32_t targetFrameRate();  // -1 (the default) until set for the current host
    static void SetTargetFrameRate(int32_t fps);
    static RuntimePlatform platform();
    static bool isMobilePlatform();
    static bool isEditor() { return false; }
    static std::string productName();
    static std::string version();
    static std::string identifier();
    static void SetInfo(std::string productName, std::string version, std::string identifier);
    // The per-user data folder ($XDG_DATA_HOME or ~/.local/share, then the product name).
    static std::string persistentDataPath();
    static void SetPersistentDataPath(std::string path);
    // The address the application was launched with (a deep link), "" when none.
    static std::string absoluteURL();
    static void SetAbsoluteURL(std::string url);
    static void Quit();
};

class Screen {
public:
    static int32_t width();
    static int32_t height();
    static float dpi();
    static void SetSize(int32_t width, int32_t height);
    static void SetDpi(float dpi);
};

class Random {
public:
    static void InitState(uint32_t seed);
    static float Range(float minInclusive, float maxInclusive);
    static int32_t Range(int32_t minInclusive, int32_t maxExclusive);  // min when max <= min
    static float value();                                              // [0, 1]
};

}  // namespace Engine
