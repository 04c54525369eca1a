// The parameter map of an analytics event: text keys to values (text, int, float, double, bool or
// any object with a text form), in insertion order. The hub changes the caller's map in place and
// hands each provider its own copy.
#pragma once
#include <string>

#include "platform/core/Dictionary.h"
#include "platform/core/Value.h"

namespace Pelnor::Services::ExternalServices::Analytics {

using AnalyticsParameters = Platform::Dictionary<std::string, Platform::Value>;

// The text form a parameter value travels and is logged in: "True"/"False", numbers in the
// invariant form ("0.1", never "0,1") whatever the current culture, text as it is.
std::string ParameterText(const Platform::Value& value);

}  // namespace Pelnor::Services::ExternalServices::Analytics
