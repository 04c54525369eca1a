/*
 * Sizes and places the children of row and column layout groups, one axis at a time. The
 * horizontal input step collects the taking-part children and sums their sizes; the vertical input
 * step reuses that list, and the set steps read both the list and the stored totals. So for each
 * axis the input step must run before the set step, and the horizontal input before everything
 * else. Both directions share the same code, which asks only whether the axis runs along the row
 * or column or across it.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

namespace Engine::UI {

// LayoutGroup

void LayoutGroup::CalculateLayoutInputHorizontal() {
    // The list is rebuilt here and nowhere else, so a child added, removed or deactivated later is
    // noticed only at the next horizontal input step. The raw pointers must not be used beyond
    // that.
    children.clear();
    for (auto* t : transform()->Children()) {
        auto* rt = dynamic_cast<RectTransform*>(t);
        SceneObject* o = t->sceneObject();
        if (!rt || !o->activeInHierarchy() || LayoutUtility::IgnoresLayout(o)) continue;
        children.push_back(rt);
    }
}

// Reads the anchor as a cell of a 3 by 3 grid, column first, and gives 0, 0.5 or 1 for start,
// middle or end. Value 5 is column 2 and row 1, so 1 horizontally and 0.5 vertically. This relies
// on the order of the enum's values.
float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    int32_t a = static_cast<int32_t>(alignment);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

// Distance from the left or top edge at which content of the given size starts. With a width of
// 200, padding of 10 on both sides, content of 100 and centre alignment, the surplus is 80 and the
// start is 10 + 40 = 50. A negative surplus is not cut off, so centred content that is too large
// overflows on both sides.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required =
        requiredSpaceWithoutPadding + static_cast<float>(axis == 0 ? pad.horizontal() : pad.vertical());
    float available = Along(rectTransform()->rect().size(), axis);
    float surplus = available - required;
    return static_cast<float>(axis == 0 ? pad.left : pad.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    totalMin[axis] = min;
    totalPreferred[axis] = preferred;
    totalFlexible[axis] = flexible;
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos) {
    SetChildAlongAxis(child, axis, pos, Along(child->sizeDelta(), axis));
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    if (!child) return;
    // Anchored at the left edge (x) or the top edge (y) of the group.
    float anchor = axis == 0 ? 0.0f : 1.0f;
    Vector2 lo = child->anchorMin(), hi = child->anchorMax(), delta = child->sizeDelta(),
            anchored = child->anchoredPosition();
    // Both anchors go to the same edge, so along this axis sizeDelta is the child's whole size and
    // no longer depends on the group's. The other axis keeps its values.
    SetAlong(lo, axis, anchor);
    SetAlong(hi, axis, anchor);
    SetAlong(delta, axis, size);
    float pivot = Along(child->pivot(), axis);
    // The anchored position is that of the pivot, and y grows upwards while pos counts down from
    // the top. At pos 10, size 40 and pivot 0.5, x becomes 30 and y becomes -30.
    SetAlong(anchored, axis, axis == 0 ? pos + size * pivot : -pos - size * (1 - pivot));
    child->SetAnchorMin(lo);
    child->SetAnchorMax(hi);
    child->SetSizeDelta(delta);
    child->SetAnchoredPosition(anchored);
}

// HorizontalOrVerticalLayoutGroup

void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform* child, int axis, float& min,
                                                    float& preferred, float& flexible) const {
    // A child whose size is not controlled reports its current size as both min and preferred, so
    // it neither shrinks nor grows.
    if (!control[axis]) {
        min = Along(child->sizeDelta(), axis);
        preferred = min;
        flexible = 0;
    } else {
        LayoutUtility::GetSizes(child, axis, min, preferred, flexible);
    }
    // This also applies to uncontrolled children: their cell grows, and the child is then aligned
    // inside it.
    if (expand[axis]) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    float combinedPadding = static_cast<float>(axis == 0 ? padding().horizontal() : padding().vertical());
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
    // True for the height of a row and the width of a column, where the largest child counts
    // instead of the sum.
    bool alongOtherAxis = isVertical != (axis == 1);
    const auto& kids = rectChildren();
    for (auto* child : kids) {
        float min, preferred, flexible;
        GetChildSizes(child, axis, min, preferred, flexible);
        if (alongOtherAxis) {
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + space;
            totalPreferred += preferred + space;
            totalFlexible += flexible;
        }
    }
    // Each child added one spacing, but there is none after the last. Three children of 50 with
    // spacing 10 and padding 20 give 20 + 180 - 10 = 190.
    if (!alongOtherAxis && !kids.empty()) {
        totalMin -= space;
        totalPreferred -= space;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    float size = Along(rectTransform()->rect().size(), axis);
    bool alongOtherAxis = isVertical != (axis == 1);
    const auto& kids = rectChildren();
    if (alongOtherAxis) {
        float inner = size - static_cast<float>(axis == 0 ? padding().horizontal() : padding().vertical());
        for (auto* child : kids) {
            float min, preferred, flexible;
            GetChildSizes(child, axis, min, preferred, flexible);
            // The upper bound is never below min, as std::clamp requires. With size 100, inner 80,
            // min 20 and preferred 50, a flexible child gets 80 and any other gets 50. A min above
            // the inner size wins, and the child overflows.
            float required =
                std::clamp(inner, min, flexible > 0 ? std::max(min, size) : std::max(min, preferred));
            float start = GetStartOffset(axis, required);
            if (control[axis]) {
                SetChildAlongAxis(child, axis, start, required);
            } else {
                float offsetInCell = (required - Along(child->sizeDelta(), axis)) * GetAlignmentOnAxis(axis);
                SetChildAlongAxis(child, axis, start + offsetInCell);
            }
        }
        return;
    }
    float pos = static_cast<float>(axis == 0 ? padding().left : padding().top);
    float flexibleMultiplier = 0;
    float surplus = size - GetTotalPreferredSize(axis);
    if (surplus > 0) {
        // With nothing flexible the whole block is aligned. The stored total includes the padding,
        // which GetStartOffset adds again, so it is taken off first. Otherwise the surplus is
        // shared out: 100 spare pixels over a flexible total of 2 give 50 per unit.
        if (GetTotalFlexibleSize(axis) == 0)
            pos = GetStartOffset(
                axis, GetTotalPreferredSize(axis) -
                          static_cast<float>(axis == 0 ? padding().horizontal() : padding().vertical()));
        else
            flexibleMultiplier = surplus / GetTotalFlexibleSize(axis);
    }
    float minMaxLerp = 0;
    // Says how far all children move from min towards preferred: totals of 100 and 200 in a size
    // of 150 give 0.5, so a child with 20 and 60 gets 40. Equal totals would divide by zero, and
    // then the two sizes agree for each child anyway. Below the total min the factor stays 0 and
    // the children run past the end.
    if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis))
        minMaxLerp = Mathf::Clamp01((size - GetTotalMinSize(axis)) /
                                    (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)));
    for (auto* child : kids) {
        float min, preferred, flexible;
        GetChildSizes(child, axis, min, preferred, flexible);
        float childSize = Mathf::Lerp(min, preferred, minMaxLerp) + flexible * flexibleMultiplier;
        if (control[axis]) {
            SetChildAlongAxis(child, axis, pos, childSize);
        } else {
            float offsetInCell = (childSize - Along(child->sizeDelta(), axis)) * GetAlignmentOnAxis(axis);
            SetChildAlongAxis(child, axis, pos + offsetInCell);
        }
        // Advances by the cell, not by the child's own size, so uncontrolled children stay in
        // their cells.
        pos += childSize + space;
    }
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    // Must come first, since CalcAlongAxis sums the list that this call collects.
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, true);
}

}  // namespace Engine::UI
