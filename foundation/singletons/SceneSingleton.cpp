#include "foundation/singletons/SceneSingleton.h"

namespace SceneSingletonDetail {

namespace {
std::mutex registryLock;
std::vector<void (*)()>& Resets() {
    static std::vector<void (*)()> resets;
    return resets;
}
}  // namespace

void RegisterReset(void (*reset)()) {
    std::lock_guard l(registryLock);
    Resets().push_back(reset);
}

void ResetAllForTests() {
    std::vector<void (*)()> resets;
    {
        std::lock_guard l(registryLock);
        resets = Resets();
    }
    for (auto* reset : resets) reset();
}

}  // namespace SceneSingletonDetail
