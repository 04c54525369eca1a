// Where the desktop stand-ins of the phone SDKs write their debug lines ("attribution: start ...").
// Nothing is written until a sink is set; the analytics hub points it at its debug-level log.
// Safe from any thread.
#pragma once
#include <functional>
#include <string>

namespace Platform::Sdks {

void SetDebugSink(std::function<void(const std::string&)> sink);
void Debug(const std::string& line);

}  // namespace Platform::Sdks
