/*
 * Keeps a process-wide list of enabled renderers and works out where each sprite lies and in which
 * order they draw. OnEnable and OnDisable maintain the list, and SortedRenderers filters and sorts
 * it anew at each call. ScreenRect builds on bounds, which builds on the mirroring tests, so a
 * change to mirroring reaches all three.
 */
#include "engine/media/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Camera.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Stage.h"

namespace Engine {

namespace {
// Enabled renderers, in the order they were enabled.
std::vector<SpriteRenderer*>& Enabled() {
    static std::vector<SpriteRenderer*> renderers;
    return renderers;
}

// The renderer's place in the hierarchy: its stage's load position, then the sibling index of
// each transform from the root down; ordering these orders renderers as the hierarchy lists them.
std::vector<int32_t> HierarchyKey(const SpriteRenderer& r) {
    // Sibling indices are collected from the object upwards, then the stage position, and the
    // reversal puts the stage first. Indices 2 and then 1 below it in the first loaded stage give
    // {0, 2, 1}. Without a host or a loaded stage the first entry is -1, which sorts before every
    // loaded stage.
    std::vector<int32_t> key;
    for (const Transform* t = r.transform(); t; t = t->parent()) key.push_back(t->GetSiblingIndex());
    int32_t stageAt = -1;
    if (auto* host = Host::CurrentOrNull(); host && r.sceneObject()) {
        const auto& stages = host->stageManager().loadedStages();
        for (size_t i = 0; i < stages.size(); ++i)
            if (stages[i].get() == r.sceneObject()->stage()) stageAt = static_cast<int32_t>(i);
    }
    key.push_back(stageAt);
    std::reverse(key.begin(), key.end());
    return key;
}
}  // namespace

SpriteRenderer::~SpriteRenderer() {
    // The list holds plain pointers, so a destroyed renderer must not stay in it; erasing an
    // absent one does nothing.
    std::erase(Enabled(), this);
}

void SpriteRenderer::OnEnable() {
    if (std::find(Enabled().begin(), Enabled().end(), this) == Enabled().end()) Enabled().push_back(this);
}

void SpriteRenderer::OnDisable() {
    std::erase(Enabled(), this);
}

bool SpriteRenderer::mirroredX() const {
    // The two mirrorings cancel out: flipX together with a negative x scale shows the sprite
    // unmirrored.
    return mirrorX != (transform()->lossyScale().x < 0);
}
bool SpriteRenderer::mirroredY() const {
    return mirrorY != (transform()->lossyScale().y < 0);
}

Rect SpriteRenderer::bounds() const {
    const Vector3 at = transform()->position();
    if (!shown) return {at.x, at.y, 0, 0};
    const Vector3 scale = transform()->lossyScale();
    const Rect pixels = shown->rect();
    // The size uses the absolute scale, so it stays positive when mirrored. A sprite 100 pixels
    // wide at 100 pixels per unit and scale -2 is 2 units wide; with pivot x 0.25 and no flipX its
    // left edge lies 0.75 * 2 = 1.5 units left of the position.
    const float width = pixels.width / shown->pixelsPerUnit() * std::abs(scale.x);
    const float height = pixels.height / shown->pixelsPerUnit() * std::abs(scale.y);
    // Mirroring puts the pivot's share of the sprite on the other side of the position.
    const float left = mirroredX() ? 1 - shown->pivot().x : shown->pivot().x;
    const float below = mirroredY() ? 1 - shown->pivot().y : shown->pivot().y;
    return {at.x - left * width, at.y - below * height, width, height};
}

Rect SpriteRenderer::ScreenRect(const Camera* camera) const {
    if (!camera) camera = Camera::main();
    if (!camera || !shown) return {};
    const Rect world = bounds();
    // Only the lower left corner is projected; the size follows from the camera's pixels per unit,
    // the same for both axes.
    const Vector3 low = camera->WorldToScreenPoint({world.x, world.y, 0});
    const float k = camera->pixelsPerUnit();
    return {low.x, low.y, world.width * k, world.height * k};
}

std::vector<SpriteRenderer*> SpriteRenderer::SortedRenderers() {
    struct Entry {
        SpriteRenderer* renderer;
        std::vector<int32_t> key;
    };
    // Keys are built once per renderer, so comparisons do not walk the hierarchy again.
    std::vector<Entry> entries;
    for (SpriteRenderer* r : Enabled())
        if (r->shown && r->isActiveAndEnabled()) entries.push_back({r, HierarchyKey(*r)});
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.renderer->order != b.renderer->order) return a.renderer->order < b.renderer->order;
        // Keys compare entry by entry and a shorter prefix comes first, so a parent draws before,
        // and thus beneath, its children.
        return a.key < b.key;
    });
    std::vector<SpriteRenderer*> out;
    out.reserve(entries.size());
    for (auto& e : entries) out.push_back(e.renderer);
    return out;
}

}  // namespace Engine
