// The base of settings assets: engine objects read from the resources folder by path and type
// (Resources::Load) or made at run time (Resources::CreateInstance). Resources owns every asset
// until UnloadAsset or UnloadAll. Main thread only.
//
//   class RoundsSettings : public Engine::Asset { public: int32_t rounds = 3; };
//   REFLECT_TYPE(RoundsSettings, "RoundsSettings", Engine::Asset) { field("rounds", &Self::rounds); }
#pragma once
#include <string>

#include "engine/core/Object.h"
#include "platform/core/Value.h"

namespace Engine {

class Asset : public Object {
public:
    Asset() = default;
    ~Asset() override = default;

    // The resources path it was loaded from; "" for one made at run time or written inline.
    const std::string& resourcePath() const { return path; }

private:
    friend class Resources;
    std::string path;
};

}  // namespace Engine

// An engine reference travels through the tagged value like a pointer (and reads null once its
// object is destroyed). A .cpp registering a field of type Ref<T> includes this header.
namespace Platform::Reflection {
template <class T>
struct ValueTraits<Engine::Ref<T>> {
    static constexpr Holding holding = Holding::Reference;
    static constexpr TypeCode code = TypeCode::Object;
    static const Type& GetType() { return TypeOf<T>(); }
    static Value ToValue(const Engine::Ref<T>& v) { return ValueTraits<T*>::ToValue(v.get()); }
    static Engine::Ref<T> FromValue(const Value& v) { return Engine::Ref<T>(ValueTraits<T*>::FromValue(v)); }
};
}  // namespace Platform::Reflection
