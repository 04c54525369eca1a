/*
 * Assembles UI objects in code, from single rectangles up to whole buttons. The object builders
 * create a node under the given parent, or a parentless one when it is null, and set its
 * rectangle; AddImage and AddText put a component on a node that exists already. Label and
 * TextButton are made of those pieces.
 */
#include "engine/ui/UIBuild.h"

#include "engine/ui/Canvas.h"

namespace Engine::UI::Build {

SceneObject* RootCanvas(std::string name, int32_t sortingOrder) {
    SceneObject* o = SceneObject::CreateUI(std::move(name));
    o->AddComponent<Canvas>().SetSortingOrder(sortingOrder);
    o->rectTransform()->StretchToParent();
    return o;
}

SceneObject* Box(std::string name, SceneObject* parent, Vector2 offset, Vector2 size) {
    SceneObject* o = SceneObject::CreateUI(std::move(name), parent ? parent->transform() : nullptr);
    auto* rect = o->rectTransform();
    rect->SetAnchoredPosition(offset);
    rect->SetSizeDelta(size);
    return o;
}

SceneObject* BoxAt(std::string name, SceneObject* parent, Rect rect) {
    SceneObject* o = SceneObject::CreateUI(std::move(name), parent ? parent->transform() : nullptr);
    auto* rt = o->rectTransform();
    // With both anchors and the pivot at the bottom-left corner, position and size delta are plain
    // pixels: {10, 20, 100, 50} covers x 10 to 110 and y 20 to 70.
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetPivot({0, 0});
    rt->SetAnchoredPosition({rect.x, rect.y});
    rt->SetSizeDelta({rect.width, rect.height});
    return o;
}

SceneObject* Stretched(std::string name, SceneObject* parent) {
    SceneObject* o = SceneObject::CreateUI(std::move(name), parent ? parent->transform() : nullptr);
    o->rectTransform()->StretchToParent();
    return o;
}

Image& AddImage(SceneObject* o, Color color, std::shared_ptr<Sprite> sprite, bool raycast) {
    auto& image = o->AddComponent<Image>();
    image.SetColor(color);
    image.SetSprite(std::move(sprite));
    image.SetRaycastTarget(raycast);
    return image;
}

Text& AddText(SceneObject* o, const std::string& value, int32_t size, Color color, TextAnchor alignment) {
    auto& text = o->AddComponent<Text>();
    text.SetText(value);
    text.SetFontSize(size);
    text.SetColor(color);
    text.SetAlignment(alignment);
    text.SetRaycastTarget(false);
    // Overflow replaces the default Wrap, so a long caption is not broken at the box width; the
    // vertical mode stays Truncate.
    text.SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    return text;
}

SceneObject* Label(std::string name, SceneObject* parent, const std::string& value, int32_t size, Color color,
                   Vector2 offset, Vector2 box) {
    SceneObject* o = Box(std::move(name), parent, offset, box);
    AddText(o, value, size, color);
    return o;
}

Button& TextButton(std::string name, SceneObject* parent, const std::string& caption, Vector2 offset,
                   Vector2 size, Color color, const Platform::Delegate<void()>& onClick, int32_t captionSize,
                   Color captionColor) {
    SceneObject* o = Box(std::move(name), parent, offset, size);
    // The image comes before the button because it becomes the button's target graphic, and it
    // takes raycasts since the caption lets pointers through.
    auto& image = AddImage(o, color, {}, true);
    auto& button = o->AddComponent<Button>();
    button.SetTargetGraphic(&image);
    if (onClick) button.onClick += onClick;
    AddText(Stretched("Text", o), caption, captionSize, captionColor);
    return button;
}

}  // namespace Engine::UI::Build
