#include "foundation/extensions/KernixRectTrasformExtensions.h"

#include "engine/core/Time.h"

namespace Pelnor::Tools::Extensions::KernixRectTrasformExtensions {

using Platform::Vector2;

int32_t CountCornersVisibleFrom(const Engine::RectTransform* rectTransform,
                                const Engine::Camera* /*camera*/) {
    if (!Engine::IsAlive(rectTransform)) return 0;
    const Platform::Rect screen{0, 0, static_cast<float>(Engine::Screen::width()),
                                static_cast<float>(Engine::Screen::height())};
    const Platform::Rect r = rectTransform->ScreenRect();
    const Vector2 corners[4] = {
        {r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    int32_t visible = 0;
    for (const Vector2& corner : corners)
        if (screen.Contains(corner)) ++visible;
    return visible;
}

bool IsFullyVisible(const Engine::RectTransform* rectTransform) {
    return IsFullyVisibleFrom(rectTransform, nullptr);
}

bool IsFullyVisibleFrom(const Engine::RectTransform* rectTransform, const Engine::Camera* camera) {
    return CountCornersVisibleFrom(rectTransform, camera) == 4;
}

bool IsVisible(const Engine::RectTransform* rectTransform) {
    return IsVisibleFrom(rectTransform, nullptr);
}

bool IsVisibleFrom(const Engine::RectTransform* rectTransform, const Engine::Camera* camera) {
    return CountCornersVisibleFrom(rectTransform, camera) > 0;
}

Vector2 OffsetMin(const Engine::RectTransform& rt) {
    const Vector2 p = rt.anchoredPosition(), size = rt.sizeDelta(), pivot = rt.pivot();
    return {p.x - size.x * pivot.x, p.y - size.y * pivot.y};
}

Vector2 OffsetMax(const Engine::RectTransform& rt) {
    const Vector2 p = rt.anchoredPosition(), size = rt.sizeDelta(), pivot = rt.pivot();
    return {p.x + size.x * (1 - pivot.x), p.y + size.y * (1 - pivot.y)};
}

// Moving one corner changes the size and shifts the position by the pivot's share, so the other
// corner stays where it is.
void SetOffsetMin(Engine::RectTransform& rt, Vector2 value) {
    const Vector2 current = OffsetMin(rt), size = rt.sizeDelta(), p = rt.anchoredPosition(),
                  pivot = rt.pivot();
    const Vector2 d{value.x - current.x, value.y - current.y};
    rt.SetSizeDelta({size.x - d.x, size.y - d.y});
    rt.SetAnchoredPosition({p.x + d.x * (1 - pivot.x), p.y + d.y * (1 - pivot.y)});
}

void SetOffsetMax(Engine::RectTransform& rt, Vector2 value) {
    const Vector2 current = OffsetMax(rt), size = rt.sizeDelta(), p = rt.anchoredPosition(),
                  pivot = rt.pivot();
    const Vector2 d{value.x - current.x, value.y - current.y};
    rt.SetSizeDelta({size.x + d.x, size.y + d.y});
    rt.SetAnchoredPosition({p.x + d.x * pivot.x, p.y + d.y * pivot.y});
}

void SetLeft(Engine::RectTransform* rt, float left) {
    SetOffsetMin(*rt, {left, OffsetMin(*rt).y});
}
void SetRight(Engine::RectTransform* rt, float right) {
    SetOffsetMax(*rt, {-right, OffsetMax(*rt).y});
}
void SetTop(Engine::RectTransform* rt, float top) {
    SetOffsetMax(*rt, {OffsetMax(*rt).x, -top});
}
void SetBottom(Engine::RectTransform* rt, float bottom) {
    SetOffsetMin(*rt, {OffsetMin(*rt).x, bottom});
}

}  // namespace Pelnor::Tools::Extensions::KernixRectTrasformExtensions
