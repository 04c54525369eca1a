/*
 * Turns key codes into names and answers key queries from the sets kept by the current host's
 * InputQueue. Injecting only appends an entry; the sets change when the queue delivers it, so a
 * query right after an injection still gives the old answer. Queries never create the queue, while
 * injections do, and creating it also registers its delivery hook.
 */
#include "engine/input/Input.h"

#include <iterator>

#include "engine/input/InputQueue.h"

namespace Engine {

std::string ToString(KeyCode key) {
    const auto v = static_cast<int32_t>(key);
    // Letters have lowercase character codes but uppercase names: C is 99, 99 - 97 = 2, and 'A' +
    // 2 gives "C".
    if (key >= KeyCode::A && key <= KeyCode::Z) return std::string(1, static_cast<char>('A' + (v - 'a')));
    if (key >= KeyCode::Alpha0 && key <= KeyCode::Alpha9) return "Alpha" + std::to_string(v - '0');
    // The + 1 makes the numbering start at one: F5 is 286, and 286 - 282 + 1 = 5.
    if (key >= KeyCode::F1 && key <= KeyCode::F12)
        return "F" + std::to_string(v - static_cast<int32_t>(KeyCode::F1) + 1);
    static const std::pair<KeyCode, const char*> named[] = {
        {KeyCode::None, "None"},
        {KeyCode::Backspace, "Backspace"},
        {KeyCode::Tab, "Tab"},
        {KeyCode::Return, "Return"},
        {KeyCode::Escape, "Escape"},
        {KeyCode::Space, "Space"},
        {KeyCode::Delete, "Delete"},
        {KeyCode::UpArrow, "UpArrow"},
        {KeyCode::DownArrow, "DownArrow"},
        {KeyCode::RightArrow, "RightArrow"},
        {KeyCode::LeftArrow, "LeftArrow"},
        {KeyCode::Insert, "Insert"},
        {KeyCode::Home, "Home"},
        {KeyCode::End, "End"},
        {KeyCode::PageUp, "PageUp"},
        {KeyCode::PageDown, "PageDown"},
        {KeyCode::RightShift, "RightShift"},
        {KeyCode::LeftShift, "LeftShift"},
        {KeyCode::RightControl, "RightControl"},
        {KeyCode::LeftControl, "LeftControl"},
        {KeyCode::RightAlt, "RightAlt"},
        {KeyCode::LeftAlt, "LeftAlt"},
        {KeyCode::Mouse0, "Mouse0"},
        {KeyCode::Mouse1, "Mouse1"},
        {KeyCode::Mouse2, "Mouse2"},
    };
    for (const auto& [k, name] : named)
        if (k == key) return name;
    // A value outside the ranges and the table still gets a text, its number: 200 becomes "200".
    return std::to_string(v);
}

namespace {
// The member pointer picks which set to search; with no queue yet, every key reads as false.
bool In(const std::set<KeyCode> InputQueue::*member, KeyCode key) {
    const InputQueue* q = InputQueue::Current(false);
    return q && (q->*member).count(key) != 0;
}
}  // namespace

bool Input::GetKeyDown(KeyCode key) {
    return In(&InputQueue::down, key);
}
bool Input::GetKey(KeyCode key) {
    return In(&InputQueue::held, key);
}
bool Input::GetKeyUp(KeyCode key) {
    return In(&InputQueue::up, key);
}

bool Input::anyKeyDown() {
    const InputQueue* q = InputQueue::Current(false);
    return q && !q->down.empty();
}

bool Input::anyKey() {
    const InputQueue* q = InputQueue::Current(false);
    return q && !q->held.empty();
}

void Input::InjectKeyDown(KeyCode key) {
    InputQueue::Current(true)->Push({InputQueue::Kind::KeyDown, key, 0, {}});
}
void Input::InjectKeyUp(KeyCode key) {
    InputQueue::Current(true)->Push({InputQueue::Kind::KeyUp, key, 0, {}});
}

}  // namespace Engine
