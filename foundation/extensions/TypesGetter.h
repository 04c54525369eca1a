// Lists registered types by interface, base class or generic definition, and gives the short
// display names the services manager and the in-game editor print. Every search walks all
// registered types: call it once (at discovery) and keep the result. Safe from any thread; the
// instances made by the GetClasses... calls belong to the caller.
//
//   auto types = TypesGetter::GetTypesThatImplementsInterface<IService>();
//   TypesGetter::GetSimpleName(TypeOf<std::vector<Ns::Thing>>());   // "List<Thing>"
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/reflection/Registry.h"
#include "platform/reflection/Type.h"

namespace Pelnor::Tools::Runtime::PostProcess::TypesGetter {

using Platform::Reflection::Type;

// Every type of every assembly, assembly by assembly in registration order.
std::vector<const Type*> GetAllTypes();

// The concrete (neither interface nor abstract) types that implement or derive from `type`.
std::vector<const Type*> GetTypesThatImplementsInterface(const Type& type);
template <class T>
std::vector<const Type*> GetTypesThatImplementsInterface() {
    return GetTypesThatImplementsInterface(Platform::Reflection::TypeOf<T>());
}
template <class T>
std::vector<const Type*> GetTypesThatInheritFrom() {
    return GetTypesThatImplementsInterface<T>();
}

// The types whose direct base type is generic with `type` as its generic definition.
std::vector<const Type*> GetTypesThatImplementsGenericClass(const Type& type);
template <class T>
std::vector<const Type*> GetTypesThatImplementsGenericClass() {
    return GetTypesThatImplementsGenericClass(Platform::Reflection::TypeOf<T>());
}

// One x per (x, interface of x) pair where x's base type or that interface is generic with a
// definition `openGenericType` accepts; duplicates stay, types without interfaces never appear.
std::vector<const Type*> GetAllTypesImplementingOpenGenericInterface(const Type& openGenericType);

// "Thing" for Ns.Thing, "Inner" for Ns.Outer+Inner, "List<Thing>" for a list of Ns.Thing.
std::string GetSimpleName(const Type& t);

// Whether some level of `toCheck`'s base chain (itself included, System.Object excluded) is
// generic with the same generic definition as `generic`.
bool IsSubclassOfRawGeneric(const Type& toCheck, const Type& generic);

namespace Detail {
// A new instance of each type through its parameterless constructor; MissingMethodException for
// a type without one.
template <class T>
std::vector<std::unique_ptr<T>> MakeEach(const std::vector<const Type*>& types) {
    std::vector<std::unique_ptr<T>> out;
    out.reserve(types.size());
    for (const Type* t : types) {
        if (!t->HasFactory())
            throw Platform::Reflection::MissingMethodException(
                "No parameterless constructor defined for type '" + t->FullName() + "'.");
        out.push_back(t->Create<T>());
    }
    return out;
}
}  // namespace Detail

template <class T>
std::vector<std::unique_ptr<T>> GetClassesThatImplementsInterface() {
    return Detail::MakeEach<T>(GetTypesThatImplementsInterface<T>());
}
template <class T>
std::vector<std::unique_ptr<T>> GetClassesThatInheritFrom() {
    return GetClassesThatImplementsInterface<T>();
}
template <class T>
std::vector<std::unique_ptr<T>> GetClassesThatImplementsGenericClass() {
    return Detail::MakeEach<T>(GetTypesThatImplementsGenericClass<T>());
}

}  // namespace Pelnor::Tools::Runtime::PostProcess::TypesGetter
