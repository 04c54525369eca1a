// One row of the in-game editor's tree: a group header, an instance header or a member row (a
// field or property with its value editor, or a method with a call button). Any member row can be
// starred; the star is stored per member and instance in the data cache and the starred rows are
// copied into the panel's favourites strip.
//
// The kind follows from the fields: a group header has neither `instance` nor `representation`,
// an instance header has `instance` (the static node's header has neither), a member row has
// `representation`. Main thread only.
#pragma once
#include <memory>
#include <string>

#include "devtools/editor/ExposedRepresentations.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Behaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "platform/core/Value.h"

namespace Pelnor::InGame::Editor {

class TypeSerialization;

struct InGameEditorCellRefs {
    Engine::Color groupColor{0.16f, 0.16f, 0.18f, 1};
    Engine::Color instanceColor{0.22f, 0.22f, 0.25f, 1};
    Engine::Color evenColor{0.30f, 0.30f, 0.33f, 1};
    Engine::Color oddColor{0.26f, 0.26f, 0.29f, 1};
    float indentSize = 25;
    Engine::Ref<Engine::RectTransform> cellContent, cellSubContentHolder, indentedContent;
    Engine::Ref<Engine::UI::Text> text;
    Engine::Ref<Engine::UI::Button> button;
    Engine::Ref<Engine::UI::RawImage> bgRawImage;
    Engine::Ref<Engine::RectTransform> arrowImage;
    Engine::Ref<Engine::UI::Button> favButton;
    Engine::Ref<Engine::UI::Image> favButtonImg;
    std::shared_ptr<Engine::Sprite> favSelectedImg, favNotSelectedImg;
    Engine::Ref<Engine::UI::Button> methodInvokeButton;
    Engine::Ref<Engine::RectTransform> serializationHolder;

    void Remap(const Engine::CloneMap& map);
};

class InGameEditorCell : public Engine::Behaviour {
    ENGINE_CLONEABLE(InGameEditorCell)
public:
    InGameEditorCell() = default;

    InGameEditorCellRefs refs;
    std::string groupName;
    Engine::Ref<Engine::Object> instance;  // null for static members and on group headers
    const Platform::Reflection::Type* classType = nullptr;
    const Platform::Reflection::MethodInfo* methodInfo = nullptr;
    const Platform::Reflection::FieldInfo* fieldInfo = nullptr;
    const Platform::Reflection::PropertyInfo* propertyInfo = nullptr;
    RepresentationPtr representation;
    Engine::Ref<TypeSerialization> typeSerialization;
    bool isInFavoriteView = false;

    void SetupGroupCell(const std::optional<std::string>& groupName);
    void SetupInstanceCell(const std::string& groupName, Engine::Object* o, const std::string& txt);
    void SetupIndent(int32_t indentLevel);
    void SetupFieldCell(const Platform::Reflection::Type& type,
                        const std::shared_ptr<ExposedFieldRepresentation>& field, Engine::Object* obj,
                        bool favorite);
    void SetupPropertyCell(const Platform::Reflection::Type& type,
                           const std::shared_ptr<ExposedPropertyRepresentation>& property,
                           Engine::Object* obj, bool favorite);
    void SetupMethodCell(const Platform::Reflection::Type& type,
                         const std::shared_ptr<ExposedMethodRepresentation>& method, Engine::Object* obj,
                         bool favorite);

    // The member's type, or null on headers and method rows.
    const Platform::Reflection::Type* ValueType() const;
    // The member's current value on the row's instance (null on headers and method rows).
    Platform::Value Value() const;
    // Writes the live object: a field, or a property with a setter; anything else is ignored.
    void SetValue(const Platform::Value& value);
    void UpdateVisualValue();

    // "favorite-<class>.<member>_<instance suffix>".
    std::string GetFavoriteCacheKey() const;
    bool IsFavorite() const;
    void SetFavorite();
    void UnsetFavorite();
    void ToggleFavorite();
    void UpdateFavoriteUI();

    void ToggleChildrenVisibility() { ToggleChildrenVisibility(true); }
    void ToggleChildrenVisibility(bool forceRebuildLayout);
    void SetChildrenVisibility(bool visible, bool forceRebuildLayout);
    void RebuildLayout();

    // The colours, value and star of a row that became active (run at once for a new favourite copy).
    void EnableStep();
    // Calls the method of a method row on its instance, without arguments.
    void InvokeMethod();

    void RemapReferences(const Engine::CloneMap& map) override;

protected:
    void Awake() override;
    void OnEnable() override { EnableStep(); }

private:
    // The prefix of a favourite copy's label: "Static", the instance's name, or nothing.
    std::string CellInstanceName() const;
    void SetupMemberCell(const Platform::Reflection::Type& type, RepresentationPtr record,
                         Engine::Object* obj, bool favorite, const std::string& label);
    Platform::Value Target() const;
};

}  // namespace Pelnor::InGame::Editor
