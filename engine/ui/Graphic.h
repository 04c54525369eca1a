// Base of everything a canvas draws (Image, RawImage, Text): a colour, whether pointer raycasts
// may hit it, and the state a renderer reads (DrawState). The drawn colour is the graphic's
// colour times its renderer colour (set by widgets: a button's tint, a toggle's check mark
// fading) with the alpha of the canvas groups above multiplied in. Main thread only.
#pragma once
#include "engine/ui/UIBehaviour.h"

namespace Engine::UI {

class Graphic : public UIBehaviour {
public:
    struct DrawState {
        Rect rect;             // on screen, pixels from the bottom-left
        Color color;           // colour x renderer colour, alpha x canvas groups
        bool visible = false;  // active, enabled and not clipped away entirely
        bool clipped = false;  // drawing is limited to `clip` (inside a scroll view)
        Rect clip;
    };

    Color color() const { return baseColor; }
    void SetColor(Color value) { baseColor = value; }
    bool raycastTarget() const { return raycastable; }
    void SetRaycastTarget(bool value) { raycastable = value; }
    // The multiplier widgets set for their look; white by default.
    Color rendererColor() const { return tint; }
    void SetRendererColor(Color value) { tint = value; }

    DrawState drawState() const;
    Graphic* AsGraphic() override { return this; }
    // Whether a raycast at `screenPoint` hits this graphic: a raycast target, active, inside its
    // rectangle and clip, and no canvas group above blocking raycasts.
    bool Raycast(Vector2 screenPoint) const;
    // The clip rectangle from the scroll views above, if any.
    bool ClipRect(Rect& out) const;

protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;

private:
    Color baseColor = Color::white();
    Color tint = Color::white();
    bool raycastable = true;
};

}  // namespace Engine::UI
