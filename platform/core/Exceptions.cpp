/*
 * Turns exceptions into text for logs. The functions taking an exception_ptr rethrow what it holds
 * and catch it at once, which gives them a typed reference to read.
 */
#include "platform/core/Exceptions.h"

namespace Platform {

std::string ExceptionTypeName(const std::exception& e) {
    // Standard exceptions outside the Exception family, such as std::bad_alloc, get the generic
    // name.
    if (auto* p = dynamic_cast<const Exception*>(&e)) return p->TypeName();
    return "System.Exception";
}

std::string DescribeException(const std::exception& e) {
    return ExceptionTypeName(e) + ": " + e.what();
}

std::string DescribeException(const std::exception_ptr& e) {
    if (!e) return "System.Exception: (none)";
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return DescribeException(ex);
    } catch (...) {
        return "System.Exception: unknown error";
    }
}

std::string MessageOf(const std::exception_ptr& e) {
    if (!e) return "(none)";
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return ex.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace Platform
