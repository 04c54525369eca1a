// The in-game editor's record of one marked member of one marked class: the class it was found
// in, whether it belongs to the class rather than an instance, its marker and the member. One
// record exists per member and scanned class for the life of the panel, and rows and favourites
// key on its identity, never on its value.
//
//   auto records = InGameEditor::FindExposedFields(TypeOf<RoundsSettings>());
//   records[0]->GetFavoriteKey();   // "favorite-RoundsSettings.rounds"
// Main thread only.
#pragma once
#include <memory>
#include <string>

#include "foundation/extensions/ExposeAttributes.h"
#include "platform/reflection/Member.h"
#include "platform/reflection/Type.h"

namespace Pelnor::InGame::Editor {

class ParentExposedRepresentation {
public:
    virtual ~ParentExposedRepresentation() = default;

    const Platform::Reflection::Type* type = nullptr;  // the scanned class, not the declaring one
    bool isStatic = false;
    const ParentExposeAttribute* exposeAttribute = nullptr;

    // The marker of a field or property; null for a method.
    const ParentEditableExposeAttribute* editableExposeAttribute() const {
        return dynamic_cast<const ParentEditableExposeAttribute*>(exposeAttribute);
    }
    // "favorite-" + the class's full name + "." + the member's name.
    virtual std::string GetFavoriteKey() const = 0;
    virtual const Platform::Reflection::MemberInfo* Member() const = 0;

protected:
    ParentExposedRepresentation(const Platform::Reflection::Type& type, bool isStatic,
                                const ParentExposeAttribute& marker)
        : type(&type), isStatic(isStatic), exposeAttribute(&marker) {}
    std::string KeyFor(const Platform::Reflection::MemberInfo& member) const;
};

class ExposedFieldRepresentation : public ParentExposedRepresentation {
public:
    ExposedFieldRepresentation(const Platform::Reflection::Type& type,
                               const Platform::Reflection::FieldInfo& field,
                               const ExposeFieldAttribute& marker)
        : ParentExposedRepresentation(type, field.IsStatic(), marker), field(&field) {}
    std::string GetFavoriteKey() const override { return KeyFor(*field); }
    const Platform::Reflection::MemberInfo* Member() const override { return field; }

    const Platform::Reflection::FieldInfo* field;
};

class ExposedPropertyRepresentation : public ParentExposedRepresentation {
public:
    ExposedPropertyRepresentation(const Platform::Reflection::Type& type,
                                  const Platform::Reflection::PropertyInfo& property,
                                  const ExposePropertyAttribute& marker)
        : ParentExposedRepresentation(type, property.IsStatic(), marker), property(&property) {}
    std::string GetFavoriteKey() const override { return KeyFor(*property); }
    const Platform::Reflection::MemberInfo* Member() const override { return property; }

    const Platform::Reflection::PropertyInfo* property;
};

class ExposedMethodRepresentation : public ParentExposedRepresentation {
public:
    ExposedMethodRepresentation(const Platform::Reflection::Type& type,
                                const Platform::Reflection::MethodInfo& method,
                                const ExposeMethodAttribute& marker)
        : ParentExposedRepresentation(type, method.IsStatic(), marker), method(&method) {}
    std::string GetFavoriteKey() const override { return KeyFor(*method); }
    const Platform::Reflection::MemberInfo* Member() const override { return method; }

    const Platform::Reflection::MethodInfo* method;
};

using RepresentationPtr = std::shared_ptr<ParentExposedRepresentation>;

}  // namespace Pelnor::InGame::Editor
