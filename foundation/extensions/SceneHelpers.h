// Helpers over the engine's scene model: component liveness and delayed calls
// (ComponentExtensions), scene-object children, layers and names (SceneObjectExtensions,
// SceneObjectUtils) and transform setters, children walks and searches (TransformUtils).
// Main thread only; they hold no state.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "foundation/extensions/RescaleMode.h"

namespace Kernix::Tools::Extensions::ComponentExtensions {
// Null, or its object gone. A pointer held across frames is asked through an Engine::Ref instead:
// a raw pointer to a destroyed object cannot be read.
bool IsDestroyed(const Engine::Component* mono);
// Runs `action` after `delay` seconds (real or scaled) in a routine of `mono`; at once, inside
// the call, when delay <= 0.
void ExecuteWithDelay(Engine::Behaviour* mono, float delay, std::function<void()> action,
                      bool usesRealTime = false);
// Checks `condition` now and then once a frame while `mono`'s object lives; runs `action` once it
// holds and the object is still live.
void Wait(Engine::Behaviour* mono, std::function<bool()> condition, std::function<void()> action);
void ForceDestroy(Engine::Component* mono, Engine::Object* go);
Engine::RectTransform* GetRectTransform(const Engine::Component* mono);
}  // namespace Kernix::Tools::Extensions::ComponentExtensions

namespace Pelnor::Tools::Extensions {

namespace SceneObjectExtensions {
bool IsDestroyed(const Engine::SceneObject* go);
std::vector<Engine::SceneObject*> GetChildren(const Engine::SceneObject* go);
void SetLayerToAllChildren(Engine::SceneObject* go, int32_t layerNumber);
void SetActiveIfNeeded(Engine::SceneObject* go, bool active);
bool IsSceneObject(const Engine::SceneObject* go);
Engine::RectTransform* GetRectTransform(const Engine::SceneObject* go);
std::string GetHierarchyName(const Engine::SceneObject* go);
std::string GetHierarchyName(const Engine::Transform* t);
}  // namespace SceneObjectExtensions

namespace SceneObjectUtils {
template <class T>
bool HasComponent(const Engine::SceneObject* obj) {
    return obj && obj->GetComponent<T>() != nullptr;
}
template <class T>
bool HasComponent(const Engine::Component* obj) {
    return obj && HasComponent<T>(obj->sceneObject());
}
}  // namespace SceneObjectUtils

namespace TransformUtils {
using Engine::Quaternion;
using Engine::Vector2;
using Engine::Vector3;
void Reset(Engine::Transform* transform);
void ApplyFrom(Engine::Transform* dst, const Engine::Transform* src);
inline Vector3 Clone(Vector3 v) {
    return v;
}
inline Vector2 Clone(Vector2 v) {
    return v;
}
Vector3 ToVector(Quaternion q);
Quaternion ToQuaternion(Vector3 euler);
float ToAngle(Vector2 v);
// NaN components keep the current value.
void SetPosition(Engine::Transform* t, float x, float y, float z);
void SetLocalPosition(Engine::Transform* t, float x, float y, float z);
void SetRotation(Engine::Transform* t, float x, float y, float z);
void SetLocalRotation(Engine::Transform* t, float x, float y, float z);
void SetScale(Engine::Transform* t, float x, float y, float z);
void SetAllScale(Engine::Transform* t, float s);
void SetScaleX(Engine::Transform* t, float x);
void SetScaleY(Engine::Transform* t, float y);
void SetScaleZ(Engine::Transform* t, float z);
void SetScaleX(Engine::SceneObject* go, float x);
void SetScaleY(Engine::SceneObject* go, float y);
void SetScaleZ(Engine::SceneObject* go, float z);
// Over a list of the children taken first, so `action` may add, move or destroy children.
void ForAllChildren(Engine::Transform* t, const std::function<void(Engine::Transform*)>& action);
void ForAllChildren(Engine::SceneObject* go, const std::function<void(Engine::Transform*)>& action);
void DestroyAllChildren(Engine::Transform* t);
inline Vector3 To3(Vector2 v, float z) {
    return {v.x, v.y, z};
}
inline Vector2 To2(Vector3 v) {
    return {v.x, v.y};
}
Vector3 RandomPointInside(Vector3 bounds);
void Rescale(Engine::RectTransform* rt, int32_t width, int32_t height, RESCALE_MODE fit);
Engine::Transform* FindChildWithName(Engine::Transform* t, const std::string& name);
std::vector<Engine::Transform*> FindChildrenWithName(Engine::Transform* t, const std::string& name);
}  // namespace TransformUtils

}  // namespace Pelnor::Tools::Extensions
