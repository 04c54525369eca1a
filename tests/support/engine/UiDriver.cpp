/*
 * Finds scene objects by slash-separated path and sends pointer, text and key events to the
 * current EventSystem at their place on screen. Click and Drag start with CheckTop, which brings
 * the layout up to date, hands back the target's centre and says whether the hit test there
 * reaches the target; Type and SelectOption build on Click. The driver keeps no state between
 * calls: each one looks its object up again, so a path stays usable after an earlier action has
 * rebuilt the screen.
 */
#include "tests/support/engine/UiDriver.h"

#include <sstream>

#include "engine/core/Stage.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/UIBuild.h"

using Engine::SceneObject;
using Engine::Vector2;

namespace {
std::string Describe(Vector2 p) {
    std::ostringstream s;
    s << "(" << p.x << ", " << p.y << ")";
    return s.str();
}
}  // namespace

UiDriver::UiDriver() {
    Engine::UI::EventSystem::EnsureCurrent();
}

SceneObject* UiDriver::CreateCanvas(std::string name, int32_t sortingOrder) {
    return Engine::UI::Build::RootCanvas(std::move(name), sortingOrder);
}

SceneObject* UiDriver::CreateBox(std::string name, SceneObject* parent, Engine::Rect rect) {
    return Engine::UI::Build::BoxAt(std::move(name), parent, rect);
}

Engine::UI::EventSystem& UiDriver::events() const {
    return Engine::UI::EventSystem::EnsureCurrent();
}

// The part before the first slash picks the root and the rest is handed to that root's transform:
// "Canvas/Panel/Ok" looks for "Panel/Ok" under a root "Canvas". Without a slash the root itself is
// the answer.
SceneObject* UiDriver::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    std::vector<Engine::Stage*> stages = Engine::Stages::LoadedStages();
    // Added last, so a match in a loaded stage wins over the same path in the kept one.
    stages.push_back(Engine::Stages::KeptStage());
    for (auto* stage : stages) {
        if (!stage) continue;
        for (auto* root : stage->GetRootObjects()) {
            if (!Engine::IsAlive(root) || root->name() != rootName) continue;
            if (slash == std::string_view::npos) return root;
            // A miss here does not end the search, since another root of the same name may hold
            // the rest of the path.
            if (auto* t = root->transform()->Find(path.substr(slash + 1))) return t->sceneObject();
        }
    }
    return nullptr;
}

std::string UiDriver::PathOf(const SceneObject* object) {
    if (!object) return {};
    std::string path = object->name();
    // Names are put in front while climbing, so the result reads from the root down and can be
    // given back to Find.
    for (auto* t = object->transform()->parent(); t; t = t->parent())
        path = t->sceneObject()->name() + "/" + path;
    return path;
}

std::string UiDriver::Under(Vector2 p) const {
    Engine::UI::Canvas::ForceUpdateCanvases();
    return PathOf(Engine::UI::EventSystem::ObjectUnder(p));
}

Vector2 UiDriver::CenterOf(std::string_view path) const {
    SceneObject* o = Find(path);
    if (!o || !o->rectTransform()) return {};
    return o->rectTransform()->ScreenRect().center();
}

::testing::AssertionResult UiDriver::CheckTop(std::string_view path, Vector2& center) const {
    Engine::UI::Canvas::ForceUpdateCanvases();
    SceneObject* o = Find(path);
    if (!o) return ::testing::AssertionFailure() << "no object at " << path;
    if (!o->rectTransform()) return ::testing::AssertionFailure() << path << " has no RectTransform";
    // Written before the hit test, so Click and Drag have a point to press even when the target
    // turns out to be covered.
    center = o->rectTransform()->ScreenRect().center();
    SceneObject* top = Engine::UI::EventSystem::ObjectUnder(center);
    if (!top)
        return ::testing::AssertionFailure()
               << "nothing takes a pointer at " << Describe(center) << ", the centre of " << path;
    // A hit on a descendant counts as reaching the target, such as a label inside a button.
    if (!top->transform()->IsChildOf(o->transform()))
        return ::testing::AssertionFailure()
               << path << " is covered by " << PathOf(top) << " at " << Describe(center);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult UiDriver::Click(std::string_view path) {
    Vector2 center;
    auto reached = CheckTop(path, center);
    if (Find(path)) {
        events().PointerDown(center);
        events().PointerUp(center);
    }
    return reached;
}

::testing::AssertionResult UiDriver::ClickAt(Vector2 p) {
    Engine::UI::Canvas::ForceUpdateCanvases();
    SceneObject* top = Engine::UI::EventSystem::ObjectUnder(p);
    events().PointerDown(p);
    events().PointerUp(p);
    if (!top) return ::testing::AssertionFailure() << "nothing takes a pointer at " << Describe(p);
    return ::testing::AssertionSuccess() << PathOf(top);
}

::testing::AssertionResult UiDriver::Type(std::string_view path, std::string_view text) {
    auto reached = Click(path);
    // Text goes to the EventSystem and not to a path, so typing after a failed click could land in
    // another field.
    if (!reached) return reached;
    events().TextInput(text);
    return reached;
}

void UiDriver::PressKey(Engine::UI::EditKey key) {
    events().KeyDown(key);
}

::testing::AssertionResult UiDriver::Drag(std::string_view path, Vector2 delta, int steps) {
    Vector2 start;
    auto reached = CheckTop(path, start);
    if (!Find(path)) return reached;
    if (steps < 1) steps = 1;
    events().PointerDown(start);
    // With a delta of (100, 0) and 4 steps the moves land 25, 50, 75 and 100 from the start. The
    // casts keep the fraction from being cut to 0 by integer division.
    for (int i = 1; i <= steps; ++i)
        events().PointerMove(start + delta * (static_cast<float>(i) / static_cast<float>(steps)));
    events().PointerUp(start + delta);
    return reached;
}

::testing::AssertionResult UiDriver::SelectOption(std::string_view dropdownPath, int index) {
    auto opened = Click(dropdownPath);
    if (!opened) return opened;
    auto* dropdown = Get<Engine::UI::Dropdown>(dropdownPath);
    if (!dropdown) return ::testing::AssertionFailure() << dropdownPath << " has no Dropdown";
    if (!dropdown->IsExpanded()) return ::testing::AssertionFailure() << dropdownPath << " did not open";
    if (index < 0 || index >= static_cast<int>(dropdown->options().size()))
        return ::testing::AssertionFailure() << dropdownPath << " has no option " << index;
    // Rebuilds the path of the list's item: option 2 with text "Large" under "Canvas/Size" gives
    // "Canvas/Size/Dropdown List/Item 2: Large".
    std::string item = std::string(dropdownPath) + "/Dropdown List/Item " + std::to_string(index) + ": " +
                       dropdown->options()[static_cast<size_t>(index)].text;
    return Click(item);
}
