// Base of scene components of which one instance lives for the whole run: Instance finds the one
// in the loaded stages, or makes it on a new object "~<full type name>", and keeps it across stage
// loads. Once the kept instance is destroyed or the application quits, Instance answers null.
//
//   class StorePage : public SceneSingleton<StorePage> { ... };
//   StorePage::Instance()->Open();
//
// The instance and the quit state belong to the host: a new host finds or makes its own.
// A derived class that overrides OnDestroy or OnApplicationQuit calls the base's. Main thread.
#pragma once
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/HostLocal.h"
#include "engine/log/Debug.h"
#include "foundation/singletons/TypeName.h"

template <class T>
class SceneSingleton : public Engine::Behaviour {
public:
    static T* Instance() {
        const std::string& typeName = Pelnor::Tools::KernixData::FullTypeName<T>();
        // Any host counts as a running game here: the engine stops counting as playing once quit
        // began, which is exactly when no new instance may be made.
        if (const State* state = Engine::HostLocal<State>::Find(); state && state->applicationIsQuitting) {
            Engine::Debug::LogWarning(
                "[SceneSingleton] Instance '" + typeName +
                "' already destroyed on application quit. Won't create again - returning null.");
            return nullptr;
        }
        std::lock_guard l(_lock);
        Engine::Ref<T>& _instance = Engine::HostLocal<State>::Get()._instance;  // throws without a host
        if (!_instance) {
            std::vector<T*> found = Engine::FindObjectsOfType<T>();
            if (found.size() > 1) {
                _instance = found.front();
                Engine::Debug::LogError(
                    "[SceneSingleton] Something went really wrong  - there should never be more than 1 singleton! Reopenning the scene might fix it.");
                return _instance.get();
            }
            if (found.empty()) {
                Engine::SceneObject* object = Engine::SceneObject::Create("~" + typeName);
                T& made = object->AddComponent<T>();
                if (!_instance) _instance = &made;
                if (Engine::Application::isPlaying()) Engine::DontDestroyOnLoad(object);
                Engine::Debug::Log("[SceneSingleton] An instance of " + typeName +
                                   " is needed in the scene, so '" + object->name() +
                                   " (Engine.SceneObject)' was created with KeepAcrossStages.");
            } else {
                _instance = found.front();
                if (Engine::Application::isPlaying()) Engine::DontDestroyOnLoad(found.front());
                Engine::Debug::Log("[SceneSingleton] Using instance already created: " +
                                   found.front()->sceneObject()->name());
            }
        }
        return _instance.get();
    }

protected:
    static void SetInstance(T* value) {
        std::lock_guard l(_lock);
        Engine::HostLocal<State>::Get()._instance = value;
    }

    void OnDestroy() override {
        // Only the instance in use ends the singleton: destroying a duplicate leaves it alone.
        std::lock_guard l(_lock);
        State* state = Engine::HostLocal<State>::Find();
        if (!state || state->_instance.get() != static_cast<T*>(this)) return;
        const Engine::Stage* stage = sceneObject() ? sceneObject()->stage() : nullptr;
        if (stage && stage->buildIndex() == -1) state->applicationIsQuitting = true;
        state->_instance.reset();
    }

    void OnApplicationQuit() override {
        if (Engine::Host::CurrentOrNull()) Engine::HostLocal<State>::Get().applicationIsQuitting = true;
    }

private:
    struct State {
        Engine::Ref<T> _instance;
        bool applicationIsQuitting = false;
    };

    static inline std::recursive_mutex _lock;  // re-entered when the new instance's Awake asks for it
};
