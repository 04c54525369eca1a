/*
 * Watches the screen for changes of orientation, safe area and size, and fits each canvas's
 * "SafeArea" child to the safe area. All helpers share one state, which holds the last seen
 * values, the two events and the list of live helpers. A helper registers in Awake and leaves in
 * OnDestroy. Only the first one in the list polls, once per Update, and passes safe area changes
 * on to the others.
 */
#include "devtools/editor/CanvasHelper.h"

#include <algorithm>
#include <sstream>

#include "engine/core/HostLocal.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/log/Debug.h"
#include "engine/ui/Canvas.h"
#include "platform/core/Format.h"

namespace Pelnor::InGame::Editor::Utility {

namespace {
// The last* values are what Update compares against; they are valid once
// screenChangeVarsInitialized is set by the first Awake.
struct SharedState {
    Platform::Event<> onOrientationChange, onResolutionChange;
    bool isLandscape = false;
    std::vector<Engine::Ref<CanvasHelper>> helpers;
    bool screenChangeVarsInitialized = false;
    ScreenOrientation lastOrientation = ScreenOrientation::Portrait;
    Engine::Vector2 lastResolution;
    Engine::Rect lastSafeArea;
};
SharedState& State() {
    return Engine::HostLocal<SharedState>::Get();
}
Engine::Vector2 ScreenSize() {
    return {static_cast<float>(Engine::Screen::width()), static_cast<float>(Engine::Screen::height())};
}
std::string Text(Engine::Vector2 v) {
    return "(" + Platform::Format::Single(v.x) + ", " + Platform::Format::Single(v.y) + ")";
}
std::string Text(Engine::Rect r) {
    return "(x:" + Platform::Format::Single(r.x) + ", y:" + Platform::Format::Single(r.y) +
           ", width:" + Platform::Format::Single(r.width) + ", height:" + Platform::Format::Single(r.height) +
           ")";
}
std::string At() {
    return " at " + Platform::Format::Single(Engine::Time::time());
}
}  // namespace

// A value outside the four named ones is written as its number.
std::string ToString(ScreenOrientation value) {
    switch (value) {
        case ScreenOrientation::Portrait:
            return "Portrait";
        case ScreenOrientation::PortraitUpsideDown:
            return "PortraitUpsideDown";
        case ScreenOrientation::LandscapeLeft:
            return "LandscapeLeft";
        case ScreenOrientation::LandscapeRight:
            return "LandscapeRight";
    }
    return std::to_string(static_cast<int32_t>(value));
}

// Derived from the screen's shape alone, so only two of the four values occur. A square screen
// counts as portrait.
ScreenOrientation CanvasHelper::CurrentOrientation() {
    return Engine::Screen::width() > Engine::Screen::height() ? ScreenOrientation::LandscapeLeft
                                                              : ScreenOrientation::Portrait;
}
// The safe area is the whole screen, so a change of size is a change of safe area too.
Engine::Rect CanvasHelper::CurrentSafeArea() {
    const Engine::Vector2 size = ScreenSize();
    return {0, 0, size.x, size.y};
}

bool CanvasHelper::isLandscape() {
    return State().isLandscape;
}
Platform::Event<>& CanvasHelper::onOrientationChange() {
    return State().onOrientationChange;
}
Platform::Event<>& CanvasHelper::onResolutionChange() {
    return State().onResolutionChange;
}

// Answers from the first live helper that has a rect, in order of registration.
Engine::Vector2 CanvasHelper::GetCanvasSize() {
    for (auto& h : State().helpers)
        if (h && h->rectTransform) return h->rectTransform->rect().size();
    return {};
}

Engine::Vector2 CanvasHelper::GetSafeAreaSize() {
    for (auto& h : State().helpers)
        if (h && h->safeAreaTransform) return h->safeAreaTransform->rect().size();
    return GetCanvasSize();
}

void CanvasHelper::Awake() {
    SharedState& s = State();
    // Registers once, even if Awake runs again for the same helper.
    if (std::find(s.helpers.begin(), s.helpers.end(), Engine::Ref<CanvasHelper>(this)) == s.helpers.end())
        s.helpers.emplace_back(this);
    canvas = GetComponentInParent<Engine::UI::Canvas>();
    rectTransform = sceneObject()->rectTransform();
    if (auto* child = transform()->Find("SafeArea"))
        safeAreaTransform = child->sceneObject()->rectTransform();
    // Only the first helper records the starting values; a later one must not overwrite them, or a
    // change not yet reported would be lost.
    if (!s.screenChangeVarsInitialized) {
        s.lastOrientation = CurrentOrientation();
        s.lastResolution = ScreenSize();
        s.lastSafeArea = CurrentSafeArea();
        s.screenChangeVarsInitialized = true;
    }
    ApplySafeArea();
}

void CanvasHelper::ApplySafeArea() {
    auto* area = safeAreaTransform.get();
    if (!area) return;
    const Engine::Vector2 pixels = canvas ? canvas->pixelSize() : ScreenSize();
    // Avoids a division by zero below; the anchors stay as they are.
    if (pixels.x <= 0 || pixels.y <= 0) return;
    const Engine::Rect safe = CurrentSafeArea();
    // Anchors are fractions of the canvas. A safe area of 1080 x 1920 on a canvas of the same
    // pixel size gives (0, 0) and (1, 1), which fills the parent.
    const Engine::Vector2 low{safe.x / pixels.x, safe.y / pixels.y};
    const Engine::Vector2 high{(safe.x + safe.width) / pixels.x, (safe.y + safe.height) / pixels.y};
    area->SetAnchorMin(low);
    area->SetAnchorMax(high);
    std::ostringstream summary;
    summary << "Safe area applied\nOrientation: " << ToString(CurrentOrientation())
            << "\nSafe area: " << Text(safe) << "\nScreen: " << Engine::Screen::width() << "x"
            << Engine::Screen::height() << "\nCanvas: " << Text(pixels) << "\nAnchors: " << Text(low) << " "
            << Text(high);
    Engine::Debug::Log(summary.str());
}

void CanvasHelper::Update() {
    SharedState& s = State();
    // One helper polls for all, so each event is raised once per change and not once per canvas.
    if (s.helpers.empty() || s.helpers.front().get() != this) return;
    if (CurrentOrientation() != s.lastOrientation) OrientationChanged();
    if (!(CurrentSafeArea() == s.lastSafeArea)) SafeAreaChanged();
    if (!(ScreenSize() == s.lastResolution)) ResolutionChanged();
}

void CanvasHelper::OrientationChanged() {
    SharedState& s = State();
    const ScreenOrientation now = CurrentOrientation();
    Engine::Debug::Log("Orientation changed from " + ToString(s.lastOrientation) + " to " + ToString(now) +
                       At());
    s.lastOrientation = now;
    // Recording the new size here keeps the resolution check in the same Update from firing.
    // Turning 1080 x 1920 to 1920 x 1080 raises only the orientation event, while going from 1280
    // x 720 to 1920 x 1080 raises only the resolution event.
    s.lastResolution = ScreenSize();
    s.isLandscape = now == ScreenOrientation::LandscapeLeft || now == ScreenOrientation::LandscapeRight;
    s.onOrientationChange.Invoke();
}

void CanvasHelper::SafeAreaChanged() {
    SharedState& s = State();
    const Engine::Rect now = CurrentSafeArea();
    if (now == s.lastSafeArea) return;
    Engine::Debug::Log("Safe Area changed from " + Text(s.lastSafeArea) + " to " + Text(now.size()) + At());
    s.lastSafeArea = now;
    // Iterates over a copy, so the loop stays valid if the shared list changes meanwhile.
    for (auto& h : std::vector<Engine::Ref<CanvasHelper>>(s.helpers))
        if (h) h->ApplySafeArea();
}

void CanvasHelper::ResolutionChanged() {
    SharedState& s = State();
    const Engine::Vector2 now = ScreenSize();
    Engine::Debug::Log("Resolution changed from " + Text(s.lastResolution) + " to (" +
                       std::to_string(Engine::Screen::width()) + ", " +
                       std::to_string(Engine::Screen::height()) + ")" + At());
    s.lastResolution = now;
    // Stored before the event is raised, so listeners read the new value.
    s.isLandscape = now.x > now.y;
    s.onResolutionChange.Invoke();
}

void CanvasHelper::OnDestroy() {
    auto* state = Engine::HostLocal<SharedState>::Find();
    if (!state) return;
    // Also sweeps out references that are already null. If this helper was the first in the list,
    // the next one takes over the polling.
    std::erase_if(state->helpers,
                  [this](const Engine::Ref<CanvasHelper>& h) { return !h || h.get() == this; });
}

}  // namespace Pelnor::InGame::Editor::Utility
