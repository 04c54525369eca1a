// Layout groups place the active children of their object (less those that ignore layout):
// HorizontalLayoutGroup in a row from the left, VerticalLayoutGroup in a column from the top,
// GridLayoutGroup (its own header) in cells. A group is also a layout element: its min,
// preferred and flexible sizes are those of its children plus padding and spacing.
//
// Row and column: with childControlWidth/Height a child gets a size between its min and preferred
// size (by how much room there is), plus a share of the room left by flexible size; without, the
// child keeps its own size and is only moved. childForceExpand makes every child flexible (at
// least 1). Across the row or column a controlled child fills the inner size when flexible, else
// takes its preferred size; childAlignment places what does not fill. Sizes are pixels.
// Main thread only.
#pragma once
#include <vector>

#include "engine/ui/LayoutUtility.h"
#include "engine/ui/UIBehaviour.h"

namespace Engine::UI {

class LayoutGroup : public UIBehaviour, public ILayoutElement, public ILayoutController {
public:
    const RectOffset& padding() const { return pad; }
    void SetPadding(RectOffset v) { pad = v; }
    TextAnchor childAlignment() const { return alignment; }
    void SetChildAlignment(TextAnchor v) { alignment = v; }

    ILayoutElement* AsLayoutElement() override { return this; }
    ILayoutController* AsLayoutController() override { return this; }

    void CalculateLayoutInputHorizontal() override;  // collects the children; subclasses add the sizes
    float minWidth() const override { return totalMin[0]; }
    float preferredWidth() const override { return totalPreferred[0]; }
    float flexibleWidth() const override { return totalFlexible[0]; }
    float minHeight() const override { return totalMin[1]; }
    float preferredHeight() const override { return totalPreferred[1]; }
    float flexibleHeight() const override { return totalFlexible[1]; }

protected:
    LayoutGroup() = default;
    LayoutGroup(const LayoutGroup& other) : UIBehaviour(other), pad(other.pad), alignment(other.alignment) {}

    const std::vector<RectTransform*>& rectChildren() const { return children; }
    float GetAlignmentOnAxis(int axis) const;
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
    float GetTotalMinSize(int axis) const { return totalMin[axis]; }
    float GetTotalPreferredSize(int axis) const { return totalPreferred[axis]; }
    float GetTotalFlexibleSize(int axis) const { return totalFlexible[axis]; }
    // Places a child from the left (axis 0) or top (axis 1) edge of this rectangle.
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos);
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);

private:
    RectOffset pad;
    TextAnchor alignment = TextAnchor::UpperLeft;
    std::vector<RectTransform*> children;
    float totalMin[2] = {0, 0}, totalPreferred[2] = {0, 0}, totalFlexible[2] = {0, 0};
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing() const { return space; }
    void SetSpacing(float v) { space = v; }
    bool childForceExpandWidth() const { return expand[0]; }
    void SetChildForceExpandWidth(bool v) { expand[0] = v; }
    bool childForceExpandHeight() const { return expand[1]; }
    void SetChildForceExpandHeight(bool v) { expand[1] = v; }
    bool childControlWidth() const { return control[0]; }
    void SetChildControlWidth(bool v) { control[0] = v; }
    bool childControlHeight() const { return control[1]; }
    void SetChildControlHeight(bool v) { control[1] = v; }

protected:
    HorizontalOrVerticalLayoutGroup() = default;
    HorizontalOrVerticalLayoutGroup(const HorizontalOrVerticalLayoutGroup&) = default;
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void GetChildSizes(RectTransform* child, int axis, float& min, float& preferred, float& flexible) const;
    float space = 0;
    bool expand[2] = {true, true};
    bool control[2] = {true, true};
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    ENGINE_CLONEABLE(HorizontalLayoutGroup)
public:
    HorizontalLayoutGroup() = default;
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, false); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    ENGINE_CLONEABLE(VerticalLayoutGroup)
public:
    VerticalLayoutGroup() = default;
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, true); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, true); }
};

}  // namespace Engine::UI
