/*
 * Turns a parameter value into text by its type code, with the invariant culture for
 * floating-point numbers and the value's own ToString for kinds without a case.
 */
#include "analytics/hub/AnalyticsParameters.h"

#include <variant>

#include "platform/core/Culture.h"
#include "platform/core/Format.h"

namespace Pelnor::Services::ExternalServices::Analytics {

std::string ParameterText(const Platform::Value& value) {
    using Platform::Reflection::TypeCode;
    if (value.IsNull()) return {};
    switch (value.Code()) {
        case TypeCode::Boolean:
            return Platform::Format::Bool(std::get<bool>(value.Data()));
        // A float is stored as a double, so it is narrowed back before formatting: 0.1f widened to
        // double would otherwise print as roughly 0.10000000149.
        case TypeCode::Single:
            return Platform::Format::Single(static_cast<float>(std::get<double>(value.Data())),
                                            Platform::Culture::Invariant());
        case TypeCode::Double:
            return Platform::Format::Double(std::get<double>(value.Data()), Platform::Culture::Invariant());
        case TypeCode::String:
            return std::get<std::string>(value.Data());
        default:
            return value.ToString();
    }
}

}  // namespace Pelnor::Services::ExternalServices::Analytics
