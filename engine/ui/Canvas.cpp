/*
 * Keeps a registry of enabled canvases, used to order drawing and to update all root canvases on
 * request. OnEnable registers a canvas and hooks it into the LateFrame phase, where a root canvas
 * rebuilds its layout before it updates its widgets, so they refresh against settled rectangles.
 * World-space roots get their screen rectangle from a placer callback handed to RectTransform.
 * OnDisable and OnDestroy both undo the registration and the hook.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutUtility.h"

namespace Engine::UI {

namespace {
// Holds raw pointers, so a canvas has to be taken out before it dies; Unregister does that.
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}
uint64_t nextSerial = 1;
int32_t worldCanvases = 0;  // live canvases in world space: none, and the screen holds every root

// False means the root is not a world-space canvas. Without a main camera the answer is still
// true, with an empty rectangle.
bool PlaceWorldCanvas(const RectTransform& root, RectTransform::RootPlacement& placement) {
    if (worldCanvases == 0) return false;
    SceneObject* o = root.sceneObject();
    Canvas* canvas = o ? o->GetComponent<Canvas>() : nullptr;
    if (!canvas || canvas->renderMode() != RenderMode::WorldSpace) return false;
    const Camera* camera = Camera::main();
    if (!camera) {
        placement = {{}, 0};
        return true;
    }
    const float k = camera->pixelsPerUnit();
    const Vector3 scale = root.lossyScale();
    const Vector2 size = root.rect().size();
    // A size of 200 x 100 at scale 0.01 and 50 pixels per unit gives 100 x 50 pixels. The absolute
    // value keeps a mirrored (negative) scale from giving a negative size.
    const float width = size.x * std::abs(scale.x) * k, height = size.y * std::abs(scale.y) * k;
    const Vector3 at = camera->WorldToScreenPoint(root.position());
    // The projected point is where the pivot lands, so the corner is found by stepping back: pivot
    // 0.5 at x 400 with width 100 starts at 350.
    placement.screenRect = {at.x - root.pivot().x * width, at.y - root.pivot().y * height, width, height};
    placement.pixelsPerUnit = k;
    return true;
}

bool InWorld(const Canvas* c) {
    return c->rootCanvas()->renderMode() == RenderMode::WorldSpace;
}

void CollectFrom(const Transform* t, std::vector<Graphic*>& out) {
    for (auto* child : t->Children()) {
        SceneObject* o = child->sceneObject();
        if (!o->activeInHierarchy()) continue;
        // A graphic may precede the Canvas in the component list, so graphics are appended first
        // and cut back to this mark if an overriding canvas turns up.
        const size_t mark = out.size();
        bool ownCanvas = false;
        for (const auto& comp : o->Components()) {
            UIBehaviour* ui = UIBehaviour::From(comp.get());
            if (!ui || !ui->enabled()) continue;
            if (Canvas* c = ui->AsCanvas(); c && c->overrideSorting()) ownCanvas = true;
            if (Graphic* g = ui->AsGraphic()) out.push_back(g);
        }
        if (ownCanvas) {
            out.resize(mark);  // it draws as a canvas of its own
            // Skips the children as well, since they belong to the nested canvas's own list.
            continue;
        }
        CollectFrom(child, out);
    }
}

}  // namespace

void Canvas::UpdateWidgets(const Transform* t) {
    SceneObject* o = t->sceneObject();
    if (!o->activeInHierarchy()) return;
    for (const auto& comp : o->Components())
        if (auto* ui = UIBehaviour::From(comp.get()); ui && ui->enabled()) ui->CanvasUpdate();
    for (auto* child : t->Children()) UpdateWidgets(child);
}

Canvas::Canvas(const Canvas& other)
    : UIBehaviour(other), order(other.order), overrideOrder(other.overrideOrder) {
    // Goes through the setter rather than copying the mode, so that a world-space copy is counted
    // in worldCanvases. Hook and serial keep their defaults until the copy is enabled.
    SetRenderMode(other.mode);
}

Canvas::~Canvas() {
    // Balances the increment in SetRenderMode; the count follows live canvases, enabled or not.
    if (mode == RenderMode::WorldSpace) --worldCanvases;
}

void Canvas::SetRenderMode(RenderMode value) {
    if (value == mode) return;
    if (value == RenderMode::WorldSpace) {
        RectTransform::SetRootPlacer(&PlaceWorldCanvas);
        ++worldCanvases;
    } else if (mode == RenderMode::WorldSpace) {
        --worldCanvases;
    }
    mode = value;
}

// The search starts at the parent, so the canvas never finds itself. One without a transform
// counts as a root.
bool Canvas::isRootCanvas() const {
    Transform* p = transform() ? transform()->parent() : nullptr;
    return !p || !p->sceneObject()->GetComponentInParent<Canvas>();
}

Canvas* Canvas::rootCanvas() const {
    // Each canvas found further up replaces the last, so the topmost wins; with none above, the
    // result is this canvas.
    Canvas* root = const_cast<Canvas*>(this);
    for (Transform* p = transform()->parent(); p; p = p->parent())
        if (auto* c = p->sceneObject()->GetComponent<Canvas>()) root = c;
    return root;
}

bool Canvas::isDrawRoot() const {
    return isRootCanvas() || overrideOrder;
}

Rect Canvas::pixelRect() const {
    auto* rt = rectTransform();
    return rt ? rt->ScreenRect()
              : Rect{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

std::vector<Graphic*> Canvas::GraphicsInDrawOrder() const {
    std::vector<Graphic*> out;
    CollectGraphics(out);
    return out;
}

void Canvas::CollectGraphics(std::vector<Graphic*>& out) const {
    SceneObject* o = sceneObject();
    if (!o || !o->activeInHierarchy()) return;
    for (const auto& comp : o->Components())
        if (auto* ui = UIBehaviour::From(comp.get()); ui && ui->enabled() && ui->AsGraphic())
            out.push_back(ui->AsGraphic());
    // Looks only at descendants, so this canvas's own overrideSorting does not drop its graphics
    // from its own list.
    CollectFrom(transform(), out);
}

std::vector<Canvas*> Canvas::SortedCanvases() {
    std::vector<Canvas*> out;
    for (auto* c : Registry())
        if (c->isActiveAndEnabled() && c->isDrawRoot()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        // The root's mode decides the group before any order is compared: a world-space canvas of
        // order 10 still draws under an overlay one of order -5.
        if (const bool world = InWorld(a); world != InWorld(b)) return world;
        if (a->order != b->order) return a->order < b->order;
        return a->enableSerial < b->enableSerial;
    });
    return out;
}

void Canvas::UpdateCanvas() {
    auto* rt = rectTransform();
    if (!rt || !isActiveAndEnabled()) return;
    // An overlay root canvas is the screen: it follows the screen's size.
    if (!dynamic_cast<RectTransform*>(rt->parent()) && mode == RenderMode::ScreenSpaceOverlay)
        rt->StretchToParent();
    LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
    UpdateWidgets(rt);
}

void Canvas::ForceUpdateCanvases() {
    // A layout pass may destroy other canvases at once.
    const std::vector<Ref<Canvas>> snapshot(Registry().begin(), Registry().end());
    // The Ref reads null for a canvas destroyed by an earlier update in this loop, and the state
    // checks are made just before each update because layout may change them too.
    for (const auto& live : snapshot)
        if (Canvas* c = live.get(); c && c->isActiveAndEnabled() && c->isRootCanvas()) c->UpdateCanvas();
}

void Canvas::OnEnable() {
    auto& reg = Registry();
    if (std::find(reg.begin(), reg.end(), this) == reg.end()) reg.push_back(this);
    // Taken anew at each enable, so re-enabling a canvas moves it above others of equal order.
    enableSerial = nextSerial++;
    if (!hookId) {
        hookHost = &Host::Current();
        hookId = hookHost->AddPhaseHook(FramePhase::LateFrame, [this] {
            // Checked each frame rather than at registration, so a canvas moved under another, or
            // out of it, changes its role without re-registering.
            if (isRootCanvas()) UpdateCanvas();
        });
    }
}

void Canvas::OnDisable() {
    Unregister();
}
void Canvas::OnDestroy() {
    Unregister();
}

// May run twice, from OnDisable and then OnDestroy: the second pass finds nothing to erase and a
// zero hookId.
void Canvas::Unregister() {
    auto& reg = Registry();
    reg.erase(std::remove(reg.begin(), reg.end(), this), reg.end());
    // The stored host is only compared until it proves to be the current one, so a host that is
    // already gone is not touched.
    if (hookId && hookHost && hookHost == Host::CurrentOrNull()) hookHost->RemovePhaseHook(hookId);
    hookId = 0;
    hookHost = nullptr;
}

}  // namespace Engine::UI
