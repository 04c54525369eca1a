#include "devtools/editor/StaffGate.h"

#include "engine/core/Host.h"
#include "engine/media/HostLocal.h"

namespace Pelnor::InGame::Editor {

namespace {
struct GateState : Engine::Object {
    std::optional<bool> testAnswer;
};
}  // namespace

bool StaffGate::IsPelnorer() {
    if (!Engine::Host::CurrentOrNull()) return false;
    auto* state = Engine::HostLocal<GateState>::Find();
    return state && state->testAnswer.value_or(false);
}

void StaffGate::SetAnswerForTests(std::optional<bool> answer) {
    Engine::HostLocal<GateState>::Get().testAnswer = answer;
}

}  // namespace Pelnor::InGame::Editor
