#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/log/Debug.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace Engine::UI {

namespace {
std::vector<EventSystem*>& Registry() {
    static std::vector<EventSystem*> systems;
    return systems;
}

bool Usable(const Component* c) {
    auto* b = dynamic_cast<const Behaviour*>(c);
    return b && b->isActiveAndEnabled();
}

template <class H>
bool HasHandler(const SceneObject* o) {
    if (!o || !IsAlive(o) || !o->activeInHierarchy()) return false;
    for (const auto& c : o->Components())
        if (dynamic_cast<H*>(c.get()) && Usable(c.get())) return true;
    return false;
}

// The first object from `start` upwards that handles H.
template <class H>
SceneObject* HandlerFor(SceneObject* start) {
    for (Transform* t = start && IsAlive(start) ? start->transform() : nullptr; t; t = t->parent())
        if (HasHandler<H>(t->sceneObject())) return t->sceneObject();
    return nullptr;
}

// Calls `call` on every enabled H of `o` (over a snapshot: a handler may add components).
template <class H, class F>
bool Execute(SceneObject* o, F&& call) {
    if (!HasHandler<H>(o)) return false;
    // A handler may destroy its object, or another handler, at once.
    const Ref<SceneObject> live(o);
    std::vector<std::pair<Ref<Component>, H*>> handlers;
    for (const auto& c : o->Components())
        if (auto* h = dynamic_cast<H*>(c.get()); h && Usable(c.get())) handlers.emplace_back(c.get(), h);
    for (const auto& [component, h] : handlers) {
        if (!live) break;
        if (component) call(*h);
    }
    return true;
}

template <class H, class F>
SceneObject* ExecuteHierarchy(SceneObject* start, F&& call) {
    SceneObject* target = HandlerFor<H>(start);
    if (target) Execute<H>(target, std::forward<F>(call));
    return target;
}
}  // namespace

EventSystem* EventSystem::current() {
    for (auto* e : Registry())
        if (e->isActiveAndEnabled()) return e;
    return nullptr;
}

EventSystem& EventSystem::EnsureCurrent() {
    if (auto* e = current()) return *e;
    return SceneObject::Create("EventSystem")->AddComponent<EventSystem>();
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 p) {
    std::vector<RaycastResult> hits;
    auto canvases = Canvas::SortedCanvases();
    std::vector<Graphic*> graphics;
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        graphics.clear();
        (*it)->CollectGraphics(graphics);
        for (size_t i = graphics.size(); i-- > 0;) {
            Graphic* g = graphics[i];
            if (!g->Raycast(p)) continue;
            hits.push_back({g, g->sceneObject(), *it, (*it)->sortingOrder(), static_cast<int32_t>(i), p});
        }
    }
    return hits;
}

SceneObject* EventSystem::ObjectUnder(Vector2 p) {
    auto hits = RaycastAll(p);
    return hits.empty() ? nullptr : hits.front().sceneObject.get();
}

const PointerEventData* EventSystem::PointerData(int32_t pointerId) const {
    auto it = pointers.find(pointerId);
    return it == pointers.end() ? nullptr : &it->second;
}

void EventSystem::SetSelectedSceneObject(SceneObject* object) {
    if (selecting) {
        Debug::LogError("Attempting to select " + (object ? object->name() : std::string("nothing")) +
                        " while already selecting an object.");
        return;
    }
    if (object && !IsAlive(object)) object = nullptr;
    if (selected.get() == object) return;
    selecting = true;
    SceneObject* previous = selected.get();
    Execute<IDeselectHandler>(previous, [](IDeselectHandler& h) { h.OnDeselect(); });
    selected = object;
    Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
    selecting = false;
}

void EventSystem::PointerDown(Vector2 position, int32_t pointerId) {
    if (pointers.count(pointerId)) PointerUp(position, pointerId);  // a lost release
    PointerEventData& data = pointers[pointerId];
    data = PointerEventData{};
    data.pointerId = pointerId;
    data.position = data.pressPosition = position;
    data.eligibleForClick = true;
    data.clickCount = 1;
    auto hits = RaycastAll(position);
    if (!hits.empty()) data.pointerCurrentRaycast = data.pointerPressRaycast = hits.front();
    SceneObject* over = data.pointerCurrentRaycast.sceneObject.get();

    // Pressing anything but the selected object's own selectable drops the selection.
    if (HandlerFor<ISelectHandler>(over) != selected.get()) SetSelectedSceneObject(nullptr);

    SceneObject* pressed =
        ExecuteHierarchy<IPointerDownHandler>(over, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    if (!pressed) pressed = HandlerFor<IPointerClickHandler>(over);
    // A handler may have ended this pointer (an object destroyed, another press fed in).
    auto it = pointers.find(pointerId);
    if (it == pointers.end()) return;
    PointerEventData& d = it->second;
    d.pointerPress = pressed;
    d.rawPointerPress = over;
    d.pointerDrag = HandlerFor<IDragHandler>(over);
    if (d.pointerDrag)
        Execute<IInitializePotentialDragHandler>(
            d.pointerDrag.get(), [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void EventSystem::ProcessMove(PointerEventData& data, Vector2 position) {
    data.delta = position - data.position;
    data.position = position;
    auto hits = RaycastAll(position);
    data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    if (!data.pointerDrag || (data.delta.x == 0 && data.delta.y == 0)) return;
    if (!data.dragging) {
        float distance = (position - data.pressPosition).magnitude();
        if (data.useDragThreshold && distance < static_cast<float>(dragThreshold)) return;
        Execute<IBeginDragHandler>(data.pointerDrag.get(),
                                   [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        data.dragging = true;
    }
    if (data.pointerPress.get() != data.pointerDrag.get()) {
        // Another object took the drag: the press is cancelled.
        Execute<IPointerUpHandler>(data.pointerPress.get(),
                                   [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        data.eligibleForClick = false;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
    }
    Execute<IDragHandler>(data.pointerDrag.get(), [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::PointerMove(Vector2 position, int32_t pointerId) {
    auto it = pointers.find(pointerId);
    if (it == pointers.end()) return;  // hovering does nothing in this toolkit
    ProcessMove(it->second, position);
}

void EventSystem::PointerUp(Vector2 position, int32_t pointerId) {
    auto it = pointers.find(pointerId);
    if (it == pointers.end()) return;
    PointerEventData data = it->second;
    pointers.erase(it);
    if (data.position.x != position.x || data.position.y != position.y) ProcessMove(data, position);
    SceneObject* over = data.pointerCurrentRaycast.sceneObject.get();
    if (over && !IsAlive(over)) over = nullptr;
    Execute<IPointerUpHandler>(data.pointerPress.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    SceneObject* clickHandler = HandlerFor<IPointerClickHandler>(over);
    if (data.eligibleForClick && data.pointerPress && data.pointerPress.get() == clickHandler)
        Execute<IPointerClickHandler>(clickHandler, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    if (data.dragging && data.pointerDrag)
        Execute<IEndDragHandler>(data.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
}

void EventSystem::Scroll(Vector2 position, Vector2 delta) {
    PointerEventData data;
    data.position = position;
    data.scrollDelta = delta;
    auto hits = RaycastAll(position);
    if (hits.empty()) return;
    data.pointerCurrentRaycast = hits.front();
    ExecuteHierarchy<IScrollHandler>(hits.front().sceneObject.get(),
                                     [&](IScrollHandler& h) { h.OnScroll(data); });
}

void EventSystem::TextInput(std::string_view utf8) {
    std::string text(utf8);
    Execute<IKeyboardHandler>(selected.get(), [&](IKeyboardHandler& h) { h.OnTextInput(text); });
}

void EventSystem::KeyDown(EditKey key) {
    Execute<IKeyboardHandler>(selected.get(), [&](IKeyboardHandler& h) { h.OnKeyDown(key); });
}

void EventSystem::OnEnable() {
    auto& reg = Registry();
    if (std::find(reg.begin(), reg.end(), this) == reg.end()) reg.push_back(this);
}

void EventSystem::OnDisable() {
    auto& reg = Registry();
    reg.erase(std::remove(reg.begin(), reg.end(), this), reg.end());
    pointers.clear();
}

void EventSystem::OnDestroy() {
    OnDisable();
}

}  // namespace Engine::UI
