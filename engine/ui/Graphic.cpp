#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"

namespace Engine::UI {

namespace {
Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}
}  // namespace

bool Graphic::ClipRect(Rect& out) const {
    bool any = false;
    const Transform* self = transform();
    for (const Transform* t = self ? self->parent() : nullptr; t; t = t->parent()) {
        // A scroll view clips what lies inside its viewport (the viewport itself is not clipped).
        ScrollRect* scroll = nullptr;
        for (const auto& c : t->sceneObject()->Components())
            if (UIBehaviour* ui = UIBehaviour::From(c.get()); ui && ui->AsScrollRect() && ui->enabled())
                scroll = ui->AsScrollRect();
        if (!scroll) continue;
        RectTransform* viewport = scroll->viewportRect();
        if (!viewport || viewport == self || !self->IsChildOf(viewport)) continue;
        Rect r = viewport->ScreenRect();
        out = any ? Intersect(out, r) : r;
        any = true;
    }
    return any;
}

Graphic::DrawState Graphic::drawState() const {
    DrawState s;
    auto* rt = rectTransform();
    if (!rt) return s;
    s.rect = rt->ScreenRect();
    s.color = {baseColor.r * tint.r, baseColor.g * tint.g, baseColor.b * tint.b,
               baseColor.a * tint.a * CanvasGroup::AlphaAt(sceneObject())};
    s.clipped = ClipRect(s.clip);
    s.visible = isActiveAndEnabled() &&
                (!s.clipped || (s.clip.width > 0 && s.clip.height > 0 && s.clip.Overlaps(s.rect)));
    return s;
}

bool Graphic::Raycast(Vector2 p) const {
    if (!raycastable || !isActiveAndEnabled()) return false;
    auto* rt = rectTransform();
    if (!rt || !rt->ScreenRect().Contains(p)) return false;
    Rect clip;
    if (ClipRect(clip) && !clip.Contains(p)) return false;
    return CanvasGroup::BlocksRaycastsAt(sceneObject());
}

}  // namespace Engine::UI
