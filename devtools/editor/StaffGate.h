// The staff check the in-game editor asks before it creates or shows anything. Staff mode is a
// switch of the build and is off, so the answer is no; tests open the gate with SetAnswerForTests,
// which lasts only as long as the current host (no setting or stored value can flip it).
//
//   if (!StaffGate::IsPelnorer()) return;   // not staff: nothing of the editor exists
// Main thread only.
#pragma once
#include <optional>

namespace Pelnor::InGame::Editor {

class StaffGate {
public:
    // Whether the current user is staff (asked with an empty account id).
    static bool IsPelnorer();
    static void SetAnswerForTests(std::optional<bool> answer);
};

}  // namespace Pelnor::InGame::Editor
