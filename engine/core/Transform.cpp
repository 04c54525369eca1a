/*
 * Keeps the transform hierarchy and computes world values from it on demand. Only local position,
 * rotation and scale are stored; world getters recurse up through the parents and world setters
 * convert back, so nothing needs refreshing when an ancestor moves. A transform with a parent is
 * listed in that parent's children, while a parentless one is listed through its object in the
 * stage's roots, and SetParent keeps the two in step. RectTransform derives its rectangle from the
 * parent's size, or the screen's, in the same recursive way.
 */
#include "engine/core/Transform.h"

#include "engine/core/Host.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Stage.h"
#include "engine/core/Time.h"
#include "engine/log/Debug.h"

namespace Engine {

// Parent and children stay empty, so whoever copies a tree has to link the copies itself.
Transform::Transform(const Transform& other)
    : Component(other), localPos(other.localPos), localRot(other.localRot), scale(other.scale) {}

// Afterwards the transform is in neither a parent's children nor the stage's roots, so the caller
// must attach it again or be discarding it.
void Transform::DetachFromParent() {
    if (parentTransform) {
        auto& siblings = parentTransform->children;
        for (auto it = siblings.begin(); it != siblings.end(); ++it) {
            if (*it == this) {
                siblings.erase(it);
                break;
            }
        }
        parentTransform = nullptr;
    } else if (auto* o = sceneObject(); o && o->stage()) {
        o->stage()->RemoveRoot(o);
    }
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parentTransform) return;
    // A cycle would make the upward walks in root, position and IsChildOf endless.
    if (newParent && (newParent == this || newParent->IsChildOf(this))) {
        Debug::LogError("Cannot make a transform a child of itself or of its own children");
        return;
    }
    // World values depend on the old parent chain, so they are read before detaching.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    SceneObject* self = sceneObject();
    DetachFromParent();
    parentTransform = newParent;
    if (newParent) {
        newParent->children.push_back(this);
        // The whole subtree follows the new parent into its stage.
        if (self && newParent->sceneObject() && self->stage() != newParent->sceneObject()->stage())
            self->SetStageRecursive(newParent->sceneObject()->stage());
    } else if (self && self->stage()) {
        self->stage()->AddRoot(self);
    }
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vector3 ps = newParent ? newParent->lossyScale() : Vector3::one();
        // Local scale is world scale divided by the parent's, per axis: 6 under a parent of 2
        // becomes 3. An axis where the parent's scale is 0 cannot be divided and keeps the world
        // value.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        scale = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    }
    // A root has no parent to switch it off, so it counts as being under an active one.
    if (self) self->RefreshHierarchyActive(newParent ? newParent->sceneObject()->activeInHierarchy() : true);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parentTransform) t = t->parentTransform;
    return t;
}

Transform* Transform::GetChild(int32_t index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children[static_cast<size_t>(index)];
}

// Walks one name per step and takes the first child that matches, without going back: if two
// children are called "a", "a/b" looks for "b" only in the first. A trailing slash is harmless,
// and an empty path gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (auto* c : current->children) {
            if (c->sceneObject() && c->sceneObject()->name() == part) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return current == this ? nullptr : const_cast<Transform*>(current);
}

int32_t Transform::GetSiblingIndex() const {
    const std::vector<Transform*>* list = parentTransform ? &parentTransform->children : nullptr;
    if (list) {
        for (size_t i = 0; i < list->size(); ++i)
            if ((*list)[i] == this) return static_cast<int32_t>(i);
        return 0;
    }
    if (auto* o = sceneObject(); o && o->stage()) {
        const auto& roots = o->stage()->GetRootObjects();
        for (size_t i = 0; i < roots.size(); ++i)
            if (roots[i] == o) return static_cast<int32_t>(i);
    }
    // Reached when there is no object or stage, or the object is not among the roots.
    return 0;
}

void Transform::SetSiblingIndex(int32_t index) {
    if (!parentTransform) return;  // root order is the stage's load order
    auto& list = parentTransform->children;
    int32_t current = GetSiblingIndex();
    list.erase(list.begin() + current);
    // The index is clamped against the list without this transform. In [A, B, C], moving A to 2
    // first leaves [B, C], then inserts at the end for [B, C, A].
    index = std::clamp<int32_t>(index, 0, static_cast<int32_t>(list.size()));
    list.insert(list.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parentTransform) SetSiblingIndex(static_cast<int32_t>(parentTransform->children.size()) - 1);
}

// A transform counts as a child of itself here.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parentTransform)
        if (t == other) return true;
    return false;
}

Vector3 Transform::TransformPoint(Vector3 p) const {
    // Scale first, then rotation, then offset; InverseTransformPoint undoes them in the opposite
    // order, starting from the outermost parent.
    Vector3 inParent = localPos + localRot * Vector3::Scale(scale, p);
    return parentTransform ? parentTransform->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 inParent = parentTransform ? parentTransform->InverseTransformPoint(world) : world;
    Vector3 v = localRot.Inverse() * (inParent - localPos);
    // A scale of 0 flattens the axis, so no original value can be recovered and 0 is returned.
    auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {div(v.x, scale.x), div(v.y, scale.y), div(v.z, scale.z)};
}

Vector3 Transform::position() const {
    return parentTransform ? parentTransform->TransformPoint(localPos) : localPos;
}

void Transform::SetPosition(Vector3 world) {
    localPos = parentTransform ? parentTransform->InverseTransformPoint(world) : world;
}

Quaternion Transform::rotation() const {
    return parentTransform ? parentTransform->rotation() * localRot : localRot;
}

void Transform::SetRotation(Quaternion world) {
    localRot = parentTransform ? parentTransform->rotation().Inverse() * world : world;
}

Vector3 Transform::lossyScale() const {
    return parentTransform ? Vector3::Scale(parentTransform->lossyScale(), scale) : scale;
}

// RectTransform

Vector2 RectTransform::ParentSize() const {
    // The cast also fails for a plain Transform parent, so a rectangle below one is measured
    // against the screen.
    if (auto* p = dynamic_cast<const RectTransform*>(parent())) return p->rect().size();
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

Rect RectTransform::rect() const {
    Vector2 ps = ParentSize();
    // The anchors take a share of the parent and `delta` is added to it. With the default values
    // the size is 100 by 100 and the rectangle starts at (-50, -50).
    Vector2 size{ps.x * (aMax.x - aMin.x) + delta.x, ps.y * (aMax.y - aMin.y) + delta.y};
    return {-pivotPoint.x * size.x, -pivotPoint.y * size.y, size.x, size.y};
}

namespace {
RectTransform::RootPlacer rootPlacer = nullptr;
}  // namespace

void RectTransform::SetRootPlacer(RootPlacer placer) {
    rootPlacer = placer;
}

Rect RectTransform::ScreenRect() const {
    float pixelsPerUnit = 1;
    return PlacedRect(pixelsPerUnit);
}

// The recursion runs up to the topmost rectangle, which sets `pixelsPerUnit`; each child then
// reads it on the way down.
Rect RectTransform::PlacedRect(float& pixelsPerUnit) const {
    Rect parentRect;
    Vector3 parentScale{1, 1, 1};
    if (auto* p = dynamic_cast<const RectTransform*>(parent())) {
        parentRect = p->PlacedRect(pixelsPerUnit);
        parentScale = p->lossyScale() * pixelsPerUnit;
    } else {
        RootPlacement placed;
        if (rootPlacer && rootPlacer(*this, placed)) {
            pixelsPerUnit = placed.pixelsPerUnit;
            // A placed root is taken as it is; its own anchors, offset and scale are not applied
            // again.
            return placed.screenRect;
        }
        pixelsPerUnit = 1;
        parentRect = {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    }
    // On a 540 by 960 screen a default root has both corners at (270, 480), so its pivot lies
    // there and the result is (220, 430, 100, 100).
    Vector2 minCorner{parentRect.x + parentRect.width * aMin.x, parentRect.y + parentRect.height * aMin.y};
    Vector2 maxCorner{parentRect.x + parentRect.width * aMax.x, parentRect.y + parentRect.height * aMax.y};
    Vector2 pivotPos{minCorner.x + (maxCorner.x - minCorner.x) * pivotPoint.x + anchored.x * parentScale.x,
                     minCorner.y + (maxCorner.y - minCorner.y) * pivotPoint.y + anchored.y * parentScale.y};
    Vector2 size{(maxCorner.x - minCorner.x) + delta.x * parentScale.x,
                 (maxCorner.y - minCorner.y) + delta.y * parentScale.y};
    // Only this rectangle's own scale is applied here, since the ancestors' scale is already in
    // `parentRect` and `parentScale`. The pivot stays put while the size changes around it.
    size = {size.x * scale.x, size.y * scale.y};
    return {pivotPos.x - pivotPoint.x * size.x, pivotPos.y - pivotPoint.y * size.y, size.x, size.y};
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    Vector2 ps = ParentSize();
    // With anchors 0 to 1 under a parent 540 wide, asking for 500 stores a delta of -40. Any axis
    // other than 0 means height.
    if (axis == 0)
        delta.x = size - ps.x * (aMax.x - aMin.x);
    else
        delta.y = size - ps.y * (aMax.y - aMin.y);
}

void RectTransform::StretchToParent() {
    aMin = {0, 0};
    aMax = {1, 1};
    delta = {0, 0};
    anchored = {0, 0};
}

}  // namespace Engine
