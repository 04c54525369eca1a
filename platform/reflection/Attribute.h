// The base of attribute objects: typed metadata attached to a type or a member in its
// registration block (Reflect.h). An attribute type says whether it is inherited by subclasses
// and overriding members, and whether a target may carry several, with `attributeUsage(...)` in
// its own block (inherited, single by default).
//
//   struct ExposeClassAttribute : Platform::Reflection::Attribute {};
//   REFLECT_TYPE(ExposeClassAttribute, "Ns.ExposeClassAttribute", Platform::Reflection::Attribute) {}
#pragma once

namespace Platform::Reflection {

class Attribute {
public:
    virtual ~Attribute() = default;
};

}  // namespace Platform::Reflection

// Lets a type's registration block name its private members:
//   class Foo { REFLECTION_ACCESS; int secret = 0; };
namespace Platform::Reflection {
template <class T>
class TypeDescriber;
}
#define REFLECTION_ACCESS \
    template <class>      \
    friend class ::Platform::Reflection::TypeDescriber
