/*
 * Holds the process-wide table of reflected types and answers lookups by C++ type, full name,
 * assembly-qualified name or short name. A type starts as an empty shell keyed by its type_info,
 * TypeEditor fills it in, and Registry::Add then files it under its assembly and names, from which
 * point lookups can see it. List types skip that path: they are completed on first request and
 * found by their element type. All state sits in one lazily created object behind a recursive
 * lock, and Type addresses never change, so pointers handed out remain usable after the lock is
 * released.
 */
#include "platform/reflection/Registry.h"

#include <cstdio>
#include <mutex>
#include <typeindex>
#include <unordered_map>

#include "platform/reflection/Member.h"
#include "platform/reflection/Reflect.h"

namespace Platform::Reflection {

namespace {

// Serves both as the registered name of the open list definition and as the prefix by which
// FindList recognises a constructed list name.
constexpr std::string_view ListDefinitionName = "System.Collections.Generic.List`1";

struct State {
    // Re-entrant: a list lookup resolves its element's name under the same lock.
    std::recursive_mutex lock;
    // Owns all Type objects, including shells not yet registered; the other containers only point
    // into it. Rehashing moves the unique_ptrs, not the types.
    std::unordered_map<std::type_index, std::unique_ptr<Type>> byCppType;
    std::vector<std::unique_ptr<Assembly>> assemblies;
    // Holds a vector per name because different assemblies may each have a type with the same full
    // name.
    std::unordered_map<std::string, std::vector<const Type*>> byFullName;
    std::unordered_map<std::string, std::vector<const Type*>> byShortName;
    std::vector<const Type*> lists;
};

// Never destroyed: types must outlive every static object that may still look at them at exit.
State& S() {
    // Created on first use, so a registration block in any .cpp can reach it whatever order the
    // static initialisers run in.
    static State& state = *new State;
    return state;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The position of the first comma outside brackets, or npos.
size_t TopLevelComma(std::string_view s) {
    // Commas inside brackets belong to a type argument. In "L[[A, X]], Y" the comma at index 4 is
    // at depth 2 and is skipped, and the one at index 9 is returned.
    int depth = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '[')
            ++depth;
        else if (s[i] == ']')
            --depth;
        else if (s[i] == ',' && depth == 0)
            return i;
    }
    return std::string_view::npos;
}

// Both views point into the string that was split, so they must not outlive it.
struct QualifiedName {
    std::string_view type, assembly;
};

// Anything after the second comma is dropped: "Pelnor.Foo, Duel, Extra" gives type "Pelnor.Foo"
// and assembly "Duel". A name with no top-level comma, or with either part blank, gives nullopt.
std::optional<QualifiedName> SplitQualified(std::string_view name) {
    size_t comma = TopLevelComma(name);
    if (comma == std::string_view::npos) return std::nullopt;
    std::string_view rest = name.substr(comma + 1);
    size_t next = rest.find(',');
    QualifiedName q{Trim(name.substr(0, comma)), Trim(rest.substr(0, next))};
    if (q.type.empty() || q.assembly.empty()) return std::nullopt;
    return q;
}

// Resolves a constructed list name; callers already hold the lock. An argument in double brackets,
// "[[A, X]]", is looked up as "A, X" with its assembly, and one in single brackets, "[A]", by full
// name. An element that is itself a list recurses through the same functions.
const Type* FindList(std::string_view name) {
    if (name.substr(0, ListDefinitionName.size()) != ListDefinitionName) return nullptr;
    std::string_view args = name.substr(ListDefinitionName.size());
    if (args.size() < 3 || args.front() != '[' || args.back() != ']') return nullptr;
    args = args.substr(1, args.size() - 2);
    const Type* element = nullptr;
    if (args.size() >= 2 && args.front() == '[' && args.back() == ']')
        element = Registry::FindByAssemblyQualifiedName(args.substr(1, args.size() - 2));
    else
        element = Registry::FindByFullName(args);
    if (!element) return nullptr;
    // Comparing pointers is enough because each C++ type has one Type object. A list is found only
    // once its C++ type has been requested through Registry::List; if several share an element
    // type, the first created wins.
    for (const Type* list : S().lists)
        if (list->ElementType() == element) return list;
    return nullptr;
}

}  // namespace

const Type* Assembly::GetType(std::string_view fullName) const {
    for (const Type* t : types)
        if (t->FullName() == fullName) return t;
    return nullptr;
}

// Finds or creates the entry, and returns the same object on each call for a C++ type. That lets
// other types refer to it before its own registration block has run.
Type& Registry::Shell(const std::type_info& info) {
    State& s = S();
    std::lock_guard guard(s.lock);
    auto& slot = s.byCppType[std::type_index(info)];
    if (!slot) {
        slot.reset(new Type());
        slot->cppType = &info;
    }
    return *slot;
}

// The element and holding matter only when the entry is created; a later call for the same C++
// type returns the existing object. The list is marked registered here without going through Add,
// so it belongs to no Assembly's type list and GetAllTypes does not return it.
Type& Registry::List(const std::type_info& info, const Type& element, Holding holding) {
    State& s = S();
    std::lock_guard guard(s.lock);
    auto& slot = s.byCppType[std::type_index(info)];
    if (!slot) {
        slot.reset(new Type());
        Type& t = *slot;
        t.cppType = &info;
        t.name = "List`1";
        t.nameSpace = "System.Collections.Generic";
        t.assembly = CoreAssembly;
        t.code = TypeCode::List;
        t.flags = TypeFlags::Class;
        t.element = &element;
        t.elementHolding = holding;
        t.registered = true;
        s.lists.push_back(&t);
    }
    return *slot;
}

void Registry::Add(Type& type) {
    State& s = S();
    std::lock_guard guard(s.lock);
    Assembly* assembly = nullptr;
    for (auto& a : s.assemblies)
        if (a->name == type.assembly) assembly = a.get();
    if (!assembly) {
        s.assemblies.push_back(std::make_unique<Assembly>());
        assembly = s.assemblies.back().get();
        assembly->name = type.assembly;
    }
    // The clash is checked within one assembly only. The rejected type keeps its object but is not
    // marked registered, so neither name lookups nor Find by type_info return it.
    if (const Type* existing = assembly->GetType(type.fullName); existing && existing != &type) {
        // Static initialisers have no one to throw to; the first registration stays.
        std::fprintf(stderr, "reflection: type '%s' is registered twice in assembly '%s'\n",
                     type.fullName.c_str(), type.assembly.c_str());
        return;
    }
    type.registered = true;
    assembly->types.push_back(&type);
    s.byFullName[type.fullName].push_back(&type);
    s.byShortName[type.name].push_back(&type);
}

const Type* Registry::FindByAssemblyQualifiedName(std::string_view name) {
    auto q = SplitQualified(Trim(name));
    if (!q) return nullptr;
    State& s = S();
    std::lock_guard guard(s.lock);
    // Once the full name is known, only the assembly decides, and a mismatch returns null without
    // trying lists. A bracketed list name is not a key in this map and goes on to FindList.
    if (auto it = s.byFullName.find(std::string(q->type)); it != s.byFullName.end()) {
        for (const Type* t : it->second)
            if (t->AssemblyName() == q->assembly) return t;
        return nullptr;
    }
    const Type* list = FindList(q->type);
    return list && list->AssemblyName() == q->assembly ? list : nullptr;
}

const Type* Registry::FindByFullName(std::string_view name) {
    name = Trim(name);
    State& s = S();
    std::lock_guard guard(s.lock);
    if (auto it = s.byFullName.find(std::string(name)); it != s.byFullName.end()) {
        // The first assembly (in assembly order) that has the name.
        for (auto& a : s.assemblies)
            for (const Type* t : it->second)
                if (t->AssemblyName() == a->name) return t;
    }
    return FindList(name);
}

const Type* Registry::FindByShortName(std::string_view name) {
    auto all = FindAllByShortName(name);
    return all.empty() ? nullptr : all.front();
}

std::vector<const Type*> Registry::FindAllByShortName(std::string_view name) {
    State& s = S();
    std::lock_guard guard(s.lock);
    auto it = s.byShortName.find(std::string(Trim(name)));
    return it == s.byShortName.end() ? std::vector<const Type*>{} : it->second;
}

// Goes from the most specific form to the loosest, so a short name is tried only after both
// stricter readings have failed.
const Type* Registry::Find(std::string_view name) {
    if (const Type* t = FindByAssemblyQualifiedName(name)) return t;
    if (const Type* t = FindByFullName(name)) return t;
    return FindByShortName(name);
}

// Stricter than Find: without an assembly part, only a type of the core assembly is returned, and
// short names are not tried.
const Type* Registry::GetType(std::string_view name) {
    if (SplitQualified(Trim(name))) return FindByAssemblyQualifiedName(name);
    const Type* t = FindByFullName(name);
    return t && t->AssemblyName() == CoreAssembly ? t : nullptr;
}

// Uses find rather than operator[] so that asking about an unknown type does not create an entry.
// A shell still waiting for its registration counts as absent.
const Type* Registry::Find(const std::type_info& info) {
    State& s = S();
    std::lock_guard guard(s.lock);
    auto it = s.byCppType.find(std::type_index(info));
    return it != s.byCppType.end() && it->second->registered ? it->second.get() : nullptr;
}

std::vector<const Assembly*> Registry::GetAssemblies() {
    State& s = S();
    std::lock_guard guard(s.lock);
    std::vector<const Assembly*> out;
    for (auto& a : s.assemblies) out.push_back(a.get());
    return out;
}

std::vector<const Type*> Registry::GetAllTypes() {
    State& s = S();
    std::lock_guard guard(s.lock);
    std::vector<const Type*> out;
    for (auto& a : s.assemblies) out.insert(out.end(), a->types.begin(), a->types.end());
    return out;
}

namespace Detail {
// Gives the open list definition a C++ type of its own, and so a type_info key in the registry.
struct ListDefinitionTag {};

Type& ShellOf(const std::type_info& info) {
    return Registry::Shell(info);
}
const Type* RegisteredOf(const std::type_info& info) {
    return Registry::Find(info);
}
Type& ListTypeOf(const std::type_info& info, const Type& element, Holding holding) {
    return Registry::List(info, element, holding);
}

void TypeEditor::Begin(Type& type, const std::type_info& info, std::string_view fullName, TypeFlags flags,
                       TypeCode code) {
    type.cppType = &info;
    type.fullName = std::string(fullName);
    // "A.B.Outer+Inner": the namespace is "A.B", the short name "Inner".
    std::string_view outer = fullName.substr(0, fullName.find('+'));
    // "Pelnor.Outer+Inner" is cut at '+' to "Pelnor.Outer", whose last dot gives the namespace
    // "Pelnor". A plain "Foo" has neither separator, so its namespace is empty and its name is
    // "Foo".
    size_t dot = outer.rfind('.');
    type.nameSpace = dot == std::string_view::npos ? std::string() : std::string(outer.substr(0, dot));
    size_t last = fullName.find_last_of(".+");
    type.name = std::string(last == std::string_view::npos ? fullName : fullName.substr(last + 1));
    type.flags = flags;
    type.code = code;
    // An assembly that is already set is kept; assembly() in the block can still replace the
    // default, as it runs later.
    if (type.assembly.empty()) type.assembly = Registry::DefaultAssembly;
}
void TypeEditor::AddBase(Type& type, Type& base, void* (*upcast)(void*)) {
    type.bases.push_back({&base, upcast});
}
void TypeEditor::SetFactory(Type& type, void* (*create)(), void (*destroy)(void*)) {
    type.create = create;
    type.destroy = destroy;
}
void TypeEditor::SetJSONTextReader(Type& type, JSONTextReader reader) {
    type.fromJSONText = reader;
}
void TypeEditor::SetAssembly(Type& type, std::string name) {
    type.assembly = std::move(name);
}
void TypeEditor::AddFlags(Type& type, TypeFlags flags) {
    type.flags = type.flags | flags;
}
void TypeEditor::AddAttribute(Type& type, std::shared_ptr<const Attribute> attribute,
                              const Type& attributeType) {
    type.attributes.push_back({std::move(attribute), &attributeType});
}
void TypeEditor::SetUsage(Type& type, bool inherited, bool allowMultiple) {
    type.usageInherited = inherited;
    type.usageAllowMultiple = allowMultiple;
}
void TypeEditor::AddEnumMember(Type& type, std::string name, int64_t value) {
    type.enumMembers.push_back({std::move(name), value});
}
// The reference returned is to the member itself, not to its slot in the vector, so later
// additions do not invalidate it.
MemberInfo& TypeEditor::AddMember(Type& type, std::unique_ptr<MemberInfo> member) {
    type.members.push_back(std::move(member));
    return *type.members.back();
}
void TypeEditor::SetVisibility(MemberInfo& member, Visibility visibility) {
    member.visibility = visibility;
}
void TypeEditor::AddAttribute(MemberInfo& member, std::shared_ptr<const Attribute> attribute,
                              const Type& attributeType) {
    member.attributes.emplace_back(std::move(attribute), &attributeType);
}
void TypeEditor::Finish(Type& type) {
    Registry::Add(type);
}
void TypeEditor::MarkGenericDefinition(Type& type) {
    type.genericDefinition = true;
}
}  // namespace Detail

const Type& Registry::ListDefinition() {
    return TypeOf<Detail::ListDefinitionTag>();
}

// The list definition is registered with the other built-ins, here where its tag lives.
namespace {
[[maybe_unused]] const bool listDefinitionRegistered = [] {
    Type& t = Detail::ShellOf(typeid(Detail::ListDefinitionTag));
    Detail::TypeEditor::Begin(t, typeid(Detail::ListDefinitionTag), ListDefinitionName, TypeFlags::Class,
                              TypeCode::Object);
    // Must come between Begin, which would leave the default assembly in place, and Finish, which
    // files the type under whatever assembly it then has.
    Detail::TypeEditor::SetAssembly(t, Registry::CoreAssembly);
    Detail::TypeEditor::MarkGenericDefinition(t);
    Detail::TypeEditor::Finish(t);
    return true;
}();
}  // namespace

}  // namespace Platform::Reflection
