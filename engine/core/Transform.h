// Position, rotation and scale in a parent hierarchy with ordered children; RectTransform adds
// the UI's anchored rectangle. Screen space has its origin at the bottom-left, in pixels.
#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Types.h"

namespace Engine {

class Transform : public Component {
public:
    Transform() = default;
    Transform(const Transform& other);  // copies the local values, not the hierarchy

    Transform* parent() const { return parentTransform; }
    // Reparents; keeps the world position when asked (the engine's default).
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform* root();
    int32_t childCount() const { return static_cast<int32_t>(children.size()); }
    Transform* GetChild(int32_t index) const;
    const std::vector<Transform*>& Children() const { return children; }
    // A child by name, or a path of names joined by '/'.
    Transform* Find(std::string_view path) const;
    int32_t GetSiblingIndex() const;
    void SetSiblingIndex(int32_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* other) const;

    Vector3 localPosition() const { return localPos; }
    void SetLocalPosition(Vector3 value) { localPos = value; }
    Quaternion localRotation() const { return localRot; }
    void SetLocalRotation(Quaternion value) { localRot = value; }
    Vector3 localEulerAngles() const { return localRot.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 value) { localRot = Quaternion::Euler(value); }
    Vector3 localScale() const { return scale; }
    void SetLocalScale(Vector3 value) { scale = value; }

    Vector3 position() const;
    void SetPosition(Vector3 world);
    Quaternion rotation() const;
    void SetRotation(Quaternion world);
    Vector3 lossyScale() const;
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

    std::unique_ptr<Component> CloneComponent() const override { return std::make_unique<Transform>(*this); }

protected:
    friend class SceneObject;
    friend class ObjectWorld;
    void DetachFromParent();
    Transform* parentTransform = nullptr;
    std::vector<Transform*> children;
    Vector3 localPos{};
    Quaternion localRot = Quaternion::identity();
    Vector3 scale{1, 1, 1};
};

class RectTransform : public Transform {
public:
    RectTransform() = default;
    RectTransform(const RectTransform&) = default;

    // Where a rectangle with no rectangle parent sits on screen when the screen does not hold
    // it (a world-space canvas): its screen rectangle, and the screen pixels per world unit, by
    // which its children's offsets and sizes are scaled on top of their lossy scale.
    struct RootPlacement {
        Rect screenRect;
        float pixelsPerUnit = 1;
    };
    // Answers true with the placement of such a root; false leaves the root on the screen.
    using RootPlacer = bool (*)(const RectTransform& root, RootPlacement& placement);
    static void SetRootPlacer(RootPlacer placer);

    Vector2 anchorMin() const { return aMin; }
    void SetAnchorMin(Vector2 v) { aMin = v; }
    Vector2 anchorMax() const { return aMax; }
    void SetAnchorMax(Vector2 v) { aMax = v; }
    Vector2 pivot() const { return pivotPoint; }
    void SetPivot(Vector2 v) { pivotPoint = v; }
    Vector2 anchoredPosition() const { return anchored; }
    void SetAnchoredPosition(Vector2 v) { anchored = v; }
    Vector2 sizeDelta() const { return delta; }
    void SetSizeDelta(Vector2 v) { delta = v; }
    void SetSizeWithCurrentAnchors(int axis, float size);
    // Copies anchors, pivot, position and size from another rectangle.
    void CopyLayout(const RectTransform& o) {
        aMin = o.aMin, aMax = o.aMax, pivotPoint = o.pivotPoint, anchored = o.anchored, delta = o.delta;
    }
    // Stretches over the whole parent.
    void StretchToParent();

    // The rectangle in local space, relative to the pivot.
    Rect rect() const;
    // The rectangle on screen, in pixels from the bottom-left (scale applied, rotation ignored).
    Rect ScreenRect() const;
    // The parent's size (the screen's for a root).
    Vector2 ParentSize() const;

    std::unique_ptr<Component> CloneComponent() const override {
        return std::make_unique<RectTransform>(*this);
    }

private:
    Rect PlacedRect(float& pixelsPerUnit) const;
    Vector2 aMin{0.5f, 0.5f}, aMax{0.5f, 0.5f}, pivotPoint{0.5f, 0.5f}, anchored{}, delta{100, 100};
};

}  // namespace Engine
