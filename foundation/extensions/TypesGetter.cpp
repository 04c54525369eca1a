#include "foundation/extensions/TypesGetter.h"

#include "foundation/extensions/IntrospectionExtensions.h"
#include "platform/core/Value.h"

namespace Pelnor::Tools::Runtime::PostProcess::TypesGetter {

using Platform::Reflection::Registry;

namespace {
// The generic definition of a generic type, else the type itself.
const Type* DefinitionOrSelf(const Type& t) {
    return t.IsGenericType() ? t.GenericTypeDefinition() : &t;
}

// The part after the last `c`, or all of `text` without one.
std::string AfterLast(const std::string& text, char c) {
    size_t at = text.rfind(c);
    return at == std::string::npos ? text : text.substr(at + 1);
}
}  // namespace

std::vector<const Type*> GetAllTypes() {
    return Registry::GetAllTypes();
}

std::vector<const Type*> GetTypesThatImplementsInterface(const Type& type) {
    std::vector<const Type*> out;
    for (const Type* p : GetAllTypes())
        if (type.IsAssignableFrom(*p) && !p->IsInterface() && !p->IsAbstract()) out.push_back(p);
    return out;
}

std::vector<const Type*> GetTypesThatImplementsGenericClass(const Type& type) {
    std::vector<const Type*> out;
    for (const Type* p : GetAllTypes()) {
        const Type* base = p->BaseType();
        if (base && base->IsGenericType() && base->GenericTypeDefinition() == &type) out.push_back(p);
    }
    return out;
}

std::vector<const Type*> GetAllTypesImplementingOpenGenericInterface(const Type& openGenericType) {
    std::vector<const Type*> out;
    for (const Type* x : GetAllTypes()) {
        const Type* y = x->BaseType();
        for (const Type* z : x->GetInterfaces()) {
            const bool baseMatches =
                y && y->IsGenericType() && openGenericType.IsAssignableFrom(*y->GenericTypeDefinition());
            const bool interfaceMatches =
                z->IsGenericType() && openGenericType.IsAssignableFrom(*z->GenericTypeDefinition());
            if (baseMatches || interfaceMatches) out.push_back(x);
        }
    }
    return out;
}

std::string GetSimpleName(const Type& t) {
    if (Extensions::IntrospectionExtensions::IsList(&t)) {
        // "System.Collections.Generic.List`1[Ns.Item]" gives "List<Item>".
        std::string text = t.ToString();
        std::string last = AfterLast(text.substr(text.find('[') + 1), '.');
        if (!last.empty()) last.pop_back();
        return "List<" + last + ">";
    }
    return AfterLast(AfterLast(t.FullName(), '.'), '+');
}

bool IsSubclassOfRawGeneric(const Type& toCheck, const Type& generic) {
    const Type* wanted = DefinitionOrSelf(generic);
    const Type& root = Platform::Reflection::TypeOf<Platform::Value>();
    for (const Type* level = &toCheck; level && level != &root; level = level->BaseType())
        if (level->IsGenericType() && DefinitionOrSelf(*level) == wanted) return true;
    return false;
}

}  // namespace Pelnor::Tools::Runtime::PostProcess::TypesGetter
