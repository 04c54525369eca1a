#include "engine/ui/LayoutUtility.h"

#include <algorithm>
#include <climits>

#include "engine/core/Behaviour.h"

namespace Engine::UI {

namespace {
bool Usable(const Component* c) {
    auto* b = dynamic_cast<const Behaviour*>(c);
    return b && b->isActiveAndEnabled();
}

template <class F>
float LayoutProperty(const RectTransform* rect, F&& property) {
    if (!rect) return 0;
    float value = 0;
    int32_t best = INT32_MIN;
    for (const auto& c : rect->sceneObject()->Components()) {
        auto* e = dynamic_cast<const ILayoutElement*>(c.get());
        if (!e || !Usable(c.get())) continue;
        float v = property(*e);
        if (v < 0) continue;
        int32_t p = e->layoutPriority();
        if (p > best) {
            best = p;
            value = v;
        } else if (p == best && v > value) {
            value = v;
        }
    }
    return value;
}

void CalculateInputs(Transform* t, int axis) {
    SceneObject* o = t->sceneObject();
    if (!o->activeInHierarchy()) return;
    for (auto* child : t->Children()) CalculateInputs(child, axis);
    for (const auto& c : o->Components()) {
        auto* e = dynamic_cast<ILayoutElement*>(c.get());
        if (!e || !Usable(c.get())) continue;
        if (axis == 0)
            e->CalculateLayoutInputHorizontal();
        else
            e->CalculateLayoutInputVertical();
    }
}

void Control(Transform* t, int axis) {
    SceneObject* o = t->sceneObject();
    if (!o->activeInHierarchy()) return;
    for (const auto& c : o->Components()) {
        auto* e = dynamic_cast<ILayoutController*>(c.get());
        if (!e || !Usable(c.get())) continue;
        if (axis == 0)
            e->SetLayoutHorizontal();
        else
            e->SetLayoutVertical();
    }
    for (auto* child : t->Children()) Control(child, axis);
}
}  // namespace

namespace LayoutUtility {
float GetMinSize(const RectTransform* r, int axis) {
    return axis == 0 ? LayoutProperty(r, [](const ILayoutElement& e) { return e.minWidth(); })
                     : LayoutProperty(r, [](const ILayoutElement& e) { return e.minHeight(); });
}
float GetPreferredSize(const RectTransform* r, int axis) {
    float preferred = axis == 0 ? LayoutProperty(r, [](const ILayoutElement& e) { return e.preferredWidth(); })
                                : LayoutProperty(r, [](const ILayoutElement& e) { return e.preferredHeight(); });
    return std::max(GetMinSize(r, axis), preferred);
}
float GetFlexibleSize(const RectTransform* r, int axis) {
    return axis == 0 ? LayoutProperty(r, [](const ILayoutElement& e) { return e.flexibleWidth(); })
                     : LayoutProperty(r, [](const ILayoutElement& e) { return e.flexibleHeight(); });
}
bool IgnoresLayout(const SceneObject* object) {
    for (const auto& c : object->Components()) {
        auto* i = dynamic_cast<const ILayoutIgnorer*>(c.get());
        if (i && Usable(c.get()) && i->ignoreLayout()) return true;
    }
    return false;
}
}  // namespace LayoutUtility

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
    if (!rect || !IsAlive(rect)) return;
    CalculateInputs(rect, 0);
    Control(rect, 0);
    CalculateInputs(rect, 1);
    Control(rect, 1);
}

}  // namespace Engine::UI
