// A selectable that shows the text of its chosen option in the caption and, when clicked,
// opens a list of every option; clicking an item chooses it and closes the list, clicking
// anywhere else closes it. While open, the dropdown's object has one more child,
// "Dropdown List" (its own canvas drawn above the others, one "Item <index>: <text>" child per
// option, each a Toggle with an "Item Label" text), and a full-screen "Blocker" sits under the
// root canvas. Setting the value from code clamps it into the options and raises
// onValueChanged when it changes; SetValueWithoutNotify does not. ShowNoOptionWithoutNotify
// chooses none (value -1, an empty caption), so that choosing any option then raises the event.
// Main thread only.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Sprite.h"
#include "engine/ui/Selectable.h"
#include "platform/core/Delegate.h"

namespace Engine::UI {

class Image;
class Text;

class Dropdown : public Selectable, public IPointerClickHandler {
    ENGINE_CLONEABLE(Dropdown)
public:
    struct OptionData {
        std::string text;
        std::shared_ptr<Sprite> image;
    };

    Dropdown() = default;
    Dropdown(const Dropdown& other);

    const std::vector<OptionData>& options() const { return items; }
    void SetOptions(std::vector<OptionData> value);
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<OptionData>& more);
    void ClearOptions();
    int32_t value() const { return chosen; }
    void SetValue(int32_t v) { Set(v, true); }
    void SetValueWithoutNotify(int32_t v) { Set(v, false); }
    // For a value that none of the options stands for.
    void ShowNoOptionWithoutNotify();
    Text* captionText() const { return caption.get(); }
    void SetCaptionText(Text* value);
    Image* captionImage() const { return captionPicture.get(); }
    void SetCaptionImage(Image* value);
    // Height of one list item; 0 takes the dropdown's own height.
    float itemHeight() const { return itemSize; }
    void SetItemHeight(float value) { itemSize = value; }

    // Shows the chosen option in the caption.
    void RefreshShownValue();
    bool IsExpanded() const { return static_cast<bool>(list); }
    // The open list, or null.
    SceneObject* listObject() const { return list.get(); }
    void Show();
    void Hide();

    Platform::Event<int32_t> onValueChanged;

    void OnPointerClick(PointerEventData& eventData) override;
    void RemapReferences(const CloneMap& map) override;

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Set(int32_t v, bool notify);
    std::vector<OptionData> items;
    int32_t chosen = 0;
    Ref<Text> caption;
    Ref<Image> captionPicture;
    float itemSize = 0;
    Ref<SceneObject> list;
    Ref<SceneObject> blocker;
};

}  // namespace Engine::UI
