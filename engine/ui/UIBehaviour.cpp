#include "engine/ui/UIBehaviour.h"

#include <unordered_map>

#include "engine/ui/Canvas.h"

namespace Engine::UI {

std::string ToString(TextAnchor value) {
    switch (value) {
        case TextAnchor::UpperLeft: return "UpperLeft";
        case TextAnchor::UpperCenter: return "UpperCenter";
        case TextAnchor::UpperRight: return "UpperRight";
        case TextAnchor::MiddleLeft: return "MiddleLeft";
        case TextAnchor::MiddleCenter: return "MiddleCenter";
        case TextAnchor::MiddleRight: return "MiddleRight";
        case TextAnchor::LowerLeft: return "LowerLeft";
        case TextAnchor::LowerCenter: return "LowerCenter";
        case TextAnchor::LowerRight: return "LowerRight";
    }
    return std::to_string(static_cast<int32_t>(value));
}

UIBehaviour* UIBehaviour::From(const Component* component) {
    if (!component) return nullptr;
    struct Entry {
        int32_t id;  // a new component at a freed address has another id
        UIBehaviour* ui;
    };
    static std::unordered_map<const Component*, Entry> cache;
    if (auto it = cache.find(component); it != cache.end() && it->second.id == component->GetInstanceID())
        return it->second.ui;
    if (cache.size() > (1u << 16)) cache.clear();  // entries of destroyed components pile up otherwise
    auto* ui = dynamic_cast<UIBehaviour*>(const_cast<Component*>(component));
    cache[component] = {component->GetInstanceID(), ui};
    return ui;
}

RectTransform* UIBehaviour::rectTransform() const {
    return sceneObject() ? sceneObject()->rectTransform() : nullptr;
}

Canvas* UIBehaviour::canvas() const { return GetComponentInParent<Canvas>(); }

}  // namespace Engine::UI
