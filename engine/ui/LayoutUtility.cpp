/*
 * Answers what size an object wants, from the layout elements among its components, and runs the
 * layout pass over a subtree. The size queries look at one object only and do not recurse; a
 * group's numbers already cover its children because the pass computes inputs from the leaves up.
 * The pass then lets controllers set rectangles from the top down, first for the width and then
 * for the height. Disabled behaviours and inactive objects take no part.
 */
#include "engine/ui/LayoutUtility.h"

#include <algorithm>
#include <climits>

#include "engine/core/Behaviour.h"
#include "engine/ui/UIBehaviour.h"

namespace Engine::UI {

namespace {
// The component as a UI behaviour that takes part in layout now, else null.
UIBehaviour* Usable(Component* c) {
    UIBehaviour* ui = UIBehaviour::From(c);
    return ui && ui->isActiveAndEnabled() ? ui : nullptr;
}

// Picks one size among the object's elements: the highest priority wins, and the larger value wins
// a tie. Negative values are skipped before priorities are compared, so an element of priority 1
// reporting -1 leaves the 80 of a priority 0 element standing, while one reporting 50 replaces it
// though it is smaller. The result is 0 for a null rect or when no element sets the size.
template <class F>
float LayoutProperty(const RectTransform* rect, F&& property) {
    if (!rect) return 0;
    float value = 0;
    int32_t best = INT32_MIN;
    for (const auto& c : rect->sceneObject()->Components()) {
        UIBehaviour* ui = Usable(c.get());
        const ILayoutElement* e = ui ? ui->AsLayoutElement() : nullptr;
        if (!e) continue;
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

// Children come before the object's own components, because a group adds up sizes that its
// children must have computed already. An inactive object ends the descent for its whole subtree.
void CalculateInputs(Transform* t, int axis) {
    SceneObject* o = t->sceneObject();
    if (!o->activeInHierarchy()) return;
    for (auto* child : t->Children()) CalculateInputs(child, axis);
    for (const auto& c : o->Components()) {
        UIBehaviour* ui = Usable(c.get());
        ILayoutElement* e = ui ? ui->AsLayoutElement() : nullptr;
        if (!e) continue;
        if (axis == 0)
            e->CalculateLayoutInputHorizontal();
        else
            e->CalculateLayoutInputVertical();
    }
}

// The reverse order of CalculateInputs: the object's controllers size its children first, so that
// a nested group divides up the rectangle it has just been given.
void Control(Transform* t, int axis) {
    SceneObject* o = t->sceneObject();
    if (!o->activeInHierarchy()) return;
    for (const auto& c : o->Components()) {
        UIBehaviour* ui = Usable(c.get());
        ILayoutController* e = ui ? ui->AsLayoutController() : nullptr;
        if (!e) continue;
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
    float preferred = axis == 0
                          ? LayoutProperty(r, [](const ILayoutElement& e) { return e.preferredWidth(); })
                          : LayoutProperty(r, [](const ILayoutElement& e) { return e.preferredHeight(); });
    // Min and preferred may come from different elements, so preferred can turn out smaller and is
    // raised here.
    return std::max(GetMinSize(r, axis), preferred);
}
float GetFlexibleSize(const RectTransform* r, int axis) {
    return axis == 0 ? LayoutProperty(r, [](const ILayoutElement& e) { return e.flexibleWidth(); })
                     : LayoutProperty(r, [](const ILayoutElement& e) { return e.flexibleHeight(); });
}
void GetSizes(const RectTransform* r, int axis, float& min, float& preferred, float& flexible) {
    // The same choice as LayoutProperty, for three properties in one pass.
    float value[3] = {0, 0, 0};
    int32_t best[3] = {INT32_MIN, INT32_MIN, INT32_MIN};
    if (r) {
        for (const auto& c : r->sceneObject()->Components()) {
            UIBehaviour* ui = Usable(c.get());
            const ILayoutElement* e = ui ? ui->AsLayoutElement() : nullptr;
            if (!e) continue;
            const float v[3] = {axis == 0 ? e->minWidth() : e->minHeight(),
                                axis == 0 ? e->preferredWidth() : e->preferredHeight(),
                                axis == 0 ? e->flexibleWidth() : e->flexibleHeight()};
            const int32_t p = e->layoutPriority();
            // Each property keeps its own best priority, so the three results can come from
            // different elements. One that sets only the preferred width leaves min and flexible
            // to the others.
            for (int k = 0; k < 3; ++k) {
                if (v[k] < 0) continue;
                if (p > best[k]) {
                    best[k] = p;
                    value[k] = v[k];
                } else if (p == best[k] && v[k] > value[k]) {
                    value[k] = v[k];
                }
            }
        }
    }
    // Without a rect or a usable element all three results are 0, so the out parameters are
    // written in every case.
    min = value[0];
    preferred = std::max(value[0], value[1]);
    flexible = value[2];
}

bool IgnoresLayout(const SceneObject* object) {
    for (const auto& c : object->Components()) {
        UIBehaviour* ui = Usable(c.get());
        const ILayoutIgnorer* i = ui ? ui->AsLayoutIgnorer() : nullptr;
        // One enabled ignorer that says yes is enough; priorities play no part.
        if (i && i->ignoreLayout()) return true;
    }
    return false;
}
}  // namespace LayoutUtility

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
    if (!rect || !IsAlive(rect)) return;
    // The vertical inputs must wait until the horizontal sizes are set, since a height may depend
    // on the width, as with wrapped text. Swapping the middle two steps would compute heights from
    // the previous widths.
    CalculateInputs(rect, 0);
    Control(rect, 0);
    CalculateInputs(rect, 1);
    Control(rect, 1);
}

}  // namespace Engine::UI
