/*
 * Maps a function name to the invokers registered for it and, when an event fires, offers the
 * event to each component of the object in turn.
 */
#include "engine/media/AnimationEventMethods.h"

#include <map>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/log/Debug.h"

namespace Engine {

namespace {
// A function-local static is built on first use, so registrations from static initializers in
// other .cpp files work in whatever order they run.
std::map<std::string, std::vector<AnimationEventMethods::Invoker>, std::less<>>& Table() {
    static std::map<std::string, std::vector<AnimationEventMethods::Invoker>, std::less<>> table;
    return table;
}
}  // namespace

void AnimationEventMethods::Register(std::string functionName, Invoker invoker) {
    Table()[std::move(functionName)].push_back(std::move(invoker));
}

bool AnimationEventMethods::IsRegistered(const std::string& functionName) {
    return Table().count(functionName) != 0;
}

int32_t AnimationEventMethods::Dispatch(SceneObject& object, const AnimationEvent& event) {
    auto found = Table().find(event.functionName);
    int32_t calls = 0;
    if (found != Table().end()) {
        // A snapshot of the components: a method may add or remove some.
        std::vector<Ref<Component>> targets;
        for (const auto& c : object.Components()) targets.emplace_back(c.get());
        // Copied so that a registration made by a called method cannot invalidate the loop.
        const auto invokers = found->second;
        for (const auto& ref : targets) {
            Component* c = ref.get();
            // The component was destroyed by an earlier method in this dispatch.
            if (!c) continue;
            for (const auto& invoke : invokers) {
                bool called = false;
                try {
                    called = invoke(*c, event);
                } catch (...) {
                    // A method that throws still counts as a receiver, so no missing-receiver
                    // error follows.
                    called = true;
                    Debug::LogException(std::current_exception());
                }
                if (called) {
                    ++calls;
                    // One call per component, even if a base and a derived type both registered
                    // the name. The method may also have destroyed the component, so it is not
                    // touched again.
                    break;
                }
            }
        }
    }
    if (calls == 0)
        Debug::LogError("'" + event.functionName +
                        "' AnimationEvent has no receiver! Are you missing a component?");
    return calls;
}

}  // namespace Engine
