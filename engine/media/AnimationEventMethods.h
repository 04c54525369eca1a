// The methods animation events may call by name. C++ cannot look a method up by its name, so
// a component type lists each such method once, in its own .cpp:
//
//   ENGINE_ANIMATION_EVENT(Fighter, HitEffect);   // void HitEffect()
//   ENGINE_ANIMATION_EVENT(Fighter, Shout);       // void Shout(const std::string&)
//
// A method takes nothing, the AnimationEvent, or one float, int32_t, std::string or Object*
// (the event's matching parameter). Registration is static and complete before main.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/media/AnimationClip.h"

namespace Engine {

class SceneObject;

class AnimationEventMethods {
public:
    // Calls the method on `component` when it is of the method's type; false when not.
    using Invoker = std::function<bool(Component& component, const AnimationEvent& event)>;
    static void Register(std::string functionName, Invoker invoker);

    template <class T, class R, class... A>
    static bool Add(const std::string& functionName, R (T::*method)(A...)) {
        static_assert(std::is_base_of_v<Component, T>);
        static_assert(sizeof...(A) <= 1, "an animation event method takes at most one parameter");
        Register(functionName, [method](Component& c, const AnimationEvent& e) {
            auto* target = dynamic_cast<T*>(&c);
            if (!target) return false;
            if constexpr (sizeof...(A) == 0)
                (target->*method)();
            else
                (target->*method)(Argument<std::remove_cvref_t<A>...>(e));
            return true;
        });
        return true;
    }

    // Calls `event.functionName` on every component of `object` that has it (each once);
    // the number of calls. A method that throws is logged and the others still run; an event
    // that no component receives is logged as an error.
    static int32_t Dispatch(SceneObject& object, const AnimationEvent& event);
    static bool IsRegistered(const std::string& functionName);

private:
    template <class P>
    static decltype(auto) Argument(const AnimationEvent& e) {
        if constexpr (std::is_same_v<P, AnimationEvent>)
            return (e);
        else if constexpr (std::is_same_v<P, float>)
            return e.floatParameter;
        else if constexpr (std::is_same_v<P, int32_t>)
            return e.intParameter;
        else if constexpr (std::is_same_v<P, std::string>)
            return (e.stringParameter);
        else if constexpr (std::is_pointer_v<P> && std::is_base_of_v<Object, std::remove_pointer_t<P>>)
            return dynamic_cast<P>(e.objectReferenceParameter);
        else
            static_assert(sizeof(P) == 0, "unsupported animation event parameter type");
    }
};

#define ENGINE_ANIMATION_EVENT_CAT2(a, b) a##b
#define ENGINE_ANIMATION_EVENT_CAT(a, b) ENGINE_ANIMATION_EVENT_CAT2(a, b)
#define ENGINE_ANIMATION_EVENT(Type, Method)                                        \
    static const bool ENGINE_ANIMATION_EVENT_CAT(engineAnimationEvent_, __LINE__) = \
        ::Engine::AnimationEventMethods::Add(#Method, &Type::Method)

}  // namespace Engine
