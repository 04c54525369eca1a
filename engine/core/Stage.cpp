/*
 * Holds the process-wide table of stage builders and puts a static interface over the current
 * host's stage manager. Names are resolved to build indexes here, and the manager then builds,
 * queues, unloads or merges stages. Asynchronous calls return an AsyncOperation shared with the
 * manager; a refused request comes back already completed with an error. Registration needs no
 * host, but loading and queries of loaded stages do.
 */
#include "engine/core/Stage.h"

#include <algorithm>
#include <map>

#include "engine/core/Host.h"
#include "engine/log/Debug.h"

namespace Engine {

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> handler) {
    if (!handler) return;
    if (done) {
        handler(*this);
        return;
    }
    handlers.push_back(std::move(handler));
}

// The first call wins; later ones are ignored. Progress becomes 1 on failure too, so use failed()
// to tell the outcomes apart.
void AsyncOperation::Complete(std::string error) {
    if (done) return;
    done = true;
    progressValue = 1;
    errorText = std::move(error);
    // The list is moved out and `done` is already set, so a handler may call OnCompleted or
    // Complete again without changing the list being walked.
    auto list = std::move(handlers);
    handlers.clear();
    for (auto& h : list) h(*this);
}

void Stage::AddRoot(SceneObject* o) {
    // Adding a root twice keeps its first position.
    if (std::find(roots.begin(), roots.end(), o) == roots.end()) roots.push_back(o);
}

void Stage::RemoveRoot(SceneObject* o) {
    auto it = std::find(roots.begin(), roots.end(), o);
    if (it != roots.end()) roots.erase(it);
}

namespace {
struct Registered {
    std::string name;
    Stages::Builder builder;
};
std::map<int32_t, Registered>& Registry() {
    // Built on first use, so stages can be registered from static initialisers in other source
    // files. There is no lock.
    static std::map<int32_t, Registered> registry;
    return registry;
}
}  // namespace

void Stages::Register(int32_t buildIndex, std::string name, Builder builder) {
    // Registering an index again replaces its name and builder.
    Registry()[buildIndex] = Registered{std::move(name), std::move(builder)};
}
void Stages::Unregister(int32_t buildIndex) {
    Registry().erase(buildIndex);
}
bool Stages::IsRegistered(int32_t buildIndex) {
    return Registry().count(buildIndex) != 0;
}
int32_t Stages::registeredCount() {
    return static_cast<int32_t>(Registry().size());
}

std::string Stages::NameOf(int32_t buildIndex) {
    auto it = Registry().find(buildIndex);
    return it == Registry().end() ? std::string() : it->second.name;
}

int32_t Stages::IndexOf(const std::string& name) {
    // The map runs in index order, so with the same name at 2 and 4 the answer is 2. The loaders
    // by name take any negative result as missing, so a stage registered below 0 can't be loaded
    // by name.
    for (const auto& [index, entry] : Registry())
        if (entry.name == name) return index;
    return -1;
}

// The builder of a registered stage (used by the host).
Stages::Builder StageBuilder(int32_t buildIndex) {
    // Returns a copy, which stays usable if the entry is replaced or removed while it runs. It is
    // empty for an unknown index, so test it before calling.
    auto it = Registry().find(buildIndex);
    return it == Registry().end() ? Stages::Builder() : it->second.builder;
}

bool Stages::LoadStage(int32_t buildIndex, LoadStageMode mode) {
    return Host::Current().stageManager().BuildStage(buildIndex, mode);
}

bool Stages::LoadStage(const std::string& name, LoadStageMode mode) {
    int32_t index = IndexOf(name);
    if (index < 0) {
        Debug::LogError("Stage '" + name + "' couldn't be loaded because it is not registered");
        return false;
    }
    return LoadStage(index, mode);
}

std::shared_ptr<AsyncOperation> Stages::LoadStageAsync(int32_t buildIndex, LoadStageMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    if (!IsRegistered(buildIndex)) {
        std::string error = "Stage with build index " + std::to_string(buildIndex) +
                            " couldn't be loaded because it is not registered";
        Debug::LogError(error);
        // Completed before the caller has it, so a handler added afterwards runs inside
        // OnCompleted.
        op->Complete(error);
        return op;
    }
    // The manager shares ownership of the operation, so the caller may drop its pointer.
    Host::Current().stageManager().QueueStageLoad(buildIndex, mode, op);
    return op;
}

std::shared_ptr<AsyncOperation> Stages::LoadStageAsync(const std::string& name, LoadStageMode mode) {
    int32_t index = IndexOf(name);
    if (index < 0) {
        auto op = std::make_shared<AsyncOperation>();
        std::string error = "Stage '" + name + "' couldn't be loaded because it is not registered";
        Debug::LogError(error);
        op->Complete(error);
        return op;
    }
    return LoadStageAsync(index, mode);
}

std::shared_ptr<AsyncOperation> Stages::UnloadStageAsync(int32_t buildIndex) {
    // An unknown index gives null and -1 gives the kept stage; the overload below refuses both
    // with an error.
    return UnloadStageAsync(GetStageByBuildIndex(buildIndex));
}

std::shared_ptr<AsyncOperation> Stages::UnloadStageAsync(Stage* stage) {
    auto op = std::make_shared<AsyncOperation>();
    StageManager& manager = Host::Current().stageManager();
    // Null is tested first because isLoaded() reads through the pointer, which must therefore
    // point to an existing stage.
    if (!stage || stage == manager.keptStage() || !stage->isLoaded()) {
        std::string error = "Unloading a stage that is not loaded is not possible";
        Debug::LogError(error);
        op->Complete(error);
        return op;
    }
    manager.QueueStageUnload(stage, op);
    return op;
}

Stage* Stages::GetActiveStage() {
    return Host::Current().stageManager().activeStage();
}

bool Stages::SetActiveStage(Stage* stage) {
    StageManager& manager = Host::Current().stageManager();
    for (const auto& s : manager.loadedStages()) {
        // The argument is only compared, not read, so null or a pointer to a stage already gone
        // simply gives false.
        if (s.get() == stage) {
            manager.SetActive(stage);
            return true;
        }
    }
    return false;
}

Stage* Stages::GetStageByBuildIndex(int32_t buildIndex) {
    StageManager& manager = Host::Current().stageManager();
    // The kept stage is not among the loaded stages, so the loop would miss it. If an index is
    // loaded more than once, the earliest loaded is returned.
    if (buildIndex == -1) return manager.keptStage();
    for (const auto& s : manager.loadedStages())
        if (s->buildIndex() == buildIndex) return s.get();
    return nullptr;
}

Stage* Stages::GetStageByName(const std::string& name) {
    for (const auto& s : Host::Current().stageManager().loadedStages())
        if (s->name() == name) return s.get();
    return nullptr;
}

std::vector<Stage*> Stages::LoadedStages() {
    std::vector<Stage*> out;
    // The list is a snapshot of non-owning pointers: later loads don't show in it, and unloading a
    // stage leaves its pointer stale.
    for (const auto& s : Host::Current().stageManager().loadedStages()) out.push_back(s.get());
    return out;
}

int32_t Stages::stageCount() {
    return static_cast<int32_t>(Host::Current().stageManager().loadedStages().size());
}

void Stages::MergeStages(Stage* source, Stage* destination) {
    Host::Current().stageManager().MergeStages(source, destination);
}
Stage* Stages::KeptStage() {
    return Host::Current().stageManager().keptStage();
}
void Stages::MoveToStage(SceneObject* root, Stage* stage) {
    Host::Current().stageManager().MoveToStage(root, stage);
}
Platform::Event<Stage*, LoadStageMode>& Stages::stageLoaded() {
    // The event belongs to the current host's manager, so a subscription doesn't carry over to
    // another host.
    return Host::Current().stageManager().stageLoaded;
}
Platform::Event<Stage*>& Stages::stageUnloaded() {
    return Host::Current().stageManager().stageUnloaded;
}

}  // namespace Engine
