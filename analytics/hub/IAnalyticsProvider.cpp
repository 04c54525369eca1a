/*
 * Holds the provider base's start-up callbacks and its warning about missing settings. Callbacks
 * registered before readiness wait in a list until the derived provider flushes it, as
 * AdjustProvider does at the end of Init; once ready, they run at once.
 */
#include "analytics/hub/IAnalyticsProvider.h"

#include "foundation/logging/KernixLog.h"

namespace Pelnor::Services::ExternalServices::Analytics {

using Pelnor::Services::UI::ZenthicConsole::KernixLog;

void IAnalyticsProvider::WarningAboutNullConfig() {
    KernixLog::LogWarning(KernixLog::LogSource::Analytics,
                          "No AnalyticsConfigTemplate attached to the " + Name() + " provider.");
}

void IAnalyticsProvider::RegisterInitializationCallBack(std::function<void()> callback) {
    if (IsReady()) {
        if (callback) callback();
        return;
    }
    initCallBacks.push_back(std::move(callback));
}

void IAnalyticsProvider::FlushInitCallBacks() {
    // A callback may register another: walk by index over the list as it grows.
    for (size_t i = 0; i < initCallBacks.size(); ++i) {
        // Copied out because a callback that registers another may make the vector reallocate and
        // move the function being run.
        auto callback = initCallBacks[i];
        if (callback) callback();
    }
}

}  // namespace Pelnor::Services::ExternalServices::Analytics
