#include "foundation/extensions/SceneHelpers.h"

#include <cmath>

namespace Kernix::Tools::Extensions::ComponentExtensions {

namespace PE = Pelnor::Tools::Extensions;

bool IsDestroyed(const Engine::Component* mono) {
    if (!Engine::IsAlive(mono)) return true;
    return PE::SceneObjectExtensions::IsDestroyed(mono->sceneObject());
}

namespace {
Engine::Routine Delayed(float delay, bool realTime, std::function<void()> action) {
    if (realTime)
        co_yield Engine::WaitForSecondsRealtime{delay};
    else
        co_yield Engine::WaitForSeconds{delay};
    action();
}

Engine::Routine Waiting(Engine::Ref<Engine::SceneObject> object, std::function<bool()> condition,
                        std::function<void()> action) {
    while (!condition() && object) co_yield nullptr;
    if (object) action();
}
}  // namespace

void ExecuteWithDelay(Engine::Behaviour* mono, float delay, std::function<void()> action, bool usesRealTime) {
    if (delay <= 0) {
        if (action) action();
        return;
    }
    if (!mono) return;
    mono->StartRoutine(Delayed(delay, usesRealTime, std::move(action)));
}

void Wait(Engine::Behaviour* mono, std::function<bool()> condition, std::function<void()> action) {
    if (!mono) return;
    mono->StartRoutine(Waiting(Engine::Ref<Engine::SceneObject>(mono->sceneObject()), std::move(condition),
                               std::move(action)));
}

void ForceDestroy(Engine::Component*, Engine::Object* go) {
    Engine::Destroy(go);
}

Engine::RectTransform* GetRectTransform(const Engine::Component* mono) {
    return mono ? dynamic_cast<Engine::RectTransform*>(mono->transform()) : nullptr;
}

}  // namespace Kernix::Tools::Extensions::ComponentExtensions

namespace Pelnor::Tools::Extensions {

namespace SceneObjectExtensions {

bool IsDestroyed(const Engine::SceneObject* go) {
    return !Engine::IsAlive(go);
}

std::vector<Engine::SceneObject*> GetChildren(const Engine::SceneObject* go) {
    std::vector<Engine::SceneObject*> out;
    if (!go) return out;
    for (auto* c : go->transform()->Children()) out.push_back(c->sceneObject());
    return out;
}

void SetLayerToAllChildren(Engine::SceneObject* go, int32_t layerNumber) {
    if (!go) return;
    go->SetLayer(layerNumber);
    for (auto* c : go->transform()->Children()) SetLayerToAllChildren(c->sceneObject(), layerNumber);
}

void SetActiveIfNeeded(Engine::SceneObject* go, bool active) {
    if (Engine::IsAlive(go) && go->activeSelf() != active) go->SetActive(active);
}

bool IsSceneObject(const Engine::SceneObject* go) {
    if (!Engine::IsAlive(go)) return false;
    auto flags = go->hideFlags();
    return flags != Engine::HideFlags::NotEditable && flags != Engine::HideFlags::HideAndDontSave;
}

Engine::RectTransform* GetRectTransform(const Engine::SceneObject* go) {
    return go ? go->rectTransform() : nullptr;
}

std::string GetHierarchyName(const Engine::Transform* t) {
    if (!t) return {};
    std::string name = t->sceneObject()->name();
    for (const Engine::Transform* p = t->parent(); p; p = p->parent())
        name = p->sceneObject()->name() + "." + name;
    return name;
}

std::string GetHierarchyName(const Engine::SceneObject* go) {
    return go ? GetHierarchyName(go->transform()) : std::string();
}

}  // namespace SceneObjectExtensions

namespace TransformUtils {

namespace {
float Keep(float value, float current) {
    return std::isnan(value) ? current : value;
}
}  // namespace

void Reset(Engine::Transform* t) {
    t->SetPosition(Vector3::zero());
    t->SetRotation(Quaternion::identity());
    t->SetLocalScale(Vector3::one());
}

void ApplyFrom(Engine::Transform* dst, const Engine::Transform* src) {
    dst->SetPosition(src->position());
    dst->SetRotation(src->rotation());
    dst->SetLocalScale(src->localScale());
}

Vector3 ToVector(Quaternion q) {
    return q.eulerAngles();
}
Quaternion ToQuaternion(Vector3 euler) {
    return Quaternion::Euler(euler);
}
float ToAngle(Vector2 v) {
    return std::atan2(v.y, v.x) * 57.29578f;
}

void SetPosition(Engine::Transform* t, float x, float y, float z) {
    Vector3 p = t->position();
    t->SetPosition({Keep(x, p.x), Keep(y, p.y), Keep(z, p.z)});
}

void SetLocalPosition(Engine::Transform* t, float x, float y, float z) {
    Vector3 p = t->localPosition();
    t->SetLocalPosition({Keep(x, p.x), Keep(y, p.y), Keep(z, p.z)});
}

void SetRotation(Engine::Transform* t, float x, float y, float z) {
    Vector3 e = t->rotation().eulerAngles();
    t->SetRotation(Quaternion::Euler(Keep(x, e.x), Keep(y, e.y), Keep(z, e.z)));
}

void SetLocalRotation(Engine::Transform* t, float x, float y, float z) {
    Vector3 e = t->localEulerAngles();
    t->SetLocalRotation(Quaternion::Euler(Keep(x, e.x), Keep(y, e.y), Keep(z, e.z)));
}

void SetScale(Engine::Transform* t, float x, float y, float z) {
    Vector3 s = t->localScale();
    t->SetLocalScale({Keep(x, s.x), Keep(y, s.y), Keep(z, s.z)});
}

void SetAllScale(Engine::Transform* t, float s) {
    t->SetLocalScale({s, s, s});
}
void SetScaleX(Engine::Transform* t, float x) {
    auto s = t->localScale();
    t->SetLocalScale({x, s.y, s.z});
}
void SetScaleY(Engine::Transform* t, float y) {
    auto s = t->localScale();
    t->SetLocalScale({s.x, y, s.z});
}
void SetScaleZ(Engine::Transform* t, float z) {
    auto s = t->localScale();
    t->SetLocalScale({s.x, s.y, z});
}
void SetScaleX(Engine::SceneObject* go, float x) {
    SetScaleX(go->transform(), x);
}
void SetScaleY(Engine::SceneObject* go, float y) {
    SetScaleY(go->transform(), y);
}
void SetScaleZ(Engine::SceneObject* go, float z) {
    SetScaleZ(go->transform(), z);
}

void ForAllChildren(Engine::Transform* t, const std::function<void(Engine::Transform*)>& action) {
    auto children = t->Children();
    for (auto* c : children) action(c);
}

void ForAllChildren(Engine::SceneObject* go, const std::function<void(Engine::Transform*)>& action) {
    ForAllChildren(go->transform(), action);
}

void DestroyAllChildren(Engine::Transform* t) {
    auto children = t->Children();
    for (auto* c : children) Engine::Destroy(c->sceneObject());
}

Vector3 RandomPointInside(Vector3 b) {
    return {Engine::Random::Range(-b.x / 2, b.x / 2), Engine::Random::Range(-b.y / 2, b.y / 2),
            Engine::Random::Range(-b.z / 2, b.z / 2)};
}

void Rescale(Engine::RectTransform* rt, int32_t width, int32_t height, RESCALE_MODE fit) {
    Vector2 size = rt->rect().size();
    if (size.x == 0 || size.y == 0) return;
    float fx = static_cast<float>(width) / size.x, fy = static_cast<float>(height) / size.y;
    float factor = fit == RESCALE_MODE::COVER ? std::max(fx, fy) : std::min(fx, fy);
    rt->SetSizeWithCurrentAnchors(0, factor * size.x);
    rt->SetSizeWithCurrentAnchors(1, factor * size.y);
}

Engine::Transform* FindChildWithName(Engine::Transform* t, const std::string& name) {
    if (!t) return nullptr;
    if (t->sceneObject()->name() == name) return t;
    for (auto* c : t->Children())
        if (c->sceneObject()->name() == name) return c;
    for (auto* c : t->Children())
        if (auto* found = FindChildWithName(c, name)) return found;
    return nullptr;
}

std::vector<Engine::Transform*> FindChildrenWithName(Engine::Transform* t, const std::string& name) {
    std::vector<Engine::Transform*> out;
    if (!t) return out;
    std::vector<Engine::Transform*> stack{t};
    while (!stack.empty()) {
        auto* node = stack.back();
        stack.pop_back();
        if (node->sceneObject()->name() == name) out.push_back(node);
        const auto& kids = node->Children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
    }
    return out;
}

}  // namespace TransformUtils

}  // namespace Pelnor::Tools::Extensions
