// Base of everything the engine owns. An engine object may be destroyed while others still
// point at it: test a raw pointer with IsAlive, and hold long-lived references as Ref<T>, which
// reads null once the object is gone. Main thread only.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace Engine {

enum class HideFlags : uint32_t {
    None = 0,
    HideInHierarchy = 1,
    HideInInspector = 2,
    DontSaveInEditor = 4,
    NotEditable = 8,
    DontSaveInBuild = 16,
    DontUnloadUnusedAsset = 32,
    DontSave = 52,
    HideAndDontSave = 61,
};
inline HideFlags operator|(HideFlags a, HideFlags b) {
    return static_cast<HideFlags>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
inline bool HasFlag(HideFlags value, HideFlags flag) {
    return (static_cast<uint32_t>(value) & static_cast<uint32_t>(flag)) == static_cast<uint32_t>(flag);
}

class Object {
public:
    virtual ~Object();
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return objectName; }
    void SetName(std::string value) { objectName = std::move(value); }
    HideFlags hideFlags() const { return flags; }
    void SetHideFlags(HideFlags value) { flags = value; }
    int32_t GetInstanceID() const { return instanceId; }
    // True from Destroy until the object is actually removed at the end of the frame.
    bool IsDestroyRequested() const { return destroyRequested; }

    std::weak_ptr<const void> LifeToken() const { return life; }

protected:
    Object();
    Object(const Object& other);  // a copy is a new object with a new id

private:
    friend void Destroy(Object*, float);
    friend class Host;
    std::string objectName;
    int32_t instanceId;
    HideFlags flags = HideFlags::None;
    bool destroyRequested = false;
    std::shared_ptr<const void> life;
};

// Whether the pointer names an object that has not been destroyed yet.
bool IsAlive(const Object* object);

// Requests destruction at the end of the frame (or after `delay` seconds of game time).
void Destroy(Object* object, float delay = 0.0f);
// Destroys at once; not while the object's own code is on the stack.
void DestroyImmediate(Object* object);

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT
    Ref(T* object) : ptr(object) {  // NOLINT: a raw engine pointer converts like in the engine
        if (object) life = static_cast<const Object*>(object)->LifeToken();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}  // NOLINT

    T* get() const { return life.expired() ? nullptr : ptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }
    void reset() { *this = Ref(); }

private:
    T* ptr = nullptr;
    std::weak_ptr<const void> life;
};

}  // namespace Engine
