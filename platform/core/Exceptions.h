// The platform's exception family. Each type prints the platform's type name, so logs read
// "System.FormatException: ..." wherever an error is described.
#pragma once
#include <exception>
#include <stdexcept>
#include <string>

namespace Platform {

// Root of the family. As a std::runtime_error it is also caught by handlers for std::exception. A
// derived type has to override TypeName, or logs show it under its base's name.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message = "Exception of type 'System.Exception' was thrown.")
        : std::runtime_error(message) {}
    // Virtual, so a base reference still reports the thrown type: an OverflowException caught as
    // const Exception& answers System.OverflowException.
    virtual const char* TypeName() const { return "System.Exception"; }
    // Returns a copy, which stays usable after the exception is gone, unlike the pointer from
    // what().
    std::string Message() const { return what(); }
};

// FullName is the text that TypeName reports, and it may carry a longer namespace, as for
// KeyNotFoundException. The message travels up through the Base constructors to
// std::runtime_error. The expansion ends in its own semicolon, so uses take none.
#define PLATFORM_DECLARE_EXCEPTION(Name, Base, FullName, DefaultMessage)              \
    class Name : public Base {                                                        \
    public:                                                                           \
        explicit Name(const std::string& message = DefaultMessage) : Base(message) {} \
        const char* TypeName() const override { return FullName; }                    \
    };

// The types below derive from this one, directly or through another, so a handler for it catches
// them but not a plain Exception. Order matters: ArithmeticException has to be declared before
// OverflowException can name it as base.
PLATFORM_DECLARE_EXCEPTION(SystemException, Exception, "System.SystemException", "System error.")
PLATFORM_DECLARE_EXCEPTION(InvalidOperationException, SystemException, "System.InvalidOperationException",
                           "Operation is not valid due to the current state of the object.")
PLATFORM_DECLARE_EXCEPTION(InvalidCastException, SystemException, "System.InvalidCastException",
                           "Specified cast is not valid.")
PLATFORM_DECLARE_EXCEPTION(KeyNotFoundException, SystemException,
                           "System.Collections.Generic.KeyNotFoundException",
                           "The given key was not present in the dictionary.")
PLATFORM_DECLARE_EXCEPTION(FormatException, SystemException, "System.FormatException",
                           "Input string was not in a correct format.")
PLATFORM_DECLARE_EXCEPTION(ArithmeticException, SystemException, "System.ArithmeticException",
                           "Overflow or underflow in the arithmetic operation.")
PLATFORM_DECLARE_EXCEPTION(OverflowException, ArithmeticException, "System.OverflowException",
                           "Arithmetic operation resulted in an overflow.")
PLATFORM_DECLARE_EXCEPTION(TimeoutException, SystemException, "System.TimeoutException",
                           "The operation has timed out.")
PLATFORM_DECLARE_EXCEPTION(OperationCanceledException, SystemException, "System.OperationCanceledException",
                           "The operation was canceled.")
PLATFORM_DECLARE_EXCEPTION(NullReferenceException, SystemException, "System.NullReferenceException",
                           "Object reference not set to an instance of an object")
PLATFORM_DECLARE_EXCEPTION(IndexOutOfRangeException, SystemException, "System.IndexOutOfRangeException",
                           "Index was outside the bounds of the array.")
PLATFORM_DECLARE_EXCEPTION(NotSupportedException, SystemException, "System.NotSupportedException",
                           "Specified method is not supported.")
PLATFORM_DECLARE_EXCEPTION(NotImplementedException, SystemException, "System.NotImplementedException",
                           "The method or operation is not implemented.")
PLATFORM_DECLARE_EXCEPTION(IOException, SystemException, "System.IO.IOException", "I/O error occurred.")

#undef PLATFORM_DECLARE_EXCEPTION

class ArgumentException : public SystemException {
public:
    // The message comes first here, while the two derived types take the parameter name first. The
    // base is built before param, so WithParam reads paramName before it is moved from.
    explicit ArgumentException(const std::string& message = "Value does not fall within the expected range.",
                               std::string paramName = {})
        : SystemException(WithParam(message, paramName)), param(std::move(paramName)) {}
    const char* TypeName() const override { return "System.ArgumentException"; }
    // Empty when no name was given.
    const std::string& ParamName() const { return param; }

protected:
    // Static because it runs before the base is built. The message "Bad value" with the name count
    // becomes "Bad value", a line break and "Parameter name: count".
    static std::string WithParam(const std::string& message, const std::string& paramName) {
        return paramName.empty() ? message : message + "\nParameter name: " + paramName;
    }

private:
    std::string param;
};

class ArgumentNullException : public ArgumentException {
public:
    // A lone argument is the parameter name: ArgumentNullException("key") reads "Value cannot be
    // null." with "Parameter name: key" on the next line.
    explicit ArgumentNullException(std::string paramName = {},
                                   const std::string& message = "Value cannot be null.")
        : ArgumentException(message, std::move(paramName)) {}
    const char* TypeName() const override { return "System.ArgumentNullException"; }
};

class ArgumentOutOfRangeException : public ArgumentException {
public:
    // Here too a lone text argument names the parameter and leaves the default message in place.
    explicit ArgumentOutOfRangeException(
        std::string paramName = {},
        const std::string& message = "Specified argument was out of the range of valid values.")
        : ArgumentException(message, std::move(paramName)) {}
    const char* TypeName() const override { return "System.ArgumentOutOfRangeException"; }
};

// "TypeName: message" for any exception, as the platform prints it.
std::string DescribeException(const std::exception& e);
// A null pointer gives "System.Exception: (none)", and a thrown value of no std type gives
// "System.Exception: unknown error".
std::string DescribeException(const std::exception_ptr& e);
// The message alone, as what() gives it: "unknown error" for an exception of no std type,
// "(none)" for a null pointer.
std::string MessageOf(const std::exception_ptr& e);
// The platform type name of an exception ("System.Exception" for foreign ones).
std::string ExceptionTypeName(const std::exception& e);

}  // namespace Platform
