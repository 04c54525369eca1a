// Members of a registered type: fields, properties and methods, with typed get, set and invoke
// through Platform::Value. Made by the registration blocks of Reflect.h; immutable afterwards.
//
//   const FieldInfo* f = TypeOf<Foo>().GetField("count");
//   f->SetValue(Value::Ref(foo), Value::From(3));
//   int32_t n = f->GetValue(Value::Ref(foo)).As<int32_t>();
//   TypeOf<Foo>().GetMethod("Add")->Invoke(Value::Ref(foo), {Value::From(2)});
//
// The target of an instance member is the object (any registered subclass of the declaring type);
// a static member ignores it. A value that does not convert to the member's type is an
// ArgumentException; exceptions thrown by the member's own code reach the caller unchanged.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/Value.h"
#include "platform/reflection/Type.h"

namespace Platform::Reflection {

enum class MemberKind : uint8_t { Field, Property, Method };
enum class Visibility : uint8_t { Public, Protected, Internal, Private };

// An instance member used without a target, or on an object of another type.
class TargetException : public Exception {
public:
    explicit TargetException(const std::string& message = "Non-static member requires a target.")
        : Exception(message) {}
    const char* TypeName() const override { return "System.Reflection.TargetException"; }
};

class TargetParameterCountException : public Exception {
public:
    explicit TargetParameterCountException(const std::string& message = "Parameter count mismatch.")
        : Exception(message) {}
    const char* TypeName() const override { return "System.Reflection.TargetParameterCountException"; }
};

class MemberInfo {
public:
    virtual ~MemberInfo();
    MemberInfo(const MemberInfo&) = delete;
    MemberInfo& operator=(const MemberInfo&) = delete;

    const std::string& Name() const { return name; }
    MemberKind Kind() const { return kind; }
    const Type& DeclaringType() const { return *declaringType; }
    bool IsStatic() const { return isStatic; }
    Visibility GetVisibility() const { return visibility; }
    bool IsPublic() const { return visibility == Visibility::Public; }
    bool IsPrivate() const { return visibility == Visibility::Private; }
    // The field's or property's type, or the method's return type ("System.Void" for none).
    const Type& ValueType() const { return *valueType; }
    Holding ValueHolding() const { return holding; }

    // Attributes in declaration order; with `inherit`, a property or method also carries the
    // inherited attributes of the base member it overrides (same name and parameter count).
    std::vector<const Attribute*> GetCustomAttributes(bool inherit = true) const;
    std::vector<const Attribute*> GetCustomAttributes(const Type& attributeType, bool inherit = true) const;
    template <class A>
    const A* GetCustomAttribute(bool inherit = true) const {
        for (const Attribute* a : GetCustomAttributes(inherit))
            if (auto* typed = dynamic_cast<const A*>(a)) return typed;
        return nullptr;
    }
    bool IsDefined(const Type& attributeType, bool inherit = true) const;

    // The number of parameters (0 for fields and properties).
    virtual size_t ParameterCount() const { return 0; }

protected:
    MemberInfo(MemberKind kind, std::string name, const Type& declaringType, const Type& valueType,
               Holding holding, bool isStatic);
    // The target as the declaring type (null for a static member), or TargetException.
    void* ResolveTarget(const Value& target) const;

private:
    friend class Detail::TypeEditor;
    const MemberInfo* Overridden() const;
    std::vector<const Attribute*> CollectAttributes(const Type* filter, bool inherit) const;

    MemberKind kind;
    std::string name;
    const Type* declaringType;
    const Type* valueType;
    Holding holding;
    bool isStatic;
    Visibility visibility = Visibility::Public;
    std::vector<std::pair<std::shared_ptr<const Attribute>, const Type*>> attributes;
};

class FieldInfo : public MemberInfo {
public:
    using Getter = std::function<Value(void* self)>;
    using Setter = std::function<void(void* self, const Value& value)>;
    FieldInfo(std::string name, const Type& declaringType, const Type& valueType, Holding holding,
              bool isStatic, Getter getter, Setter setter);

    Value GetValue(const Value& target) const;
    // InvalidOperationException for a read-only (const) field.
    void SetValue(const Value& target, const Value& value) const;
    bool IsReadOnly() const { return !setter; }

private:
    Getter getter;
    Setter setter;
};

class PropertyInfo : public MemberInfo {
public:
    using Getter = std::function<Value(void* self)>;
    using Setter = std::function<void(void* self, const Value& value)>;
    PropertyInfo(std::string name, const Type& declaringType, const Type& valueType, Holding holding,
                 bool isStatic, Getter getter, Setter setter);

    bool CanRead() const { return static_cast<bool>(getter); }
    bool CanWrite() const { return static_cast<bool>(setter); }
    // InvalidOperationException ("Property set method not found.") without a setter.
    Value GetValue(const Value& target) const;
    void SetValue(const Value& target, const Value& value) const;

private:
    Getter getter;
    Setter setter;
};

struct ParameterInfo {
    const Type* type;
    Holding holding;
};

class MethodInfo : public MemberInfo {
public:
    using Invoker = std::function<Value(void* self, const std::vector<Value>& args)>;
    MethodInfo(std::string name, const Type& declaringType, const Type& returnType, Holding holding,
               bool isStatic, std::vector<ParameterInfo> parameters, Invoker invoker);

    const Type& ReturnType() const { return ValueType(); }
    const std::vector<ParameterInfo>& GetParameters() const { return parameters; }
    size_t ParameterCount() const override { return parameters.size(); }
    // The result (null for void). TargetParameterCountException for a wrong number of arguments.
    Value Invoke(const Value& target, const std::vector<Value>& args = {}) const;

private:
    std::vector<ParameterInfo> parameters;
    Invoker invoker;
};

namespace Detail {
// A value converted to a member's C++ type, a failure reported as the platform's binder does.
[[noreturn]] void ThrowNotConvertible(const Value& value, const Type& target);
template <class T>
std::remove_cvref_t<T> ArgumentFrom(const Value& value) {
    try {
        return TraitsOf<T>::FromValue(value);
    } catch (const InvalidCastException&) {
        ThrowNotConvertible(value, TraitsOf<T>::GetType());
    } catch (const NullReferenceException&) {
        ThrowNotConvertible(value, TraitsOf<T>::GetType());
    }
}
}  // namespace Detail

}  // namespace Platform::Reflection
