// Turns a named kind of haptic feedback into a vibration of the device. The interface keeps a
// feedback-generator model (instantiate, prepare, trigger, release one generator per kind); on
// this platform the generators do nothing and a trigger vibrates for a fixed time or pattern per
// kind through the device's vibrator (a desktop logs it, tests record it). Steps are logged
// through the untagged SDK log while Debug is set. Main thread only.
//
//   FeedbackHapticHandler::Trigger(FeedbackHapticType::ImpactMedium);   // 500 ms
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace Pelnor::QXR::FeedbackHaptic {

enum class FeedbackHapticType : int32_t {
    SelectionChange = 0,  // pattern 0, 70, 50, 70 ms
    ImpactLight = 1,      // 300 ms
    ImpactMedium = 2,     // 500 ms
    ImpactHeavy = 3,      // 1000 ms
    Success = 4,          // pattern 0, 70, 50, 70 ms
    Warning = 5,          // pattern 0, 75, 50, 75, 50, 75 ms
    Failure = 6,          // pattern 0, 75, 50, 75, 50, 75 ms
    None = 7,             // nothing
};
std::string ToString(FeedbackHapticType type);

class FeedbackHapticHandler {
public:
    static void Trigger(FeedbackHapticType feedbackHapticType);
    static bool IsSupportedForPlateform() { return true; }

    // Set when the class is first used in a host. All of the class's state belongs to the current
    // host: in a new host the class initialises again and the generators are set up anew.
    static bool Debug();
    static void SetDebug(bool value);

private:
    static void ClassInit();
    static void Init();
    static void InstantiateFeedbackGenerator(int32_t id);
    static void PrepareFeedbackGenerator(int32_t id);
    static void ReleaseFeedbackGenerator(int32_t id);
    static void TriggerFeedbackGenerator(int32_t id, bool advanced);
    static void _instantiateFeedbackGenerator(int32_t) {}
    static void _prepareFeedbackGenerator(int32_t) {}
    static void _releaseFeedbackGenerator(int32_t) {}
    static void _triggerFeedbackGenerator(int32_t id, bool advanced);
    static void HandleAndroidVibration(int32_t id);
    static void AndroidVibrate(int64_t milliseconds);
    static void AndroidVibrate(const std::vector<int64_t>& pattern);

    struct State {
        bool Debug = false;
        bool classInitialized = false;
        bool _feedbackGeneratorsSetUp = false;
    };
    static State& Current();  // throws when no host exists
};

// One operation per kind, for controls and animation events in stage data.
class FeedbackBehaviour : public Engine::Behaviour {
    ENGINE_CLONEABLE(FeedbackBehaviour)
public:
    FeedbackBehaviour() = default;
    void FeedbackLight();
    void FeedbackMedium();
    void FeedbackHard();
    void FeedbackSelectionChange();
    void FeedbackSucess();
    void FeedbackFailure();
    void FeedbackWarning();
    void FeedbackNone();
};

}  // namespace Pelnor::QXR::FeedbackHaptic
