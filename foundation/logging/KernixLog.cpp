/*
 * Works out the tag of a log line, decides whether the line goes out, and passes it to U. The
 * public log forms end in SubLog, which sends warnings and errors straight on and asks
 * CheckIfTagIsEnabled about information lines. That check reads the one shared settings asset,
 * loaded or made on first use, so it has to run on the main thread.
 */
#include "foundation/logging/KernixLog.h"

#include "engine/assets/Resources.h"
#include "foundation/logging/ConsoleTagEnablerObject.h"
#include "foundation/logging/U.h"
#include "platform/core/MainThread.h"

namespace Pelnor::Services::UI::ZenthicConsole {

namespace {
constexpr const char* ASSET_PATH = "Console/ConsoleTagEnablerObject";

// Reads null once the asset is unloaded; the next use loads it again.
Engine::Ref<ConsoleTagEnablerObject> _consoleTagEnablerObject;
}  // namespace

std::string ToString(KernixLog::LogSource source) {
    switch (source) {
        case KernixLog::LogSource::ABTesting:
            return "ABTesting";
        case KernixLog::LogSource::Ads:
            return "Ads";
        case KernixLog::LogSource::Analytics:
            return "Analytics";
        case KernixLog::LogSource::ChestRoom:
            return "ChestRoom";
        case KernixLog::LogSource::CrossPromotion:
            return "CrossPromotion";
        case KernixLog::LogSource::GDPR:
            return "GDPR";
        case KernixLog::LogSource::IAP:
            return "IAP";
        case KernixLog::LogSource::Notifications:
            return "Notifications";
        case KernixLog::LogSource::PatternManager:
            return "PatternManager";
        case KernixLog::LogSource::PopupsManager:
            return "PopupsManager";
        case KernixLog::LogSource::Sequence:
            return "Sequence";
        case KernixLog::LogSource::Kernix:
            return "Kernix";
        case KernixLog::LogSource::Shop:
            return "Shop";
        case KernixLog::LogSource::Web:
            return "Web";
    }
    // Reached only by a number outside the enum, which prints as itself: 14 gives "14".
    return std::to_string(static_cast<int32_t>(source));
}

std::string ToString(KernixLog::LogType type) {
    switch (type) {
        case KernixLog::LogType::Log:
            return "Log";
        case KernixLog::LogType::Warning:
            return "Warning";
        case KernixLog::LogType::Error:
            return "Error";
    }
    return std::to_string(static_cast<int32_t>(type));
}

ConsoleTagEnablerObject* KernixLog::consoleTagEnablerObject() {
    // The reference is tested at every call because the asset can be unloaded between two log
    // lines.
    if (!_consoleTagEnablerObject) CreateTagAsset();
    return _consoleTagEnablerObject.get();
}

void KernixLog::SetConsoleTagEnablerObject(ConsoleTagEnablerObject* value) {
    // Later checks use this asset, including those for lines already posted from another thread,
    // as they read the switches only when they run.
    _consoleTagEnablerObject = Engine::Ref<ConsoleTagEnablerObject>(value);
}

void KernixLog::CreateTagAsset() {
    // Keeps an asset that was loaded earlier or given through SetConsoleTagEnablerObject, so
    // repeated calls change nothing.
    if (_consoleTagEnablerObject) return;
    _consoleTagEnablerObject = Engine::Resources::Load<ConsoleTagEnablerObject>(ASSET_PATH);
    if (_consoleTagEnablerObject) return;
    // None shipped: a fresh one in memory (every source off, custom tags on), never saved.
    _consoleTagEnablerObject = Engine::Resources::CreateInstance<ConsoleTagEnablerObject>();
}

bool KernixLog::CheckIfTagIsEnabled(LogSource tag, bool isCustomTag) {
    ConsoleTagEnablerObject* asset = consoleTagEnablerObject();
    // For a custom tag the source is ignored: one switch covers all custom texts.
    if (!isCustomTag) return asset->IsTagEnabled(tag);
    return asset->AreCustomTagsEnabled();
}

void KernixLog::SubLog(const std::string& customTag, LogSource sourceTag, LogType type,
                       const std::string& message) {
    const bool isCustom = !customTag.empty();
    // A custom tag keeps its case, while a source name is lowered, so LogSource::Web becomes
    // "web". An empty custom tag counts as none: with source Kernix the line is tagged "kernix"
    // and follows that source's switch.
    const std::string tag = isCustom ? customTag : Platform::Format::ToLowerAscii(ToString(sourceTag));
    switch (type) {
        case LogType::Error:
            // Errors and warnings never touch the asset, which lets them go out at once on any
            // thread.
            U::LogError(message, tag);
            break;
        case LogType::Warning:
            U::LogWarning(message, tag);
            break;
        default:
            if (Platform::MainThread::IsMain()) {
                if (CheckIfTagIsEnabled(sourceTag, isCustom)) U::Log(message, tag);
            } else {
                // The switches live in an asset that only the main thread may load or read, so
                // the line is filtered and written there, at its next frame, in logging order.
                Platform::MainThread::Post([sourceTag, isCustom, tag, message] {
                    // The captures are copies, since the caller's strings may be gone by the time
                    // this runs. A switch changed in between applies to the waiting line.
                    if (CheckIfTagIsEnabled(sourceTag, isCustom)) U::Log(message, tag);
                });
            }
            break;
    }
}

}  // namespace Pelnor::Services::UI::ZenthicConsole
