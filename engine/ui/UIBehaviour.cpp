/*
 * Names the text anchors and looks up where a UI component lives: its rectangle from its own scene
 * object, its canvas from the parents, searched anew on each call.
 */
#include "engine/ui/UIBehaviour.h"

#include "engine/ui/Canvas.h"

namespace Engine::UI {

std::string ToString(TextAnchor value) {
    switch (value) {
        case TextAnchor::UpperLeft:
            return "UpperLeft";
        case TextAnchor::UpperCenter:
            return "UpperCenter";
        case TextAnchor::UpperRight:
            return "UpperRight";
        case TextAnchor::MiddleLeft:
            return "MiddleLeft";
        case TextAnchor::MiddleCenter:
            return "MiddleCenter";
        case TextAnchor::MiddleRight:
            return "MiddleRight";
        case TextAnchor::LowerLeft:
            return "LowerLeft";
        case TextAnchor::LowerCenter:
            return "LowerCenter";
        case TextAnchor::LowerRight:
            return "LowerRight";
    }
    // A value outside the enum, such as 9 cast to TextAnchor, comes out as its number, "9".
    return std::to_string(static_cast<int32_t>(value));
}

RectTransform* UIBehaviour::rectTransform() const {
    return sceneObject() ? sceneObject()->rectTransform() : nullptr;
}

Canvas* UIBehaviour::canvas() const {
    return GetComponentInParent<Canvas>();
}

}  // namespace Engine::UI
