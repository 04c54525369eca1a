// The in-game editor's exposure markers: a class marker, and member markers with display options,
// declared where the class or member is registered. They carry options and no behaviour; every
// marker is inherited by subclasses and overriding members. They sit in the toolkit, beside the
// reflection attributes they are, so that any folder marks its members without knowing the editor.
//
//   REFLECT_TYPE(GameTimeSettings, "GameTimeSettings", Engine::Asset) {
//       attribute(Pelnor::InGame::Editor::ExposeClassAttribute{});
//       field("readyTime", &Self::readyTime).attribute(Pelnor::InGame::Editor::ExposeFieldAttribute{});
//   }
#pragma once
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "platform/reflection/Attribute.h"

namespace Pelnor::InGame::Editor {

class ExposeClassAttribute : public Platform::Reflection::Attribute {};

// Options of every member marker.
class ParentExposeAttribute : public Platform::Reflection::Attribute {
public:
    bool ForceFavorite = false;            // the member's rows are always favourites
    std::optional<std::string> GroupName;  // absent or empty: the class's short name
    float AutoUpdateRealTime = 0;          // re-read every that many real seconds when above 0
    int32_t AutoUpdateFrames = 0;          // re-read every that many frames when above 0

protected:
    ParentExposeAttribute() = default;
};

// Options of field and property markers.
class ParentEditableExposeAttribute : public ParentExposeAttribute {
public:
    bool ReadOnly = false;
    bool Slider = false;
    float Min = std::numeric_limits<float>::lowest();  // in force only above the default
    float Max = std::numeric_limits<float>::max();     // in force only below the default
    bool Shifter = false;
    float ShifterValue = 1;

protected:
    ParentEditableExposeAttribute() = default;
};

class ExposeFieldAttribute : public ParentEditableExposeAttribute {};
class ExposePropertyAttribute : public ParentEditableExposeAttribute {};
class ExposeMethodAttribute : public ParentExposeAttribute {};

}  // namespace Pelnor::InGame::Editor
