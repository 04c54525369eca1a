#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutUtility.h"

namespace Engine::UI {

namespace {
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}
uint64_t nextSerial = 1;

void CollectFrom(const Transform* t, std::vector<Graphic*>& out) {
    for (auto* child : t->Children()) {
        SceneObject* o = child->sceneObject();
        if (!o->activeInHierarchy()) continue;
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

Canvas::Canvas(const Canvas& other) : UIBehaviour(other), order(other.order), overrideOrder(other.overrideOrder) {}

bool Canvas::isRootCanvas() const {
    Transform* p = transform() ? transform()->parent() : nullptr;
    return !p || !p->sceneObject()->GetComponentInParent<Canvas>();
}

Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    for (Transform* p = transform()->parent(); p; p = p->parent())
        if (auto* c = p->sceneObject()->GetComponent<Canvas>()) root = c;
    return root;
}

bool Canvas::isDrawRoot() const { return isRootCanvas() || overrideOrder; }

Rect Canvas::pixelRect() const {
    auto* rt = rectTransform();
    return rt ? rt->ScreenRect() : Rect{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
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
        if (auto* ui = UIBehaviour::From(comp.get()); ui && ui->enabled() && ui->AsGraphic()) out.push_back(ui->AsGraphic());
    CollectFrom(transform(), out);
}

std::vector<Canvas*> Canvas::SortedCanvases() {
    std::vector<Canvas*> out;
    for (auto* c : Registry())
        if (c->isActiveAndEnabled() && c->isDrawRoot()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->order != b->order) return a->order < b->order;
        return a->enableSerial < b->enableSerial;
    });
    return out;
}

void Canvas::UpdateCanvas() {
    auto* rt = rectTransform();
    if (!rt || !isActiveAndEnabled()) return;
    // A root canvas is the screen: it follows the screen's size.
    if (!dynamic_cast<RectTransform*>(rt->parent())) rt->StretchToParent();
    LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
    UpdateWidgets(rt);
}

void Canvas::ForceUpdateCanvases() {
    auto snapshot = Registry();
    for (auto* c : snapshot)
        if (IsAlive(c) && c->isActiveAndEnabled() && c->isRootCanvas()) c->UpdateCanvas();
}

void Canvas::OnEnable() {
    auto& reg = Registry();
    if (std::find(reg.begin(), reg.end(), this) == reg.end()) reg.push_back(this);
    enableSerial = nextSerial++;
    if (!hookId) {
        hookHost = &Host::Current();
        hookId = hookHost->AddPhaseHook(FramePhase::LateFrame, [this] {
            if (isRootCanvas()) UpdateCanvas();
        });
    }
}

void Canvas::OnDisable() { Unregister(); }
void Canvas::OnDestroy() { Unregister(); }

void Canvas::Unregister() {
    auto& reg = Registry();
    reg.erase(std::remove(reg.begin(), reg.end(), this), reg.end());
    if (hookId && hookHost && hookHost == Host::CurrentOrNull()) hookHost->RemovePhaseHook(hookId);
    hookId = 0;
    hookHost = nullptr;
}

}  // namespace Engine::UI
