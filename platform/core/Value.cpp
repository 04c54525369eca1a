/*
 * Turns tagged values into C++ values, other registered types and text. Two levels of strictness
 * live side by side: the Unbox methods accept the same type or a widening and otherwise end in
 * ThrowCast, while Convert also parses text, rounds and checks ranges, with its numeric results
 * passing through NumberTo. Both rest on the tag and the storage slot agreeing, because the type
 * code decides which variant alternative is read. A null value has no type, so the code tests the
 * type pointer before trusting a code.
 */
#include "platform/core/Value.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/core/Culture.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/reflection/Type.h"

namespace Platform {

using Reflection::Type;
using Reflection::TypeCode;

namespace {

bool IsSigned(TypeCode c) {
    return c == TypeCode::SByte || c == TypeCode::Int16 || c == TypeCode::Int32 || c == TypeCode::Int64;
}
bool IsUnsigned(TypeCode c) {
    return c == TypeCode::Byte || c == TypeCode::UInt16 || c == TypeCode::UInt32 || c == TypeCode::UInt64;
}
bool IsFloating(TypeCode c) {
    return c == TypeCode::Single || c == TypeCode::Double;
}
bool IsNumber(TypeCode c) {
    return IsSigned(c) || IsUnsigned(c) || IsFloating(c);
}

// The platform's implicit numeric conversions: those that never lose the value's magnitude.
bool Widens(TypeCode from, TypeCode to) {
    // Equal codes pass even when they are not numbers, so a caller still has to check which slot
    // the data is in.
    if (from == to) return true;
    auto any = [to](std::initializer_list<TypeCode> codes) {
        for (TypeCode c : codes)
            if (c == to) return true;
        return false;
    };
    using C = TypeCode;
    switch (from) {
        case C::SByte:
            return any({C::Int16, C::Int32, C::Int64, C::Single, C::Double});
        case C::Byte:
            return any({C::Int16, C::UInt16, C::Int32, C::UInt32, C::Int64, C::UInt64, C::Single, C::Double});
        case C::Int16:
            return any({C::Int32, C::Int64, C::Single, C::Double});
        case C::UInt16:
            return any({C::Int32, C::UInt32, C::Int64, C::UInt64, C::Single, C::Double});
        case C::Int32:
            return any({C::Int64, C::Single, C::Double});
        case C::UInt32:
            return any({C::Int64, C::UInt64, C::Single, C::Double});
        // Magnitude survives here but low digits may not: 16777217 becomes 16777216 as a float.
        case C::Int64:
        case C::UInt64:
            return any({C::Single, C::Double});
        case C::Single:
            return to == C::Double;
        default:
            return false;
    }
}

// Inclusive bounds, in long double so that one pair of fields can serve signed and unsigned types
// alike.
struct Range {
    long double min, max;
};
// Meant for integer codes only: anything without a case gets the UInt64 range. NumberTo deals with
// floating targets before it asks.
Range RangeOf(TypeCode c) {
    switch (c) {
        case TypeCode::SByte:
            return {INT8_MIN, INT8_MAX};
        case TypeCode::Byte:
            return {0, UINT8_MAX};
        case TypeCode::Int16:
            return {INT16_MIN, INT16_MAX};
        case TypeCode::UInt16:
            return {0, UINT16_MAX};
        case TypeCode::Int32:
            return {INT32_MIN, INT32_MAX};
        case TypeCode::UInt32:
            return {0, UINT32_MAX};
        case TypeCode::Int64:
            return {static_cast<long double>(INT64_MIN), static_cast<long double>(INT64_MAX)};
        default:
            return {0, static_cast<long double>(UINT64_MAX)};
    }
}

// The article follows the type name's first letter: "an Int32", but "a Byte" and "a UInt32".
[[noreturn]] void ThrowOverflow(const Type& target) {
    const std::string& name = target.Name();
    const char* article = !name.empty() && name[0] == 'I' ? "an " : "a ";
    throw OverflowException("Value was either too large or too small for " + std::string(article) + name +
                            ".");
}

// An integer or floating number in the slot of `target`, range-checked.
Value NumberTo(const Type& target, bool integral, long double exact) {
    TypeCode to = target.Code();
    if (IsFloating(to)) {
        double d = static_cast<double>(exact);
        // Single shares the double slot, so the value is first cut to float precision; otherwise
        // the slot would hold digits that no float has.
        if (to == TypeCode::Single) d = static_cast<float>(d);
        return Value(&target, d);
    }
    long double v = exact;
    if (!integral) {
        // NaN compares false with both bounds and would slip through the range check below.
        // Infinity needs no such test, as it exceeds a bound.
        if (std::isnan(v)) ThrowOverflow(target);
        v = std::nearbyint(v);  // half to even, as the platform rounds
    }
    // The check follows the rounding, so for a Byte 255.4 becomes 255 and fits, while 255.5
    // becomes 256 and overflows.
    Range r = RangeOf(to);
    if (v < r.min || v > r.max) ThrowOverflow(target);
    if (IsSigned(to)) return Value(&target, static_cast<int64_t>(v));
    return Value(&target, static_cast<uint64_t>(v));
}

// Returns a view into the caller's text, valid only as long as that text. The casts to unsigned
// char matter because std::isspace is undefined for negative char values.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

[[noreturn]] void ThrowFormat() {
    throw FormatException("Input string was not in a correct format.");
}

// Rewrites the culture's sign and decimal separator into the "-" and "." that std::from_chars
// understands, then parses. Malformed text raises FormatException; a well-formed number that does
// not fit raises OverflowException, either here or in NumberTo.
Value ParseNumber(std::string_view text, const Type& target) {
    const Culture& culture = Culture::Current();
    std::string s(Trim(text));
    if (!culture.negativeSign.empty() && culture.negativeSign != "-" && s.rfind(culture.negativeSign, 0) == 0)
        s = "-" + s.substr(culture.negativeSign.size());
    // std::from_chars does not accept a leading plus sign.
    if (!s.empty() && s.front() == '+') s.erase(0, 1);
    if (s.empty()) ThrowFormat();
    const char* begin = s.data();
    const char* end = s.data() + s.size();
    if (!IsFloating(target.Code())) {
        // Negative text goes through int64_t whatever the target, so "-1" for a Byte parses and
        // then fails NumberTo's range check as an overflow, not as a format error.
        if (s.front() == '-') {
            int64_t v = 0;
            auto [p, ec] = std::from_chars(begin, end, v);
            if (ec == std::errc::result_out_of_range) ThrowOverflow(target);
            if (ec != std::errc() || p != end) ThrowFormat();
            return NumberTo(target, true, static_cast<long double>(v));
        }
        // Unsigned parsing covers the upper half of UInt64, which int64_t cannot hold. Smaller
        // targets are narrowed by NumberTo: "300" for a Byte overflows there.
        uint64_t v = 0;
        auto [p, ec] = std::from_chars(begin, end, v);
        if (ec == std::errc::result_out_of_range) ThrowOverflow(target);
        // Parsing stops at the first character it cannot use, so the end test is what rejects
        // "12abc", or "1.5" for an integer target.
        if (ec != std::errc() || p != end) ThrowFormat();
        return NumberTo(target, true, static_cast<long double>(v));
    }
    if (culture.decimalSeparator != ".") {
        // A "." must be refused before the replacement, or it would pass as a decimal point in a
        // culture that uses another. With "," as separator, "1,5" becomes "1.5", and "1,2,3"
        // becomes "1.2.3", which fails the end test below.
        if (s.find('.') != std::string::npos) ThrowFormat();
        for (size_t at = s.find(culture.decimalSeparator); at != std::string::npos;
             at = s.find(culture.decimalSeparator, at + 1))
            s.replace(at, culture.decimalSeparator.size(), ".");
        // The replacement may have moved or resized the string, so the old pointers can no longer
        // be used.
        begin = s.data();
        end = s.data() + s.size();
    }
    double v = 0;
    auto [p, ec] = std::from_chars(begin, end, v, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) ThrowOverflow(target);
    if (ec != std::errc() || p != end) ThrowFormat();
    return NumberTo(target, false, v);
}

std::string VectorText(std::initializer_list<float> parts, int decimals) {
    std::string out = "(";
    bool first = true;
    for (float f : parts) {
        if (!first) out += ", ";
        out += Format::Fixed(f, decimals);
        first = false;
    }
    return out + ")";
}

}  // namespace

// A null pointer becomes the null value; building a std::string from it would be undefined.
Value Value::From(const char* text) {
    return text ? Reflection::ValueTraits<std::string>::ToValue(text) : Value();
}

// Null reports Object as well, so a caller that must tell the two apart has to test the type too,
// as the Unbox methods do.
TypeCode Value::Code() const {
    return type ? type->Code() : TypeCode::Object;
}

void* Value::ObjectPointer() const {
    const Object* o = std::get_if<Object>(&data);
    return o ? o->pointer : nullptr;
}

// A base class may start at another address inside the object, so the type works out the pointer
// instead of the stored one being returned as it is.
void* Value::CastObject(const Type& target) const {
    const Object* o = std::get_if<Object>(&data);
    return o && type ? type->CastPointer(o->pointer, target) : nullptr;
}

// Returns a reference into this value, or to one shared empty list when it holds no list, so the
// result must not outlive the value.
const Value::List& Value::Items() const {
    static const List empty;
    const List* items = std::get_if<List>(&data);
    return items ? *items : empty;
}

// Each case reads the slot its code prescribes; std::get throws std::bad_variant_access if a value
// was built with data in another slot.
std::string Value::ToString() const {
    if (!type) return {};
    switch (type->Code()) {
        case TypeCode::Boolean:
            return Format::Bool(std::get<bool>(data));
        case TypeCode::Enum: {
            int64_t v = std::get<int64_t>(data);
            // A number that matches no member is printed as digits.
            auto name = type->EnumName(v);
            return name ? *name : std::to_string(v);
        }
        case TypeCode::SByte:
        case TypeCode::Int16:
        case TypeCode::Int32:
        case TypeCode::Int64:
            return std::to_string(std::get<int64_t>(data));
        case TypeCode::Byte:
        case TypeCode::UInt16:
        case TypeCode::UInt32:
        case TypeCode::UInt64:
            return std::to_string(std::get<uint64_t>(data));
        case TypeCode::Single:
            // The slot is a double, in which a float 0.1 reads 0.10000000149; going back to float
            // first lets it print as "0.1".
            return Format::Single(static_cast<float>(std::get<double>(data)));
        case TypeCode::Double:
            return Format::Double(std::get<double>(data));
        case TypeCode::String:
            return std::get<std::string>(data);
        case TypeCode::Vector2: {
            auto v = std::get<Vector2>(data);
            return VectorText({v.x, v.y}, 2);
        }
        case TypeCode::Vector3: {
            auto v = std::get<Vector3>(data);
            return VectorText({v.x, v.y, v.z}, 2);
        }
        case TypeCode::Vector4: {
            auto v = std::get<Vector4>(data);
            return VectorText({v.x, v.y, v.z, v.w}, 2);
        }
        case TypeCode::Color: {
            auto c = std::get<Color>(data);
            // Colours show three decimals where vectors show two, as in "RGBA(1.000, 0.500, 0.000,
            // 1.000)".
            return "RGBA" + VectorText({c.r, c.g, c.b, c.a}, 3);
        }
        default:
            return type->ToString();
    }
}

// A null value raises NullReferenceException, not a cast error, so unboxing null can be told from
// unboxing the wrong type.
void Value::ThrowCast(const Type& target) const {
    if (!type) throw NullReferenceException("Object reference not set to an instance of an object");
    throw InvalidCastException("Unable to cast object of type '" + type->FullName() + "' to type '" +
                               target.FullName() + "'.");
}

namespace {
// Supplies the type that ThrowCast names in its message. Codes without a case fall to double.
const Type& BuiltinOf(TypeCode code) {
    using namespace Reflection;
    switch (code) {
        case TypeCode::SByte:
            return TypeOf<int8_t>();
        case TypeCode::Byte:
            return TypeOf<uint8_t>();
        case TypeCode::Int16:
            return TypeOf<int16_t>();
        case TypeCode::UInt16:
            return TypeOf<uint16_t>();
        case TypeCode::Int32:
            return TypeOf<int32_t>();
        case TypeCode::UInt32:
            return TypeOf<uint32_t>();
        case TypeCode::Int64:
            return TypeOf<int64_t>();
        case TypeCode::UInt64:
            return TypeOf<uint64_t>();
        case TypeCode::Single:
            return TypeOf<float>();
        case TypeCode::Boolean:
            return TypeOf<bool>();
        case TypeCode::String:
            return TypeOf<std::string>();
        default:
            return TypeOf<double>();
    }
}
}  // namespace

int64_t Value::UnboxSigned(TypeCode target) const {
    TypeCode from = Code();
    // Enums are let through to signed targets of any width, which is why the range is checked
    // below: a member worth 300 asked for as SByte falls out of the block to ThrowCast.
    if (type && (Widens(from, target) || (from == TypeCode::Enum && IsSigned(target)))) {
        if (const int64_t* v = std::get_if<int64_t>(&data)) {
            Range r = RangeOf(target);
            if (*v >= r.min && *v <= r.max) return *v;
        } else if (const uint64_t* u = std::get_if<uint64_t>(&data)) {
            // Widens admits an unsigned source only when the signed target is wider, so the cast
            // cannot change the value: the largest UInt32, 4294967295, fits Int64.
            return static_cast<int64_t>(*u);
        }
    }
    ThrowCast(BuiltinOf(target));
}

uint64_t Value::UnboxUnsigned(TypeCode target) const {
    TypeCode from = Code();
    // Widens lets only unsigned codes reach an unsigned target, so this one slot covers the
    // accepted sources.
    if (type && Widens(from, target))
        if (const uint64_t* u = std::get_if<uint64_t>(&data)) return *u;
    ThrowCast(BuiltinOf(target));
}

// Reads whichever of the three number slots is in use. The result is a double even for Single, and
// integers beyond 2^53 may lose low digits: 9007199254740993 gives 9007199254740992.
double Value::UnboxFloating(TypeCode target) const {
    TypeCode from = Code();
    if (type && Widens(from, target)) {
        if (const double* d = std::get_if<double>(&data)) return *d;
        if (const int64_t* v = std::get_if<int64_t>(&data)) return static_cast<double>(*v);
        if (const uint64_t* u = std::get_if<uint64_t>(&data)) return static_cast<double>(*u);
    }
    ThrowCast(BuiltinOf(target));
}

bool Value::UnboxBool() const {
    if (type && type->Code() == TypeCode::Boolean) return std::get<bool>(data);
    ThrowCast(BuiltinOf(TypeCode::Boolean));
}

// The reference points into this value's storage, so it ends with the value or its next
// assignment.
const std::string& Value::UnboxString() const {
    if (type && type->Code() == TypeCode::String) return std::get<std::string>(data);
    ThrowCast(BuiltinOf(TypeCode::String));
}

Value Value::Convert(const Type& target) const {
    TypeCode to = target.Code();
    // Types are compared by address, so this shortcut relies on one Type object per type. An Any
    // target takes the value unchanged, null included.
    if (type == &target || to == TypeCode::Any) return *this;
    // This comes before the text branch, so null never turns into empty text: it stays null or
    // raises an error.
    if (!type) {
        if (target.IsValueType())
            throw InvalidCastException("Null object cannot be converted to a value type.");
        return {};
    }
    if (to == TypeCode::String) return Value(&target, ToString());
    TypeCode from = type->Code();
    // Reads any number or enum in a form that suits both 64-bit slots. The last line assumes a
    // double, so the code must be checked before this is called.
    auto exact = [this]() -> long double {
        if (const int64_t* v = std::get_if<int64_t>(&data)) return static_cast<long double>(*v);
        if (const uint64_t* u = std::get_if<uint64_t>(&data)) return static_cast<long double>(*u);
        return std::get<double>(data);
    };
    if (IsNumber(to)) {
        if (from == TypeCode::String) return ParseNumber(std::get<std::string>(data), target);
        if (from == TypeCode::Boolean) return NumberTo(target, true, std::get<bool>(data) ? 1 : 0);
        if (IsNumber(from) || from == TypeCode::Enum) return NumberTo(target, !IsFloating(from), exact());
    } else if (to == TypeCode::Boolean) {
        // Any nonzero number is true, so 0.5 gives true without being rounded first.
        if (IsNumber(from)) return Value(&target, exact() != 0);
        if (from == TypeCode::String) {
            std::string_view s = Trim(std::get<std::string>(data));
            if (Format::EqualsIgnoreCaseAscii(s, "True")) return Value(&target, true);
            if (Format::EqualsIgnoreCaseAscii(s, "False")) return Value(&target, false);
            throw FormatException("String was not recognized as a valid Boolean.");
        }
    } else if (to == TypeCode::Enum) {
        // The number is not matched against the members, so an unknown one is kept and later
        // prints as digits. Floating values and booleans match no branch here and end in
        // ThrowCast.
        if (IsSigned(from) || IsUnsigned(from) || from == TypeCode::Enum)
            return Value(&target, static_cast<int64_t>(exact()));
        if (from == TypeCode::String) {
            std::string_view s = Trim(std::get<std::string>(data));
            if (auto v = target.EnumValue(s)) return Value(&target, *v);
            throw ArgumentException("Requested value '" + std::string(s) + "' was not found.");
        }
    } else if (to == TypeCode::Object && IsObject()) {
        // The cast is only a test: the result keeps its original type tag and pointer, and is not
        // retagged as the target.
        if (CastObject(target)) return *this;
    }
    ThrowCast(target);
}

}  // namespace Platform
