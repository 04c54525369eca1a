// The type registry: every registered type by name, grouped in assemblies (code units).
// Registration runs in static initialisers (Reflect.h), so the registry is complete before main;
// lookups may come from any thread.
//
//   const Type* t = Registry::Find("Pelnor.Foo");                  // any name form
//   Registry::FindByAssemblyQualifiedName("Pelnor.Foo, Duel");       // version parts are ignored
//   Registry::FindByShortName("Foo");
//   Registry::GetType("System.Int32");   // the platform's rule: assembly-qualified, or a core type
#pragma once
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/reflection/Type.h"

namespace Platform::Reflection {

class Assembly {
public:
    const std::string& Name() const { return name; }
    // Types in registration order.
    const std::vector<const Type*>& GetTypes() const { return types; }
    const Type* GetType(std::string_view fullName) const;

private:
    friend class Registry;
    std::string name;
    std::vector<const Type*> types;
};

class Registry {
public:
    // The assembly of the platform's built-in types ("System.Int32", "System.String", ...).
    static constexpr const char* CoreAssembly = "mscorlib";
    // The assembly of a registered type that names none.
    static constexpr const char* DefaultAssembly = "Duel";

    // "Full.Name, Assembly[, Version=..., Culture=..., PublicKeyToken=...]".
    static const Type* FindByAssemblyQualifiedName(std::string_view name);
    // "Ns.Outer+Inner", or a list form "System.Collections.Generic.List`1[[...]]"; the first
    // assembly that has it.
    static const Type* FindByFullName(std::string_view name);
    // The first registered type of that short name.
    static const Type* FindByShortName(std::string_view name);
    static std::vector<const Type*> FindAllByShortName(std::string_view name);
    // Assembly-qualified, then full, then short name.
    static const Type* Find(std::string_view name);
    // The platform's own lookup: an assembly-qualified name, or the full name of a core type.
    static const Type* GetType(std::string_view name);
    // The registered type of a C++ type, or null.
    static const Type* Find(const std::type_info& info);

    // Assemblies in the order their first type registered; types assembly by assembly.
    static std::vector<const Assembly*> GetAssemblies();
    static std::vector<const Type*> GetAllTypes();
    // "System.Collections.Generic.List`1", the generic definition of every list type.
    static const Type& ListDefinition();

private:
    friend class Detail::TypeEditor;
    friend Type& Detail::ShellOf(const std::type_info&);
    friend const Type* Detail::RegisteredOf(const std::type_info&);
    friend Type& Detail::ListTypeOf(const std::type_info&, const Type&, Holding);
    static Type& Shell(const std::type_info& info);
    static Type& List(const std::type_info& info, const Type& element, Holding holding);
    static void Add(Type& type);
};

}  // namespace Platform::Reflection
