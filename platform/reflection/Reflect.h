// Registration of a type with the reflection registry: one block per type, in the type's own .cpp,
// at file scope (outside any namespace), with qualified names. It runs before main.
//
//   REFLECT_TYPE(Pelnor::Foo, "Pelnor.Foo", Pelnor::Base, Pelnor::IThing) {   // bases, in order
//       field("count", &Self::count);
//       field("secret", &Self::secret).access(Private);      // needs REFLECTION_ACCESS in Foo
//       property("Name", &Self::Name, &Self::SetName);       // getter, optional setter
//       method("Reset", &Self::Reset);
//       staticField("instances", &Pelnor::Foo::instances);
//       staticMethod("Make", &Pelnor::Foo::Make);
//       attribute(Pelnor::ExposeClassAttribute{});
//       field("speed", &Self::speed).attribute(Pelnor::ExposeFieldAttribute{});
//   }
//   REFLECT_INTERFACE(Pelnor::IThing, "Pelnor.IThing") { method("Run", &Self::Run); }
//   REFLECT_ENUM(Pelnor::Mode, "Pelnor.Mode") { value("Easy", Pelnor::Mode::Easy); value("Hard", Pelnor::Mode::Hard); }
//   REFLECT_TYPE(Pelnor::Outer::Inner, "Pelnor.Outer+Inner") {}    // nested types join with "+"
//
// In a block: `assembly("Name")` (default "Duel"), `kind(TypeFlags::Component)` and other kind
// flags, `attributeUsage(inherited, allowMultiple)` for attribute types, `fromJSONText(reader)` for
// a type that settings files give as a JSON tree (Type.h, JSONTextReader). A default-constructible,
// non-abstract type gets a factory. Members list in the order they are registered; every member
// is public unless `.access(Private)` (or Protected, Internal) says otherwise. Field types are those
// of ValueTraits.h; a .cpp registering an Engine::Ref<T> field includes engine/assets/Asset.h.
#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Value.h"
#include "platform/reflection/Attribute.h"
#include "platform/reflection/Member.h"
#include "platform/reflection/Registry.h"
#include "platform/reflection/Type.h"

namespace Platform::Reflection {

namespace Detail {

// Registration code writes Type and MemberInfo through these functions; MemberInfo names this
// class a friend because it has no public setters. Begin must come first, since it assigns the
// flags and names outright and would wipe earlier changes. Finish must come last, since it files
// the type under the names and assembly it has at that moment.
class TypeEditor {
public:
    static void Begin(Type& type, const std::type_info& info, std::string_view fullName, TypeFlags flags,
                      TypeCode code);
    static void AddBase(Type& type, Type& base, void* (*upcast)(void*));
    static void SetFactory(Type& type, void* (*create)(), void (*destroy)(void*));
    static void SetJSONTextReader(Type& type, JSONTextReader reader);
    static void SetAssembly(Type& type, std::string name);
    static void AddFlags(Type& type, TypeFlags flags);
    static void AddAttribute(Type& type, std::shared_ptr<const Attribute> attribute,
                             const Type& attributeType);
    static void SetUsage(Type& type, bool inherited, bool allowMultiple);
    static void AddEnumMember(Type& type, std::string name, int64_t value);
    static MemberInfo& AddMember(Type& type, std::unique_ptr<MemberInfo> member);
    static void SetVisibility(MemberInfo& member, Visibility visibility);
    static void AddAttribute(MemberInfo& member, std::shared_ptr<const Attribute> attribute,
                             const Type& attributeType);
    static void MarkGenericDefinition(Type& type);
    static void Finish(Type& type);
};

// The pointer must go back to T* before it becomes B*. With several bases, a later base can sit at
// a non-zero offset inside T, and the second cast adds that offset; reading the void* directly as
// B* would point at the wrong subobject.
template <class T, class B>
void* Upcast(void* p) {
    return static_cast<B*>(static_cast<T*>(p));
}
template <class T>
void* New() {
    return new T();
}
// Expects the exact address that New<T> returned. A pointer that went through Upcast may have been
// shifted and cannot be deleted here.
template <class T>
void Delete(void* p) {
    delete static_cast<T*>(p);
}

// Void is handled apart because it has no value for the traits to convert; its branch is discarded
// at compile time, so TraitsOf<void> is not needed.
template <class R>
const Type& ReturnTypeOf() {
    if constexpr (std::is_void_v<R>)
        return TypeOf<void>();
    else
        return TraitsOf<R>::GetType();
}
template <class R>
constexpr Holding ReturnHoldingOf() {
    if constexpr (std::is_void_v<R>)
        return Holding::ByValue;
    else
        return TraitsOf<R>::holding;
}

template <class R, class... A, class Call, size_t... I>
Value InvokeWith(const Call& call, void* self, const std::vector<Value>& args, std::index_sequence<I...>) {
    // Converts all arguments before the call, so one that fails to convert stops it with no side
    // effects from the method. The braces fix left-to-right order, so the first bad argument is
    // the one reported. The tuple also gives reference parameters something to bind to: for a
    // `const std::string&` parameter it stores a std::string that lives until the call has
    // returned.
    std::tuple<std::remove_cvref_t<A>...> converted{ArgumentFrom<A>(args[I])...};
    (void)args;
    if constexpr (std::is_void_v<R>) {
        // The cast to A&& restores each declared parameter kind: a by-value A is moved out of the
        // tuple, while an A that is an lvalue reference stays an lvalue. A method writing through
        // a non-const reference changes the tuple's copy, not the caller's args.
        call(self, static_cast<A&&>(std::get<I>(converted))...);
        return {};
    } else {
        // The result is converted while the tuple is still alive, so a method may return a
        // reference to one of its own arguments.
        return TraitsOf<R>::ToValue(call(self, static_cast<A&&>(std::get<I>(converted))...));
    }
}

}  // namespace Detail

// Chained after a member in a registration block.
class MemberBuilder {
public:
    explicit MemberBuilder(MemberInfo& member) : member(member) {}
    // A later call replaces an earlier one, unlike attribute(), which appends.
    MemberBuilder& access(Visibility visibility) {
        Detail::TypeEditor::SetVisibility(member, visibility);
        return *this;
    }
    // Copies or moves the attribute into shared, immutable storage and records its type beside it.
    // Repeated attributes are kept in call order; nothing here checks them against the attribute
    // type's allowMultiple setting.
    template <class A>
    MemberBuilder& attribute(A value) {
        static_assert(std::is_base_of_v<Attribute, A>,
                      "attributes derive from Platform::Reflection::Attribute");
        Detail::TypeEditor::AddAttribute(member, std::make_shared<const A>(std::move(value)), TypeOf<A>());
        return *this;
    }

private:
    // Stays valid while further members are registered, because the type holds each member through
    // an owning pointer and growing the list moves only the pointers.
    MemberInfo& member;
};

// The functions of a registration block.
template <class T>
class TypeBuilder {
protected:
    using Self = T;
    // Short names so that a block can write `.access(Private)` without qualifying the enum.
    static constexpr Visibility Public = Visibility::Public;
    static constexpr Visibility Protected = Visibility::Protected;
    static constexpr Visibility Internal = Visibility::Internal;
    static constexpr Visibility Private = Visibility::Private;

    explicit TypeBuilder(Type& type) : type(type) {}

    // C may be a base of T, so inherited fields can be registered on the derived type. The
    // constraint rejects function types because a pointer to a member function would otherwise
    // also match `F C::*`.
    template <class F, class C>
    requires(!std::is_function_v<F> && std::is_base_of_v<C, T>) MemberBuilder
        field(std::string name, F C::*member) {
        FieldInfo::Getter get = [member](void* self) {
            return TraitsOf<F>::ToValue(static_cast<T*>(self)->*member);
        };
        // Stays empty for a const field and for one that cannot be copy-assigned, which makes
        // IsReadOnly() true. A std::unique_ptr field, for example, is move-only and therefore
        // read-only here.
        FieldInfo::Setter set;
        if constexpr (!std::is_const_v<F> && std::is_copy_assignable_v<F>)
            set = [member](void* self, const Value& v) {
                // The conversion throws before the assignment happens, so a value of the wrong
                // type leaves the field as it was.
                static_cast<T*>(self)->*member = Detail::ArgumentFrom<F>(v);
            };
        return Add<FieldInfo>(std::move(name), TraitsOf<F>::GetType(), TraitsOf<F>::holding, false,
                              std::move(get), std::move(set));
    }

    // Captures the variable's address, not its value, so reads and writes reach the live variable.
    // It must have static lifetime, since the registry keeps the accessors until the process ends.
    template <class F>
    requires(!std::is_function_v<F>) MemberBuilder staticField(std::string name, F* variable) {
        FieldInfo::Getter get = [variable](void*) { return TraitsOf<F>::ToValue(*variable); };
        FieldInfo::Setter set;
        if constexpr (!std::is_const_v<F> && std::is_copy_assignable_v<F>)
            set = [variable](void*, const Value& v) { *variable = Detail::ArgumentFrom<F>(v); };
        return Add<FieldInfo>(std::move(name), TraitsOf<F>::GetType(), TraitsOf<F>::holding, true,
                              std::move(get), std::move(set));
    }

    // `getter` is a const member function or a callable on `const T&`; `setter` a member function
    // or a callable on `T&` taking the value.
    template <class G, class S = std::nullptr_t>
    MemberBuilder property(std::string name, G getter, S setter = nullptr) {
        using V = std::remove_cvref_t<std::invoke_result_t<G, T&>>;
        // V is the getter's result without const and reference, so a getter returning `const
        // std::string&` gives a property of type std::string. std::invoke lets the same code
        // accept a member function or a callable taking the object.
        PropertyInfo::Getter get = [getter](void* self) {
            return TraitsOf<V>::ToValue(std::invoke(getter, *static_cast<T*>(self)));
        };
        // With the default nullptr argument S is std::nullptr_t, the setter stays empty and
        // CanWrite() is false.
        PropertyInfo::Setter set;
        if constexpr (!std::is_null_pointer_v<S>)
            set = [setter](void* self, const Value& v) {
                // The incoming value is converted to the getter's type V, not to the setter's
                // parameter type. If the two differ, the setter must accept a V by ordinary C++
                // conversion.
                std::invoke(setter, *static_cast<T*>(self), Detail::ArgumentFrom<V>(v));
            };
        return Add<PropertyInfo>(std::move(name), TraitsOf<V>::GetType(), TraitsOf<V>::holding, false,
                                 std::move(get), std::move(set));
    }

    template <class G, class S = std::nullptr_t>
    MemberBuilder staticProperty(std::string name, G getter, S setter = nullptr) {
        using V = std::remove_cvref_t<std::invoke_result_t<G>>;
        PropertyInfo::Getter get = [getter](void*) { return TraitsOf<V>::ToValue(std::invoke(getter)); };
        PropertyInfo::Setter set;
        if constexpr (!std::is_null_pointer_v<S>)
            set = [setter](void*, const Value& v) { std::invoke(setter, Detail::ArgumentFrom<V>(v)); };
        return Add<PropertyInfo>(std::move(name), TraitsOf<V>::GetType(), TraitsOf<V>::holding, true,
                                 std::move(get), std::move(set));
    }

    // The lambda returns decltype(auto) so that a returned reference reaches InvokeWith as a
    // reference instead of a copy. A virtual method still dispatches to the object's override. An
    // overloaded method has to be cast to one signature, because its bare name does not select
    // one.
    template <class R, class C, class... A>
    requires std::is_base_of_v<C, T> MemberBuilder method(std::string name, R (C::*m)(A...)) {
        return AddMethod<R, A...>(std::move(name), false, [m](void* self, auto&&... a) -> decltype(auto) {
            return (static_cast<T*>(self)->*m)(std::forward<decltype(a)>(a)...);
        });
    }
    template <class R, class C, class... A>
    requires std::is_base_of_v<C, T> MemberBuilder method(std::string name, R (C::*m)(A...) const) {
        return AddMethod<R, A...>(std::move(name), false, [m](void* self, auto&&... a) -> decltype(auto) {
            return (static_cast<const T*>(self)->*m)(std::forward<decltype(a)>(a)...);
        });
    }
    // The cast drops noexcept from the pointer type, so the call resolves to the plain overload
    // above rather than back to this one.
    template <class R, class C, class... A>
    requires std::is_base_of_v<C, T> MemberBuilder method(std::string name, R (C::*m)(A...) noexcept) {
        return method(std::move(name), static_cast<R (C::*)(A...)>(m));
    }
    template <class R, class C, class... A>
    requires std::is_base_of_v<C, T> MemberBuilder method(std::string name, R (C::*m)(A...) const noexcept) {
        return method(std::move(name), static_cast<R (C::*)(A...) const>(m));
    }

    template <class R, class... A>
    MemberBuilder staticMethod(std::string name, R (*fn)(A...)) {
        return AddMethod<R, A...>(std::move(name), true, [fn](void*, auto&&... a) -> decltype(auto) {
            return fn(std::forward<decltype(a)>(a)...);
        });
    }

    // Attaches to the type itself; to mark a member, chain attribute() on the builder that its
    // registration returns.
    template <class A>
    void attribute(A value) {
        static_assert(std::is_base_of_v<Attribute, A>,
                      "attributes derive from Platform::Reflection::Attribute");
        Detail::TypeEditor::AddAttribute(type, std::make_shared<const A>(std::move(value)), TypeOf<A>());
    }
    // May stand anywhere in the block, because the type is filed under its assembly only after the
    // whole block has run.
    void assembly(std::string name) { Detail::TypeEditor::SetAssembly(type, std::move(name)); }
    // How a settings file's entry becomes a value of this type, when that is not field by field.
    void fromJSONText(JSONTextReader reader) { Detail::TypeEditor::SetJSONTextReader(type, reader); }
    // Adds to the flags already set and cannot clear one. RegisterType has by then chosen between
    // Class, ValueType and Interface, so flags given here do not affect that choice.
    void kind(TypeFlags flags) { Detail::TypeEditor::AddFlags(type, flags); }
    void attributeUsage(bool inherited, bool allowMultiple = false) {
        Detail::TypeEditor::SetUsage(type, inherited, allowMultiple);
    }
    // The number passes through the underlying type into int64_t. A uint8_t member of 255 stays
    // 255, while a uint64_t member above the int64_t maximum wraps to a negative number.
    template <class E = T>
    requires std::is_enum_v<E>
    void value(std::string name, E member) {
        Detail::TypeEditor::AddEnumMember(
            type, std::move(name), static_cast<int64_t>(static_cast<std::underlying_type_t<E>>(member)));
    }

private:
    // All member kinds are created here, so each Info constructor must take name, declaring type,
    // value type, holding and isStatic in this order, followed by its own arguments. Ownership
    // passes to the type.
    template <class Info, class... Args>
    MemberBuilder Add(std::string name, const Type& valueType, Holding holding, bool isStatic,
                      Args&&... args) {
        auto info = std::make_unique<Info>(std::move(name), type, valueType, holding, isStatic,
                                           std::forward<Args>(args)...);
        return MemberBuilder(Detail::TypeEditor::AddMember(type, std::move(info)));
    }

    template <class R, class... A, class Call>
    MemberBuilder AddMethod(std::string name, bool isStatic, Call call) {
        // The callable is captured by value because the invoker outlives the registration block.
        MethodInfo::Invoker invoker = [call](void* self, const std::vector<Value>& args) {
            return Detail::InvokeWith<R, A...>(call, self, args, std::index_sequence_for<A...>{});
        };
        // Built from the same pack A as the invoker, so the count and order match the args that
        // InvokeWith indexes. For `int Add(int, int)` there are two entries, and args[0] and
        // args[1] are read.
        std::vector<ParameterInfo> parameters{
            ParameterInfo{&TraitsOf<A>::GetType(), TraitsOf<A>::holding}...};
        return Add<MethodInfo>(std::move(name), Detail::ReturnTypeOf<R>(), Detail::ReturnHoldingOf<R>(),
                               isStatic, std::move(parameters), std::move(invoker));
    }

    Type& type;
};

// Describe has no general body; each registration block supplies the specialisation for its T.
// Deriving from TypeBuilder<T> lets the block call field(), method() and the rest unqualified.
template <class T>
class TypeDescriber : public TypeBuilder<T> {
public:
    explicit TypeDescriber(Type& type) : TypeBuilder<T>(type) {}
    void Describe();
};

namespace Detail {
// Runs during static initialisation, where the order between .cpp files is not fixed. ShellOf
// therefore hands out a stable Type object even for a base whose own block has not run yet, and
// that block fills in the same object later.
template <class T, class... Bases>
bool RegisterType(std::string_view fullName, TypeFlags flags) {
    static_assert((std::is_base_of_v<Bases, T> && ...), "a listed base is not a base class of the type");
    Type& type = ShellOf(typeid(T));
    // A C++ class with a pure virtual function is marked Abstract without the block saying so. An
    // interface ends up as Interface and Abstract but not Class.
    if (std::is_abstract_v<T> || HasFlag(flags, TypeFlags::Interface)) flags = flags | TypeFlags::Abstract;
    if constexpr (std::is_enum_v<T>) {
        flags = flags | TypeFlags::ValueType;
    } else if (!HasFlag(flags, TypeFlags::Interface) && !HasFlag(flags, TypeFlags::ValueType)) {
        flags = flags | TypeFlags::Class;
    }
    TypeEditor::Begin(type, typeid(T), fullName, flags,
                      std::is_enum_v<T> ? TypeCode::Enum : TypeCode::Object);
    (TypeEditor::AddBase(type, ShellOf(typeid(Bases)), &Upcast<T, Bases>), ...);
    // Constructibility is judged from outside the class, so a private default constructor means no
    // factory. Enums get none either, as they are not class types.
    if constexpr (std::is_class_v<T> && std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        TypeEditor::SetFactory(type, &New<T>, &Delete<T>);
    TypeDescriber<T> describer(type);
    describer.Describe();
    TypeEditor::Finish(type);
    // The result carries no information; it exists so that a static variable's initialiser can
    // make the call.
    return true;
}
}  // namespace Detail

}  // namespace Platform::Reflection

// Two steps are needed because ## pastes its operands unexpanded; going through REFLECT_CAT turns
// __LINE__ into its number first.
#define REFLECT_CAT2(a, b) a##b
#define REFLECT_CAT(a, b) REFLECT_CAT2(a, b)
#define REFLECT_DEFINE(T, fullName, flags, ...)                                                      \
    template <>                                                                                      \
    void ::Platform::Reflection::TypeDescriber<T>::Describe();                                       \
    [[maybe_unused]] static const bool REFLECT_CAT(reflectRegistered_, __LINE__) =                   \
        ::Platform::Reflection::Detail::RegisterType<T __VA_OPT__(, ) __VA_ARGS__>(fullName, flags); \
    template <>                                                                                      \
    void ::Platform::Reflection::TypeDescriber<T>::Describe()

#define REFLECT_TYPE(T, fullName, ...) \
    REFLECT_DEFINE(T, fullName, ::Platform::Reflection::TypeFlags::None __VA_OPT__(, ) __VA_ARGS__)
#define REFLECT_INTERFACE(T, fullName, ...) \
    REFLECT_DEFINE(T, fullName, ::Platform::Reflection::TypeFlags::Interface __VA_OPT__(, ) __VA_ARGS__)
// A struct copied by value (the platform's value types).
#define REFLECT_STRUCT(T, fullName, ...) \
    REFLECT_DEFINE(T, fullName, ::Platform::Reflection::TypeFlags::ValueType __VA_OPT__(, ) __VA_ARGS__)
// Needs no flag of its own, as RegisterType recognises an enum from T and adds ValueType.
#define REFLECT_ENUM(T, fullName) REFLECT_DEFINE(T, fullName, ::Platform::Reflection::TypeFlags::None)
