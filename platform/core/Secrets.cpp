#include "platform/core/Secrets.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

namespace Platform::Secrets {

namespace {
std::mutex lock;
std::map<std::string, std::string> overrides;
std::map<std::string, std::string> fileValues;
std::map<std::string, std::string> taken;  // variable name -> value, out of the environment
bool fileRead = false;
constexpr std::string_view kPrefix = "KERNIX_";

std::string Key(const std::string& asset, const std::string& field) {
    return asset + "\n" + field;
}

std::string SnakeUpper(const std::string& name) {
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        bool upper = c >= 'A' && c <= 'Z';
        bool lowerBefore = i > 0 && ((name[i - 1] >= 'a' && name[i - 1] <= 'z') ||
                                     (name[i - 1] >= '0' && name[i - 1] <= '9'));
        bool acronymEnd = i > 0 && upper && i + 1 < name.size() && name[i - 1] >= 'A' && name[i - 1] <= 'Z' &&
                          name[i + 1] >= 'a' && name[i + 1] <= 'z';
        if (upper && (lowerBefore || acronymEnd)) out.push_back('_');
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) c = '_';
        out.push_back(c);
    }
    return out;
}

// Names the file and what is wrong with it, never its content (it holds the secrets).
void WarnUnusable(const std::string& file, const char* what) {
    std::fprintf(stderr, "Warning: the secrets file '%s' %s; its secrets are not used.\n", file.c_str(),
                 what);
}

void ReadFileLocked() {
    fileRead = true;
    fileValues.clear();
    std::string dir;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        dir = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        dir = std::string(home) + "/.config";
    else
        return;
    const std::string file = dir + "/kernix/secrets.json";
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return;  // no file: no secrets, nothing to say
    std::ifstream in(file);
    if (!in) return WarnUnusable(file, "cannot be read");
    auto doc = nlohmann::json::parse(in, nullptr, false);
    // An unreadable file gives no secrets, never a crash.
    if (doc.is_discarded()) return WarnUnusable(file, "is not valid JSON");
    if (!doc.is_object()) return WarnUnusable(file, "is not a JSON object of assets");
    bool skipped = false;
    for (auto& [asset, fields] : doc.items()) {
        if (!fields.is_object()) {
            skipped = true;
            continue;
        }
        for (auto& [field, value] : fields.items()) {
            if (value.is_string())
                fileValues[Key(asset, field)] = value.get<std::string>();
            else
                skipped = true;
        }
    }
    if (skipped)
        std::fprintf(
            stderr,
            "Warning: the secrets file '%s' has entries that are not text in an asset's object; they are not used.\n",
            file.c_str());
}
}  // namespace

std::string VariableName(const std::string& asset, const std::string& field) {
    return "KERNIX_" + SnakeUpper(asset) + "_" + SnakeUpper(field);
}

void TakeFromEnvironment() {
    std::lock_guard l(lock);
    std::vector<std::string> names;
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string_view text = *entry;
        const size_t equals = text.find('=');
        if (equals == std::string_view::npos || text.substr(0, kPrefix.size()) != kPrefix) continue;
        taken[std::string(text.substr(0, equals))] = std::string(text.substr(equals + 1));
        names.emplace_back(text.substr(0, equals));
    }
    // Removed only once read: unsetenv moves the entries the loop walks over.
    for (const auto& name : names) ::unsetenv(name.c_str());
}

std::optional<std::string> Find(const std::string& asset, const std::string& field) {
    std::lock_guard l(lock);
    if (auto it = overrides.find(Key(asset, field)); it != overrides.end()) return it->second;
    const std::string variable = VariableName(asset, field);
    if (auto it = taken.find(variable); it != taken.end()) return it->second;
    if (const char* env = std::getenv(variable.c_str())) return std::string(env);
    if (!fileRead) ReadFileLocked();
    if (auto it = fileValues.find(Key(asset, field)); it != fileValues.end()) return it->second;
    return std::nullopt;
}

std::string Get(const std::string& asset, const std::string& field, const std::string& fallback) {
    auto v = Find(asset, field);
    return v ? *v : fallback;
}

void Override(const std::string& asset, const std::string& field, const std::string& value) {
    std::lock_guard l(lock);
    overrides[Key(asset, field)] = value;
}

void ClearOverrides() {
    std::lock_guard l(lock);
    overrides.clear();
}

void Reload() {
    std::lock_guard l(lock);
    ReadFileLocked();
}

}  // namespace Platform::Secrets
