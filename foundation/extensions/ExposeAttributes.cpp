/*
 * Registers the editor's marker attributes with the reflection system, under string names. The
 * registrations follow the C++ class tree: each names its base and lists only the options its own
 * class declares, so a new option belongs in the block of the class that declares it.
 */
#include "foundation/extensions/ExposeAttributes.h"

#include "platform/reflection/Reflect.h"

REFLECT_TYPE(Pelnor::InGame::Editor::ExposeClassAttribute, "Pelnor.InGame.Editor.ExposeClassAttribute",
             Platform::Reflection::Attribute) {
    attributeUsage(true, false);
}

REFLECT_TYPE(Pelnor::InGame::Editor::ParentExposeAttribute, "Pelnor.InGame.Editor.ParentExposeAttribute",
             Platform::Reflection::Attribute) {
    // Matches the protected constructor: this type only carries shared options and is not a marker
    // by itself.
    kind(Platform::Reflection::TypeFlags::Abstract);
    attributeUsage(true, false);
    // The string is separate from the member's name, so renaming the C++ member leaves the
    // registered name as it was.
    field("ForceFavorite", &Self::ForceFavorite);
    field("GroupName", &Self::GroupName);
    field("AutoUpdateRealTime", &Self::AutoUpdateRealTime);
    field("AutoUpdateFrames", &Self::AutoUpdateFrames);
}

REFLECT_TYPE(Pelnor::InGame::Editor::ParentEditableExposeAttribute,
             "Pelnor.InGame.Editor.ParentEditableExposeAttribute",
             Pelnor::InGame::Editor::ParentExposeAttribute) {
    kind(Platform::Reflection::TypeFlags::Abstract);
    attributeUsage(true, false);
    field("ReadOnly", &Self::ReadOnly);
    field("Slider", &Self::Slider);
    field("Min", &Self::Min);
    field("Max", &Self::Max);
    field("Shifter", &Self::Shifter);
    field("ShifterValue", &Self::ShifterValue);
}

// Adds no options itself; its ten come from the two parents, four general and six for editing.
REFLECT_TYPE(Pelnor::InGame::Editor::ExposeFieldAttribute, "Pelnor.InGame.Editor.ExposeFieldAttribute",
             Pelnor::InGame::Editor::ParentEditableExposeAttribute) {
    attributeUsage(true, false);
}

REFLECT_TYPE(Pelnor::InGame::Editor::ExposePropertyAttribute, "Pelnor.InGame.Editor.ExposePropertyAttribute",
             Pelnor::InGame::Editor::ParentEditableExposeAttribute) {
    attributeUsage(true, false);
}

// Derives from the general parent directly, so method markers have no range, slider, shifter or
// read-only option.
REFLECT_TYPE(Pelnor::InGame::Editor::ExposeMethodAttribute, "Pelnor.InGame.Editor.ExposeMethodAttribute",
             Pelnor::InGame::Editor::ParentExposeAttribute) {
    attributeUsage(true, false);
}
