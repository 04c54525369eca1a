#include "devtools/console/ConsoleLinks.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>

#include "backend/cloud/ApplicationController.h"
#include "backend/device/PelnorerChecker.h"
#include "engine/core/HostLocal.h"
#include "platform/core/Format.h"

namespace Pelnor::InGame::Editor::ConsoleLinks {

namespace {

struct LoopbackSwitch {
    bool allowed = false;
};

struct Civil {
    int year, month, day, hour, minute, second, millisecond;
};

Civil ToCivil(int64_t utcMs) {
    using namespace std::chrono;
    const sys_time<milliseconds> t{milliseconds{utcMs}};
    const auto days = floor<std::chrono::days>(t);
    const year_month_day ymd{days};
    const auto rest = t - days;
    const auto h = duration_cast<hours>(rest);
    const auto m = duration_cast<minutes>(rest - h);
    const auto s = duration_cast<seconds>(rest - h - m);
    const auto ms = duration_cast<milliseconds>(rest - h - m - s);
    return {static_cast<int>(ymd.year()),
            static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day())),
            static_cast<int>(h.count()),
            static_cast<int>(m.count()),
            static_cast<int>(s.count()),
            static_cast<int>(ms.count())};
}

std::string ReadFirstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    return line;
}

}  // namespace

bool IsStaff() {
    return Services::ExternalServices::PelnorerChecker::PelnorerChecker::IsPelnorer("");
}

std::shared_ptr<Services::Cirrane::Application> SelectedApplication() {
    return Services::Cirrane::ApplicationController::GetSelectedApplication();
}

std::optional<std::string> SecureBaseUrl(const std::string& url, const std::string& what, std::string& why) {
    std::string base = url;
    while (!base.empty() && base.back() == '/') base.pop_back();
    if (base.empty()) {
        why = what + " is not set";
        return std::nullopt;
    }
    const std::string lower = Platform::Format::ToLowerAscii(base);
    if (lower.rfind("https://", 0) == 0) return base;
    auto* loopback = Engine::HostLocal<LoopbackSwitch>::Find();
    if (lower.rfind("http://", 0) == 0 && loopback && loopback->allowed) {
        const std::string rest = lower.substr(7);
        const std::string host = rest.substr(0, rest.find_first_of(":/?#"));
        if (host == "127.0.0.1" || host == "localhost") return base;
    }
    why = what + " must use https";
    return std::nullopt;
}

void AllowLoopbackHttpForTests(bool allow) {
    Engine::HostLocal<LoopbackSwitch>::Get().allowed = allow;
}

std::string DeviceModel() {
    const std::string model = ReadFirstLine("/sys/devices/virtual/dmi/id/product_name");
    return model.empty() ? "PC" : model;
}

std::string DeviceTypeName() {
    return "Desktop";
}

std::string DeviceName() {
    char name[256] = {};
    if (gethostname(name, sizeof(name) - 1) != 0 || name[0] == '\0') return "unknown";
    return name;
}

std::string GeneralDateTime(int64_t utcMs) {
    const Civil c = ToCivil(utcMs);
    char text[48];
    std::snprintf(text, sizeof(text), "%02d/%02d/%04d %02d:%02d:%02d", c.month, c.day, c.year, c.hour,
                  c.minute, c.second);
    return text;
}

std::string FileNameDateTime(int64_t utcMs) {
    const Civil c = ToCivil(utcMs);
    const int hour12 = c.hour % 12 == 0 ? 12 : c.hour % 12;
    char text[64];
    std::snprintf(text, sizeof(text), "%d_%d_%d %02d:%02d:%02d %s", c.year, c.month, c.day, hour12, c.minute,
                  c.second, c.hour < 12 ? "AM" : "PM");
    return text;
}

std::string IsoDateTime(int64_t utcMs) {
    const Civil c = ToCivil(utcMs);
    char text[48];
    std::snprintf(text, sizeof(text), "%04d-%02d-%02dT%02d:%02d:%02d.%07dZ", c.year, c.month, c.day, c.hour,
                  c.minute, c.second, c.millisecond * 10000);
    return text;
}

}  // namespace Pelnor::InGame::Editor::ConsoleLinks
