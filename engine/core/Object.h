// Base of everything the engine owns. An engine object may be destroyed while others still
// point at it: hold long-lived references as Ref<T>, which reads null once the object is gone.
// Liveness comes from object ids (a slot and its generation), so a new object made at a freed
// address never answers for the old one. Main thread only; IsAlive of an id is safe anywhere.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

namespace Engine {

// Names one object for the life of the process: the slot it holds and that slot's generation,
// which moves on when the object goes, so every id of a destroyed object stays dead.
struct ObjectId {
    uint32_t slot = 0;
    uint32_t generation = 0;  // 0: no object
    explicit operator bool() const { return generation != 0; }
    bool operator==(const ObjectId&) const = default;
};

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

    ObjectId objectId() const { return id; }

protected:
    Object();
    Object(const Object& other);  // a copy is a new object with a new id

private:
    friend void Destroy(Object*, float);
    friend class ObjectWorld;
    std::string objectName;
    int32_t instanceId;
    ObjectId id;
    HideFlags flags = HideFlags::None;
    bool destroyRequested = false;
};

// Whether the object named by `id` still exists.
bool IsAlive(ObjectId id);
// Whether this object still exists, by its id. The pointer itself must be valid (obtained this
// frame, before anything could destroy it): a raw pointer to a destroyed object cannot be asked
// anything. Keep a pointer across frames, or across a call that may destroy, as a Ref.
bool IsAlive(const Object* object);

// Requests destruction at the end of the frame (or after `delay` seconds of game time).
void Destroy(Object* object, float delay = 0.0f);
// Destroys at once; not while the object's own code is on the stack.
void DestroyImmediate(Object* object);

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}          // NOLINT
    Ref(T* object) : ptr(object) {  // NOLINT: a raw engine pointer converts like in the engine
        if (object) id = static_cast<const Object*>(object)->objectId();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}  // NOLINT

    T* get() const { return ptr && IsAlive(id) ? ptr : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }
    void reset() { *this = Ref(); }
    ObjectId objectId() const { return id; }

private:
    T* ptr = nullptr;
    ObjectId id;
};

template <class T>
bool IsAlive(const Ref<T>& ref) {
    return ref.get() != nullptr;
}

}  // namespace Engine
