// A particle emitter with its particles simulated headless: it emits at a rate (and in bursts)
// for `duration` seconds, again and again when it loops; particles live `startLifetime` seconds,
// moving at `startSpeed` in a random direction of the XY plane, pulled down by gravity.
// Simulation uses the scaled delta time (MediaDriver). Main thread only.
//
//   auto& blossom = host.Spawn("blossom").AddComponent<Engine::ParticleSystem>();
//   blossom.SetLoop(true);
//   blossom.Play();
//   ... blossom.isPlaying(), blossom.particleCount()
#pragma once
#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Types.h"
#include "engine/media/MediaDriver.h"

namespace Engine {

enum class ParticleSystemStopBehavior : int32_t { StopEmittingAndClear = 0, StopEmitting = 1 };

class ParticleSystem : public Behaviour, public MediaStepper {
    ENGINE_CLONEABLE(ParticleSystem)
public:
    struct Particle {
        Vector3 position;  // world units
        Vector3 velocity;
        float startLifetime = 0;
        float remainingLifetime = 0;
        float size = 1;
        Color color{1, 1, 1, 1};
    };
    struct Burst {
        float time = 0;  // seconds into each cycle
        int32_t count = 1;
    };

    ParticleSystem() = default;
    ParticleSystem(const ParticleSystem& other);  // settings only; the copy starts stopped
    ~ParticleSystem() override;

    // Settings. Durations and lifetimes below 0.05 s are taken as 0.05 s.
    float duration() const { return duration_; }
    void SetDuration(float seconds);
    bool loop() const { return loop_; }
    void SetLoop(bool value) { loop_ = value; }
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool value) { playOnAwake_ = value; }
    float startLifetime() const { return startLifetime_; }
    void SetStartLifetime(float seconds);
    float startSpeed() const { return startSpeed_; }
    void SetStartSpeed(float value) { startSpeed_ = value; }
    float startSize() const { return startSize_; }
    void SetStartSize(float value) { startSize_ = value; }
    Color startColor() const { return startColor_; }
    void SetStartColor(Color value) { startColor_ = value; }
    float gravityModifier() const { return gravity_; }
    void SetGravityModifier(float value) { gravity_ = value; }
    float rateOverTime() const { return rate_; }  // particles per second
    void SetRateOverTime(float value) { rate_ = value < 0 ? 0 : value; }
    int32_t maxParticles() const { return maxParticles_; }
    void SetMaxParticles(int32_t value) { maxParticles_ = value < 0 ? 0 : value; }
    const std::vector<Burst>& bursts() const { return bursts_; }
    void SetBursts(std::vector<Burst> value) { bursts_ = std::move(value); }
    // 0: seeded from the object's id.
    void SetRandomSeed(uint32_t seed) { seed_ = seed; }

    // Starts emitting from the beginning of a cycle (or resumes a paused system); a playing
    // system goes on. `withChildren` does the same to the systems below this object.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Emits `count` particles at once, playing or not.
    void Emit(int32_t count);

    // Playing: started and not stopped; a system that does not loop stays playing after its
    // duration until its last particle has died.
    bool isPlaying() const { return state_ == State::Playing; }
    bool isEmitting() const { return state_ == State::Playing && emitting_; }
    bool isPaused() const { return state_ == State::Paused; }
    bool isStopped() const { return state_ == State::Stopped && particles_.empty(); }
    float time() const { return time_; }  // seconds into the current cycle
    int32_t particleCount() const { return static_cast<int32_t>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }

    void MediaStep(float deltaTime, float unscaledDeltaTime) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    enum class State { Stopped, Playing, Paused };
    template <class F>
    void ForTree(bool withChildren, F&& f);
    void EmitOne();
    void Emitted(float from, float to);
    void Simulate(float dt);
    void UpdateRegistration();

    float duration_ = 5;
    bool loop_ = true;
    bool playOnAwake_ = true;
    float startLifetime_ = 5;
    float startSpeed_ = 5;
    float startSize_ = 1;
    Color startColor_{1, 1, 1, 1};
    float gravity_ = 0;
    float rate_ = 10;
    int32_t maxParticles_ = 1000;
    std::vector<Burst> bursts_;
    uint32_t seed_ = 0;

    State state_ = State::Stopped;
    bool emitting_ = false;
    float time_ = 0;
    double emitDebt_ = 0;  // fractional particles owed by the rate
    std::vector<Particle> particles_;
    std::mt19937 random_;
    bool seeded_ = false;
};

}  // namespace Engine
