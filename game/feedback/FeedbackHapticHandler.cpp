/*
 * Carries a trigger from a kind of feedback to the device's vibrator. Trigger first makes sure
 * that the host's state and the generators are set up, then logs the step, and a switch picks a
 * fixed duration or a pulse pattern. Between these steps the kind travels as an int32_t id, which
 * is cast back to the enum for its name and for the switch. FeedbackBehaviour offers the same path
 * as methods without parameters, registered as animation events at the end.
 */
#include "game/feedback/FeedbackHapticHandler.h"

#include "engine/core/HostLocal.h"
#include "engine/media/AnimationEventMethods.h"
#include "foundation/logging/KernixLog.h"
#include "platform/core/Format.h"
#include "platform/device/Device.h"

namespace Pelnor::QXR::FeedbackHaptic {

using Pelnor::Services::UI::ZenthicConsole::KernixLog;

std::string ToString(FeedbackHapticType type) {
    switch (type) {
        case FeedbackHapticType::SelectionChange:
            return "SelectionChange";
        case FeedbackHapticType::ImpactLight:
            return "ImpactLight";
        case FeedbackHapticType::ImpactMedium:
            return "ImpactMedium";
        case FeedbackHapticType::ImpactHeavy:
            return "ImpactHeavy";
        case FeedbackHapticType::Success:
            return "Success";
        case FeedbackHapticType::Warning:
            return "Warning";
        case FeedbackHapticType::Failure:
            return "Failure";
        case FeedbackHapticType::None:
            return "None";
    }
    // Reached only by a value outside the enum, which ids cast from int32_t can be: 9 becomes "9".
    return std::to_string(static_cast<int32_t>(type));
}

namespace {
std::string KindName(int32_t id) {
    return ToString(static_cast<FeedbackHapticType>(id));
}
// Milliseconds, alternating pause and pulse and starting with a pause: no wait, 70 on, 50 off, 70
// on, so 190 in all. The triple pulse below takes 325.
const std::vector<int64_t> kDoublePulse{0, 70, 50, 70};
const std::vector<int64_t> kTriplePulse{0, 75, 50, 75, 50, 75};
}  // namespace

FeedbackHapticHandler::State& FeedbackHapticHandler::Current() {
    return Engine::HostLocal<State>::Get();
}

bool FeedbackHapticHandler::Debug() {
    // A null result from Find reads as false, so the log steps stay silent while there is no
    // state.
    const State* state = Engine::HostLocal<State>::Find();
    return state && state->Debug;
}

void FeedbackHapticHandler::SetDebug(bool value) {
    Current().Debug = value;
}

// The device's vibrator is reached through the platform layer, so there are no handles to open.
void FeedbackHapticHandler::ClassInit() {
    State& state = Current();
    // Later calls stop here, so a value given to SetDebug after a host's first trigger is kept.
    if (state.classInitialized) return;
    state.classInitialized = true;
    state.Debug = true;
    state._feedbackGeneratorsSetUp = false;
}

// The order matters. ClassInit turns Debug on and clears the set-up flag, so if Init ran first,
// its log lines would be lost on the first trigger and the second would set the generators up
// again.
void FeedbackHapticHandler::Trigger(FeedbackHapticType feedbackHapticType) {
    ClassInit();
    Init();
    TriggerFeedbackGenerator(static_cast<int32_t>(feedbackHapticType), false);
}

void FeedbackHapticHandler::Init() {
    State& state = Current();
    if (state._feedbackGeneratorsSetUp) return;
    // Covers ids 0 to 4, which relies on the enum's values being consecutive. Warning and Failure
    // vibrate all the same, because HandleAndroidVibration needs nothing from this step.
    for (int32_t id = 0; id <= static_cast<int32_t>(FeedbackHapticType::Success); ++id)
        InstantiateFeedbackGenerator(id);
    // Set after the loop, so an exception in it leaves the flag false and the next trigger repeats
    // the set-up.
    state._feedbackGeneratorsSetUp = true;
}

void FeedbackHapticHandler::InstantiateFeedbackGenerator(int32_t id) {
    if (Debug()) KernixLog::Log("Instantiate iOS feedback generator " + KindName(id));
    _instantiateFeedbackGenerator(id);
}

void FeedbackHapticHandler::PrepareFeedbackGenerator(int32_t id) {
    if (Debug()) KernixLog::Log("Prepare iOS feedback generator " + KindName(id));
    _prepareFeedbackGenerator(id);
}

void FeedbackHapticHandler::ReleaseFeedbackGenerator(int32_t id) {
    if (Debug()) KernixLog::Log("Release iOS feedback generator " + KindName(id));
    _releaseFeedbackGenerator(id);
}

// The value of advanced shows only in the log line; the choice of vibration depends on id alone.
void FeedbackHapticHandler::TriggerFeedbackGenerator(int32_t id, bool advanced) {
    if (Debug())
        KernixLog::Log("Trigger iOS feedback generator " + KindName(id) +
                       ", advanced mode: " + Platform::Format::Bool(advanced));
    _triggerFeedbackGenerator(id, false);
}

void FeedbackHapticHandler::_triggerFeedbackGenerator(int32_t id, bool) {
    HandleAndroidVibration(id);
}

void FeedbackHapticHandler::HandleAndroidVibration(int32_t id) {
    // None and ids outside the enum end in the default case and leave the vibrator alone.
    switch (static_cast<FeedbackHapticType>(id)) {
        case FeedbackHapticType::SelectionChange:
        case FeedbackHapticType::Success:
            AndroidVibrate(kDoublePulse);
            break;
        case FeedbackHapticType::ImpactLight:
            // An int64_t argument selects the overload for a single duration, the pulse vectors
            // the one for patterns.
            AndroidVibrate(int64_t{300});
            break;
        case FeedbackHapticType::ImpactMedium:
            AndroidVibrate(int64_t{500});
            break;
        case FeedbackHapticType::ImpactHeavy:
            AndroidVibrate(int64_t{1000});
            break;
        case FeedbackHapticType::Warning:
        case FeedbackHapticType::Failure:
            AndroidVibrate(kTriplePulse);
            break;
        default:
            break;
    }
}

void FeedbackHapticHandler::AndroidVibrate(int64_t milliseconds) {
    Platform::Device::Vibrator::Vibrate(milliseconds);
}

void FeedbackHapticHandler::AndroidVibrate(const std::vector<int64_t>& pattern) {
    Platform::Device::Vibrator::Vibrate(pattern, {}, -1);
}

void FeedbackBehaviour::FeedbackLight() {
    FeedbackHapticHandler::Trigger(FeedbackHapticType::ImpactLight);
}
void FeedbackBehaviour::FeedbackMedium() {
    FeedbackHapticHandler::Trigger(FeedbackHapticType::ImpactMedium);
}
void FeedbackBehaviour::FeedbackHard() {
    FeedbackHapticHandler::Trigger(FeedbackHapticType::ImpactHeavy);
}
void FeedbackBehaviour::FeedbackSelectionChange() {
    FeedbackHapticHandler::Trigger(FeedbackHapticType::SelectionChange);
}
void FeedbackBehaviour::FeedbackSucess() {
    FeedbackHapticHandler::Trigger(FeedbackHapticType::Success);
}
void FeedbackBehaviour::FeedbackFailure() {
    FeedbackHapticHandler::Trigger(FeedbackHapticType::Failure);
}
void FeedbackBehaviour::FeedbackWarning() {
    FeedbackHapticHandler::Trigger(FeedbackHapticType::Warning);
}
// Still runs the set-up and logs the trigger like the other kinds, but the switch finds nothing to
// vibrate.
void FeedbackBehaviour::FeedbackNone() {
    FeedbackHapticHandler::Trigger(FeedbackHapticType::None);
}

}  // namespace Pelnor::QXR::FeedbackHaptic

using Pelnor::QXR::FeedbackHaptic::FeedbackBehaviour;
// The using declaration above makes the class name visible here, outside its namespace. The macro
// takes the method's own name, so renaming a method means changing its line here too, and
// FeedbackSucess has to be spelled as declared.
ENGINE_ANIMATION_EVENT(FeedbackBehaviour, FeedbackLight);
ENGINE_ANIMATION_EVENT(FeedbackBehaviour, FeedbackMedium);
ENGINE_ANIMATION_EVENT(FeedbackBehaviour, FeedbackHard);
ENGINE_ANIMATION_EVENT(FeedbackBehaviour, FeedbackSelectionChange);
ENGINE_ANIMATION_EVENT(FeedbackBehaviour, FeedbackSucess);
ENGINE_ANIMATION_EVENT(FeedbackBehaviour, FeedbackFailure);
ENGINE_ANIMATION_EVENT(FeedbackBehaviour, FeedbackWarning);
ENGINE_ANIMATION_EVENT(FeedbackBehaviour, FeedbackNone);
