// How C++ types travel through Platform::Value, and TypeOf<T>(), the registered type of a C++ type.
//
// Supported: bool; the signed and unsigned integers (8 to 64 bits); float; double; std::string;
// Vector2, Vector3, Vector4, Color; registered enums; Value itself (System.Object); T* and
// std::shared_ptr<T> of a class; std::vector<T> of any of these; std::optional<T> (null is empty);
// and any other copyable class by value (boxed). The engine adds Engine::Ref<T> (engine/assets/Asset.h).
// A type needs a registration block (Reflect.h) to carry names; an unregistered type still travels.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/Value.h"

namespace Platform::Reflection {

// Declared ahead because the two depend on each other: TypeOf asks the traits of a list's element,
// and the traits call TypeOf.
template <class T>
struct ValueTraits;

namespace Detail {
// `Element` exists only in the vector specialisation, so it may be named only in a branch already
// guarded by `value`.
template <class T>
struct VectorOf : std::false_type {};
template <class E, class A>
struct VectorOf<std::vector<E, A>> : std::true_type {
    using Element = E;
};

// The fixed-width integer of a size and signedness, and its type code.
template <size_t Size, bool Signed>
using IntegerOf = std::conditional_t<
    Size == 1, std::conditional_t<Signed, int8_t, uint8_t>,
    std::conditional_t<Size == 2, std::conditional_t<Signed, int16_t, uint16_t>,
                       std::conditional_t<Size == 4, std::conditional_t<Signed, int32_t, uint32_t>,
                                          std::conditional_t<Signed, int64_t, uint64_t>>>>;
// Must stay in step with IntegerOf: both treat any size other than 1, 2 and 4 as 64 bits. Size 4
// unsigned gives UInt32.
constexpr TypeCode IntegerCode(size_t size, bool isSigned) {
    switch (size) {
        case 1:
            return isSigned ? TypeCode::SByte : TypeCode::Byte;
        case 2:
            return isSigned ? TypeCode::Int16 : TypeCode::UInt16;
        case 4:
            return isSigned ? TypeCode::Int32 : TypeCode::UInt32;
        default:
            return isSigned ? TypeCode::Int64 : TypeCode::UInt64;
    }
}

// bool has its own traits and the character types have none, so a char is rejected at compile
// time. int8_t and uint8_t, being signed and unsigned char, still count as integers.
template <class T>
concept Integer = std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> &&
                  !std::is_same_v<T, wchar_t> && !std::is_same_v<T, char8_t> &&
                  !std::is_same_v<T, char16_t> && !std::is_same_v<T, char32_t>;
}  // namespace Detail

// The registered type of T: T itself, or for std::vector<E> the list type of E's value type.
// Stable for the whole process; its names are filled in once T's registration has run.
template <class T>
const Type& TypeOf() {
    using U = std::remove_cv_t<T>;
    if constexpr (Detail::VectorOf<U>::value) {
        using E = typename Detail::VectorOf<U>::Element;
        // The element is described by its traits rather than by E itself: std::vector<Foo*> and
        // std::vector<std::shared_ptr<Foo>> both have element type Foo and differ in holding. The
        // static local makes the registry call once per instantiation, with thread-safe
        // initialisation.
        static const Type& type =
            Detail::ListTypeOf(typeid(U), ValueTraits<E>::GetType(), ValueTraits<E>::holding);
        return type;
    } else if constexpr (Detail::Integer<U>) {
        using C = Detail::IntegerOf<sizeof(U), std::is_signed_v<U>>;
        // Keyed by the fixed-width type, so where long and long long are both 8 bytes they share
        // one registered type although their typeid differs.
        static const Type& type = Detail::ShellOf(typeid(C));
        return type;
    } else {
        static const Type& type = Detail::ShellOf(typeid(U));
        return type;
    }
}

// The registered type of a polymorphic object's dynamic type, else of its static type.
template <class T>
const Type& TypeOfObject(const T& object) {
    if constexpr (std::is_polymorphic_v<T>) {
        // typeid on a polymorphic reference gives the dynamic type. An unregistered subclass falls
        // through and is reported as T.
        if (const Type* dynamic = Detail::RegisteredOf(typeid(object))) return *dynamic;
    }
    return TypeOf<T>();
}

namespace Detail {
template <class T>
Value MakeObject(T* object, std::shared_ptr<void> owner) {
    // A null pointer becomes the null Value, which carries no type, so the static type T is lost.
    if (!object) return {};
    using U = std::remove_cv_t<T>;
    // Value stores a plain void*, so const has to be cast away here; the Value does not remember
    // it.
    void* pointer = const_cast<void*>(static_cast<const void*>(object));
    const Type* type = &TypeOf<U>();
    if constexpr (std::is_polymorphic_v<U>) {
        // Type and address must change together. dynamic_cast to void* yields the start of the
        // complete object, which can differ from `object` when T is a later base, and CastPointer
        // expects an address that belongs to exactly the recorded type. If the dynamic type is
        // unregistered, both stay at T.
        if (const Type* dynamic = RegisteredOf(typeid(*object))) {
            type = dynamic;
            pointer = const_cast<void*>(dynamic_cast<const void*>(object));
        }
    }
    // An empty owner marks a borrowed object, which must then outlive the Value.
    return Value(type, Value::Object{pointer, std::move(owner)});
}

template <class T>
T* CastTo(const Value& value) {
    void* p = value.CastObject(TypeOf<std::remove_cv_t<T>>());
    // ThrowCast must not return, here and in the traits below that have no return after it.
    if (!p) value.ThrowCast(TypeOf<std::remove_cv_t<T>>());
    return static_cast<T*>(p);
}

// Value types kept inline in the tagged value.
template <class T, TypeCode C>
struct InlineTraits {
    static constexpr Holding holding = Holding::ByValue;
    static constexpr TypeCode code = C;
    static const Type& GetType() { return TypeOf<T>(); }
    static Value ToValue(const T& v) { return Value(&GetType(), v); }
    static T FromValue(const Value& v) {
        // Only the exact payload type is accepted: a Vector3 does not read as a Vector4, and null
        // throws too.
        if (const T* p = std::get_if<T>(&v.Data())) return *p;
        v.ThrowCast(GetType());
    }
};
}  // namespace Detail

// Any other class, by value: the value holds a boxed copy.
template <class T>
struct ValueTraits {
    // Types that match no specialisation land here, such as char or int*, and fail with this
    // message rather than deep inside the template.
    static_assert(std::is_class_v<T>, "this type cannot travel in a Platform::Value");
    static constexpr Holding holding = Holding::ByValue;
    static constexpr TypeCode code = TypeCode::Object;
    static const Type& GetType() { return TypeOf<T>(); }
    static Value ToValue(const T& v) {
        auto box = std::make_shared<T>(v);
        // The pointer is read before the move. Inside the call, the order of evaluating arguments
        // is unspecified, so box.get() could run on an already emptied box.
        T* p = box.get();
        return Detail::MakeObject(p, std::move(box));
    }
    // Returns a copy, so changing the result does not reach the object in the Value; read it as T*
    // for that.
    static T FromValue(const Value& v) { return *Detail::CastTo<T>(v); }
};

template <>
struct ValueTraits<bool> {
    static constexpr Holding holding = Holding::ByValue;
    static constexpr TypeCode code = TypeCode::Boolean;
    static const Type& GetType() { return TypeOf<bool>(); }
    static Value ToValue(bool v) { return Value(&GetType(), v); }
    static bool FromValue(const Value& v) { return v.UnboxBool(); }
};

template <Detail::Integer T>
struct ValueTraits<T> {
    static constexpr Holding holding = Holding::ByValue;
    static constexpr TypeCode code = Detail::IntegerCode(sizeof(T), std::is_signed_v<T>);
    static const Type& GetType() { return TypeOf<T>(); }
    // Integers are widened to 64 bits and the type keeps the width: int8_t -5 is stored as int64_t
    // -5 with type SByte.
    static Value ToValue(T v) {
        if constexpr (std::is_signed_v<T>)
            return Value(&GetType(), static_cast<int64_t>(v));
        else
            return Value(&GetType(), static_cast<uint64_t>(v));
    }
    // `code` tells the unboxing which width is wanted. The final cast only narrows and checks no
    // range itself.
    static T FromValue(const Value& v) {
        if constexpr (std::is_signed_v<T>)
            return static_cast<T>(v.UnboxSigned(code));
        else
            return static_cast<T>(v.UnboxUnsigned(code));
    }
};

template <class T>
requires std::is_floating_point_v<T>
struct ValueTraits<T> {
    static_assert(!std::is_same_v<T, long double>, "long double has no platform type");
    static constexpr Holding holding = Holding::ByValue;
    static constexpr TypeCode code = std::is_same_v<T, float> ? TypeCode::Single : TypeCode::Double;
    static const Type& GetType() { return TypeOf<T>(); }
    // Each float is exactly representable as a double, so storing a float this way and reading it
    // back loses nothing.
    static Value ToValue(T v) { return Value(&GetType(), static_cast<double>(v)); }
    static T FromValue(const Value& v) { return static_cast<T>(v.UnboxFloating(code)); }
};

template <>
struct ValueTraits<std::string> {
    static constexpr Holding holding = Holding::ByValue;
    static constexpr TypeCode code = TypeCode::String;
    static const Type& GetType() { return TypeOf<std::string>(); }
    static Value ToValue(const std::string& v) { return Value(&GetType(), v); }
    // Null reads as an empty string, so the two cannot be told apart afterwards;
    // std::optional<std::string> keeps the difference.
    static std::string FromValue(const Value& v) { return v.IsNull() ? std::string() : v.UnboxString(); }
};

template <>
struct ValueTraits<Vector2> : Detail::InlineTraits<Vector2, TypeCode::Vector2> {};
template <>
struct ValueTraits<Vector3> : Detail::InlineTraits<Vector3, TypeCode::Vector3> {};
template <>
struct ValueTraits<Vector4> : Detail::InlineTraits<Vector4, TypeCode::Vector4> {};
template <>
struct ValueTraits<Color> : Detail::InlineTraits<Color, TypeCode::Color> {};

template <class T>
requires std::is_enum_v<T>
struct ValueTraits<T> {
    static constexpr Holding holding = Holding::ByValue;
    static constexpr TypeCode code = TypeCode::Enum;
    static const Type& GetType() { return TypeOf<T>(); }
    static Value ToValue(T v) {
        // An unsigned 64-bit enumerator above the int64_t range wraps to a negative number and
        // wraps back on reading: 2^64 - 1 is stored as -1 and returns as 2^64 - 1.
        return Value(&GetType(), static_cast<int64_t>(static_cast<std::underlying_type_t<T>>(v)));
    }
    // An enum value of this or another enum, or an integer, as the platform unboxes them.
    static T FromValue(const Value& v) {
        // Only the Enum code is checked, not which enum, so the number carries over unchanged even
        // if T has no such member.
        if (const int64_t* raw = std::get_if<int64_t>(&v.Data()); raw && v.Code() == TypeCode::Enum)
            return static_cast<T>(*raw);
        // UInt32 and UInt64 take the unsigned path; everything else, null included, is left to
        // UnboxSigned to accept or refuse.
        if (v.Code() == TypeCode::UInt64 || v.Code() == TypeCode::UInt32)
            return static_cast<T>(v.UnboxUnsigned(TypeCode::UInt64));
        return static_cast<T>(v.UnboxSigned(TypeCode::Int64));
    }
};

template <>
struct ValueTraits<Value> {
    static constexpr Holding holding = Holding::ByValue;
    static constexpr TypeCode code = TypeCode::Any;
    static const Type& GetType() { return TypeOf<Value>(); }
    // Passed through as it is, so a Value never gets wrapped in another Value and the content
    // keeps its own type.
    static Value ToValue(const Value& v) { return v; }
    static Value FromValue(const Value& v) { return v; }
};

template <class T>
requires std::is_class_v<T>
struct ValueTraits<T*> {
    static constexpr Holding holding = Holding::Reference;
    static constexpr TypeCode code = TypeCode::Object;
    static const Type& GetType() { return TypeOf<T>(); }
    // The empty owner makes this a reference: nothing is copied or kept alive, and a Value made
    // from the pointer cannot later be read as a shared_ptr.
    static Value ToValue(T* v) { return Detail::MakeObject(v, {}); }
    // The result points into the Value's object, so it lasts only as long as that object does.
    static T* FromValue(const Value& v) { return v.IsNull() ? nullptr : Detail::CastTo<T>(v); }
};

template <class T>
struct ValueTraits<std::shared_ptr<T>> {
    static constexpr Holding holding = Holding::Shared;
    static constexpr TypeCode code = TypeCode::Object;
    static const Type& GetType() { return TypeOf<T>(); }
    // The shared_ptr passed as owner joins the reference count, so the object lives at least as
    // long as the Value.
    static Value ToValue(const std::shared_ptr<T>& v) { return Detail::MakeObject(v.get(), v); }
    // Only an owned object converts: a plain reference cannot be shared safely.
    static std::shared_ptr<T> FromValue(const Value& v) {
        if (v.IsNull()) return nullptr;
        const auto* object = std::get_if<Value::Object>(&v.Data());
        // Boxed copies have an owner too and pass this check; the shared_ptr then refers to the
        // box.
        if (!object || !object->owner) v.ThrowCast(GetType());
        // The aliasing constructor shares the existing count but points at the T part. A shared
        // Derived read as shared_ptr<Base> is still destroyed by its original deleter, whatever
        // destructor Base has.
        return std::shared_ptr<T>(object->owner, Detail::CastTo<T>(v));
    }
};

template <class E, class A>
struct ValueTraits<std::vector<E, A>> {
    static constexpr Holding holding = Holding::ByValue;
    static constexpr TypeCode code = TypeCode::List;
    static const Type& GetType() { return TypeOf<std::vector<E, A>>(); }
    static Value ToValue(const std::vector<E, A>& v) {
        Value::List items;
        items.reserve(v.size());
        // Items are converted by their own traits: class objects are boxed as copies, while
        // pointers still refer to the originals. The const reference also binds to the temporaries
        // that std::vector<bool> yields.
        for (const auto& item : v) items.push_back(ValueTraits<E>::ToValue(item));
        return Value(&GetType(), std::move(items));
    }
    static std::vector<E, A> FromValue(const Value& v) {
        if (v.IsNull()) return {};
        // Any list passes, as the element type is not compared. Each item is converted on its own,
        // and the first that does not fit throws and discards the whole result.
        if (v.Code() != TypeCode::List) v.ThrowCast(GetType());
        std::vector<E, A> out;
        out.reserve(v.Items().size());
        for (const auto& item : v.Items()) out.push_back(ValueTraits<E>::FromValue(item));
        return out;
    }
};

template <class T>
struct ValueTraits<std::optional<T>> {
    // An optional has no type or code of its own: std::optional<int32_t> reports Int32, so the
    // metadata does not show that null is allowed.
    static constexpr Holding holding = ValueTraits<T>::holding;
    static constexpr TypeCode code = ValueTraits<T>::code;
    static const Type& GetType() { return ValueTraits<T>::GetType(); }
    static Value ToValue(const std::optional<T>& v) { return v ? ValueTraits<T>::ToValue(*v) : Value(); }
    static std::optional<T> FromValue(const Value& v) {
        // Tested before T's traits see the value, since some of them turn null into a T. An
        // optional holding a null Foo* therefore comes back empty.
        if (v.IsNull()) return std::nullopt;
        return ValueTraits<T>::FromValue(v);
    }
};

// The traits of a member's or parameter's C++ type (references and const stripped).
template <class T>
using TraitsOf = ValueTraits<std::remove_cvref_t<T>>;

}  // namespace Platform::Reflection

namespace Platform {

template <class T>
Value Value::From(const T& value) {
    // A class object is copied into a box; pass a pointer or use Ref to refer to the original. A
    // string literal deduces a char array and does not compile, so wrap it in std::string.
    return Reflection::TraitsOf<T>::ToValue(value);
}

template <class T>
Value Value::Ref(T& object) {
    // Borrows the object without an owner: it must outlive the Value and its copies, and
    // As<std::shared_ptr<T>>() on it throws.
    return Reflection::Detail::MakeObject(&object, {});
}

template <class T>
T Value::As() const {
    // T is not stripped here as it is in From, so name the plain type: As<Foo>(), not As<const
    // Foo&>().
    return Reflection::ValueTraits<T>::FromValue(*this);
}

template <class T>
bool Value::Is() const {
    // Runs the whole conversion and drops the result, so testing a long list costs a full copy.
    // Null counts as a match wherever the traits accept it, as for Foo* and std::string.
    // Exceptions other than these two pass through.
    try {
        (void)As<T>();
        return true;
    } catch (const InvalidCastException&) {
        return false;
    } catch (const NullReferenceException&) {
        return false;
    }
}

template <class T>
T Value::Convert() const {
    // The other Convert overload does the work towards T's registered type; As then reads the
    // result as C++. A failure in either step reaches the caller.
    return Convert(Reflection::ValueTraits<T>::GetType()).template As<T>();
}

}  // namespace Platform
