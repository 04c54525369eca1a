// The root of a UI tree. A screen-space overlay canvas (the default) is the screen, in pixels
// (origin bottom-left, as RectTransform::ScreenRect). A world-space canvas is a rectangle of
// its own size (sizeDelta, in canvas units) standing at its transform's world position, pivot
// there, scaled by its lossy scale (0.01 makes a canvas unit a hundredth of a world unit); it
// lays out in canvas units and lands on screen where Camera::main() shows it, which is where
// its graphics draw and are hit. Without a main camera it covers no pixels. Every frame, in the
// host's LateFrame phase, a root canvas resolves the layout of its tree and then lets each
// widget refresh.
//
// Drawing: canvases draw in SortedCanvases() order: world-space canvases under the overlay ones,
// each group by sortingOrder (lowest first; equal orders in the order they were enabled); inside a canvas,
// graphics draw in GraphicsInDrawOrder() order, which is hierarchy order (a parent before its children,
// siblings by sibling index), so later graphics cover earlier ones. A nested canvas with overrideSorting set
// draws as a canvas of its own and is left out of its parent's list. Raycasts walk the same lists from the
// top down.
//
//   auto* root = Engine::SceneObject::CreateUI("Canvas");
//   root->AddComponent<Engine::UI::Canvas>();
// Main thread only.
#pragma once
#include <vector>

#include "engine/ui/UIBehaviour.h"

namespace Engine::UI {

class Graphic;

enum class RenderMode : int32_t { ScreenSpaceOverlay = 0, WorldSpace = 2 };

class Canvas : public UIBehaviour {
    ENGINE_CLONEABLE(Canvas)
public:
    Canvas() = default;
    Canvas(const Canvas& other);
    ~Canvas() override;
    Canvas* AsCanvas() override { return this; }

    // A nested canvas follows its root canvas's mode.
    RenderMode renderMode() const { return mode; }
    void SetRenderMode(RenderMode value);

    int32_t sortingOrder() const { return order; }
    void SetSortingOrder(int32_t value) { order = value; }
    // A nested canvas with this set sorts on its own instead of inside its parent canvas.
    bool overrideSorting() const { return overrideOrder; }
    void SetOverrideSorting(bool value) { overrideOrder = value; }

    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // Whether this canvas draws as a canvas of its own (a root, or a nested one that overrides sorting).
    bool isDrawRoot() const;
    // The canvas's rectangle on screen and its size, in pixels.
    Rect pixelRect() const;
    Vector2 pixelSize() const { return pixelRect().size(); }

    // Active, enabled graphics of this canvas in draw order (bottom first).
    std::vector<Graphic*> GraphicsInDrawOrder() const;
    void CollectGraphics(std::vector<Graphic*>& out) const;  // the same, appended to `out`
    // Active draw-root canvases in draw order (bottom first).
    static std::vector<Canvas*> SortedCanvases();

    // Resolves the layout of this canvas's tree and refreshes its widgets now.
    void UpdateCanvas();
    // UpdateCanvas on every active root canvas (what the frame does in its LateFrame phase).
    static void ForceUpdateCanvases();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static void UpdateWidgets(const Transform* t);
    void Unregister();
    RenderMode mode = RenderMode::ScreenSpaceOverlay;
    int32_t order = 0;
    bool overrideOrder = false;
    int32_t hookId = 0;
    Host* hookHost = nullptr;
    uint64_t enableSerial = 0;
};

}  // namespace Engine::UI
