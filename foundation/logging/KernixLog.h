// The SDK's logger. Every line carries a tag, the lower-case name of a LogSource or a free text
// tag, and goes to the engine log as "[tag]: message" through U. Tagged warnings and errors always
// go out; information lines only when their source (or custom tags as a whole) is switched on in
// the tag settings asset "Console/ConsoleTagEnablerObject". The untagged LogWarning and LogError
// write information lines under the Kernix source, exactly like the untagged Log.
//
// Which form a call gets (each shape binds to exactly one form; anything else does not compile):
//   KernixLog::Log(msg)                          untagged, one value of any kind
//   KernixLog::Log(LogSource::Web, msg, xs...)   source-tagged
//   KernixLog::Log("net", msg, xs...)            custom tag: text first, then a message, is
//                                                always the custom-tag form (as the C# binding)
//   KernixLog::Log(42, 1, 2)                     untagged with extras: only for a non-text message;
//                                                for a text message with extras write
//                                                Log(LogSource::Kernix, "x", 1, 2), the same line
//   KernixLog::LogError(exception)               the exception's message, untagged
// The same holds for LogWarning and LogError. Extras are appended, each after one blank.
// Bool parameters take only a bool: a string literal or a number there does not compile.
//
// Any thread. The asset is loaded through the engine's resources on first use, on the main thread:
// an information line logged on another thread is filtered and written there at the next frame;
// warnings and errors go out at once.
#pragma once
#include <concepts>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"

namespace Pelnor::Services::UI::ZenthicConsole {

class ConsoleTagEnablerObject;

namespace detail {

template <class T>
concept TextLike = std::is_convertible_v<const T&, std::string_view>;

template <class T>
concept HasToStringMember = requires(const T& v) {
    { v.ToString() } -> std::convertible_to<std::string>;
};

template <class T>
concept HasToStringFree = requires(const T& v) {
    { ToString(v) } -> std::convertible_to<std::string>;
};

// The text form of a value as the platform prints it.
template <class T>
std::string Text(const T& value) {
    using V = std::decay_t<T>;
    using Exact = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<Exact, const char*> || std::is_same_v<Exact, char*>) {
        return value ? std::string(value) : std::string();
    } else if constexpr (TextLike<T>) {
        return std::string(std::string_view(value));
    } else if constexpr (std::is_same_v<V, std::nullptr_t>) {
        return {};
    } else if constexpr (std::is_same_v<V, bool>) {
        return Platform::Format::Bool(value);
    } else if constexpr (std::is_same_v<V, char>) {
        return std::string(1, value);
    } else if constexpr (std::is_same_v<V, float>) {
        return Platform::Format::Single(value);
    } else if constexpr (std::is_floating_point_v<V>) {
        return Platform::Format::Double(static_cast<double>(value));
    } else if constexpr (std::is_integral_v<V>) {
        return std::to_string(value);
    } else if constexpr (std::is_base_of_v<std::exception, V>) {
        return Platform::DescribeException(value);
    } else if constexpr (HasToStringMember<V>) {
        return value.ToString();
    } else if constexpr (HasToStringFree<V>) {
        return ToString(value);
    } else if constexpr (std::is_enum_v<V>) {
        return std::to_string(static_cast<std::underlying_type_t<V>>(value));
    } else {
        static_assert(sizeof(V) == 0, "KernixLog: this type has no text form");
    }
}

template <class T, class... E>
std::string Message(const T& text, const E&... objs) {
    std::string message = Text(text);
    ((message += ' ', message += Text(objs)), ...);
    return message;
}

}  // namespace detail

class KernixLog {
public:
    enum class LogSource : int32_t {
        ABTesting = 0,
        Ads = 1,
        Analytics = 2,
        ChestRoom = 3,
        CrossPromotion = 4,
        GDPR = 5,
        IAP = 6,
        Notifications = 7,
        PatternManager = 8,
        PopupsManager = 9,
        Sequence = 10,
        Kernix = 11,
        Shop = 12,
        Web = 13,
    };
    static constexpr int32_t LogSourceCount = 14;

    enum class LogType : int32_t { Log = 0, Warning = 1, Error = 2 };

private:
    // An untagged call: a single value, or a message that is neither text nor a source with extras.
    template <class T, class... E>
    static constexpr bool Untagged = sizeof...(E) == 0 ||
                                     (!detail::TextLike<T> && !std::is_same_v<std::decay_t<T>, LogSource>);

public:
    template <class T, class... E>
    requires Untagged<T, E...>
    static void Log(const T& text, const E&... objs) {
        SubLog({}, LogSource::Kernix, LogType::Log, detail::Message(text, objs...));
    }
    template <class T, class... E>
    static void Log(LogSource tag, const T& text, const E&... objs) {
        SubLog({}, tag, LogType::Log, detail::Message(text, objs...));
    }
    template <detail::TextLike Tag, class T, class... E>
    static void Log(const Tag& tag, const T& text, const E&... objs) {
        SubLog(detail::Text(tag), LogSource::Kernix, LogType::Log, detail::Message(text, objs...));
    }

    // Untagged warnings are information lines of the Kernix source.
    template <class T, class... E>
    requires Untagged<T, E...>
    static void LogWarning(const T& text, const E&... objs) {
        SubLog({}, LogSource::Kernix, LogType::Log, detail::Message(text, objs...));
    }
    template <class T, class... E>
    static void LogWarning(LogSource tag, const T& text, const E&... objs) {
        SubLog({}, tag, LogType::Warning, detail::Message(text, objs...));
    }
    template <detail::TextLike Tag, class T, class... E>
    static void LogWarning(const Tag& tag, const T& text, const E&... objs) {
        SubLog(detail::Text(tag), LogSource::Kernix, LogType::Warning, detail::Message(text, objs...));
    }

    // Untagged errors are information lines of the Kernix source.
    template <class T, class... E>
    requires(Untagged<T, E...> &&
             !(sizeof...(E) == 0 &&
               std::is_base_of_v<std::exception, T>)) static void LogError(const T& text, const E&... objs) {
        SubLog({}, LogSource::Kernix, LogType::Log, detail::Message(text, objs...));
    }
    template <class T, class... E>
    static void LogError(LogSource tag, const T& text, const E&... objs) {
        SubLog({}, tag, LogType::Error, detail::Message(text, objs...));
    }
    template <detail::TextLike Tag, class T, class... E>
    static void LogError(const Tag& tag, const T& text, const E&... objs) {
        SubLog(detail::Text(tag), LogSource::Kernix, LogType::Error, detail::Message(text, objs...));
    }
    // The exception's message alone, as an untagged information line.
    static void LogError(const std::exception& e) { SubLog({}, LogSource::Kernix, LogType::Log, e.what()); }

    static bool CheckIfTagIsEnabled(LogSource tag, bool isCustomTag);
    template <class B>
    static bool CheckIfTagIsEnabled(LogSource, B) = delete;
    // Loads the tag settings asset once, or makes an empty one in memory when there is none.
    static void CreateTagAsset();

    static ConsoleTagEnablerObject* consoleTagEnablerObject();
    static void SetConsoleTagEnablerObject(ConsoleTagEnablerObject* value);

private:
    static void SubLog(const std::string& customTag, LogSource sourceTag, LogType type,
                       const std::string& message);
};

std::string ToString(KernixLog::LogSource source);
std::string ToString(KernixLog::LogType type);

}  // namespace Pelnor::Services::UI::ZenthicConsole
