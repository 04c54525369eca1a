/*
 * Emits, moves and retires particles in world space, driven by MediaStep once a frame while the
 * system is registered with the MediaDriver. Play, Stop, Pause and Clear run through ForTree, so
 * one call can cover the systems below the object too. Emission is accounted in cycle time:
 * Emitted turns a stretch of the cycle into burst and rate particles, and EmitOne creates each of
 * them. State and live particles are separate, so a stopped system keeps stepping until its last
 * particle has died.
 */
#include "engine/media/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace Engine {

namespace {
// The lower bound keeps the cycle loop in MediaStep finite: a looping cycle of length zero would
// use up no time and never end.
constexpr float kMinSpan = 0.05f;
constexpr float kGravity = 9.81f;
}  // namespace

// State, live particles and the random generator start fresh. A copied nonzero seed makes the copy
// repeat the same sequence of directions, while seed 0 gives each object its own.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Behaviour(other),
      MediaStepper(),
      duration_(other.duration_),
      loop_(other.loop_),
      playOnAwake_(other.playOnAwake_),
      startLifetime_(other.startLifetime_),
      startSpeed_(other.startSpeed_),
      startSize_(other.startSize_),
      startColor_(other.startColor_),
      gravity_(other.gravity_),
      rate_(other.rate_),
      maxParticles_(other.maxParticles_),
      bursts_(other.bursts_),
      seed_(other.seed_) {}

// The driver holds a plain pointer, so it must be dropped before the object goes.
ParticleSystem::~ParticleSystem() {
    MediaDriver::Remove(this);
}

void ParticleSystem::SetDuration(float seconds) {
    duration_ = std::max(kMinSpan, seconds);
}
void ParticleSystem::SetStartLifetime(float seconds) {
    startLifetime_ = std::max(kMinSpan, seconds);
}

template <class F>
void ParticleSystem::ForTree(bool withChildren, F&& f) {
    f(*this);
    if (!withChildren || !sceneObject()) return;
    // The search can return this system as well; without the check it would be handled twice.
    for (auto* child : sceneObject()->GetComponentsInChildren<ParticleSystem>(true))
        if (child != this) f(*child);
}

// Called after changes to the state or the particles. A paused system stays registered, and
// MediaStep skips it.
void ParticleSystem::UpdateRegistration() {
    if (state_ != State::Stopped || !particles_.empty())
        MediaDriver::Add(this);
    else
        MediaDriver::Remove(this);
}

void ParticleSystem::Play(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& p) {
        // Only a stopped system starts a new cycle. Resuming from a pause keeps the cycle time and
        // the emission debt, and particles left from an earlier run live on.
        if (p.state_ == State::Stopped) {
            p.time_ = 0;
            p.emitDebt_ = 0;
            p.emitting_ = true;
            p.Emitted(-1, 0);  // bursts at time 0
        }
        p.state_ = State::Playing;
        p.UpdateRegistration();
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForTree(withChildren, [behavior](ParticleSystem& p) {
        p.state_ = State::Stopped;
        p.emitting_ = false;
        p.time_ = 0;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) p.particles_.clear();
        p.UpdateRegistration();
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& p) {
        if (p.state_ == State::Playing) p.state_ = State::Paused;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& p) {
        p.particles_.clear();
        p.UpdateRegistration();
    });
}

void ParticleSystem::Emit(int32_t count) {
    for (int32_t i = 0; i < count; ++i) EmitOne();
    UpdateRegistration();
}

void ParticleSystem::EmitOne() {
    // At the limit the particle is dropped, not postponed: callers count it as emitted.
    if (static_cast<int32_t>(particles_.size()) >= maxParticles_) return;
    // Seeding happens once, at the first particle, so a seed set later does not change the
    // sequence.
    if (!seeded_) {
        random_.seed(seed_ ? seed_ : static_cast<uint32_t>(GetInstanceID()));
        seeded_ = true;
    }
    std::uniform_real_distribution<float> angle(0.0f, 2.0f * Mathf::PI);
    const float a = angle(random_);
    Particle p;
    // The position is taken once at birth, so particles do not follow the object afterwards.
    p.position = transform() ? transform()->position() : Vector3{};
    p.velocity = Vector3{std::cos(a), std::sin(a), 0} * startSpeed_;
    p.startLifetime = p.remainingLifetime = startLifetime_;
    p.size = startSize_;
    p.color = startColor_;
    particles_.push_back(p);
}

// Emits what the rate and the bursts owe for the cycle time (from, to].
void ParticleSystem::Emitted(float from, float to) {
    // The interval is open at the start, so a burst on the border of two steps fires once. Time 0
    // would never match, which is why a cycle start calls this with (-1, 0]; that call returns
    // before the rate is counted.
    for (const auto& b : bursts_)
        if (b.time > from && b.time <= to)
            for (int32_t i = 0; i < b.count; ++i) EmitOne();
    if (from < 0) return;
    emitDebt_ += static_cast<double>(rate_) * static_cast<double>(to - from);
    // At rate 10 and steps of 0.016 s the debt grows by 0.16; the seventh step reaches 1.12, emits
    // one particle and carries 0.12 over.
    const auto whole = static_cast<int64_t>(emitDebt_ + 1e-4);  // float frame times sum a hair short
    for (int64_t i = 0; i < whole; ++i) EmitOne();
    emitDebt_ -= static_cast<double>(whole);
}

void ParticleSystem::Simulate(float dt) {
    for (auto& p : particles_) {
        p.remainingLifetime -= dt;
        // Velocity changes before position, so a particle at rest with gravity 1 and a step of 0.1
        // s gets -0.981 and moves down 0.0981 in that same step.
        p.velocity.y -= kGravity * gravity_ * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0; });
}

void ParticleSystem::MediaStep(float deltaTime, float) {
    if (state_ == State::Paused) return;
    // Existing particles move first, so those emitted below are not aged by the step that creates
    // them.
    Simulate(deltaTime);
    if (state_ == State::Playing && emitting_) {
        float left = deltaTime;
        // A step may cross the end of a cycle: finish it, then start the next when looping.
        while (left > 0 && emitting_) {
            // With duration 1, time 0.9 and a step of 0.3, the first pass covers 0.9 to 1, the
            // bursts at 0 fire, and the second pass covers 0 to 0.2.
            const float span = std::min(left, duration_ - time_);
            Emitted(time_, time_ + span);
            time_ += span;
            left -= span;
            if (time_ >= duration_ - 1e-6f) {
                if (loop_) {
                    time_ = 0;
                    Emitted(-1, 0);
                } else {
                    time_ = duration_;
                    emitting_ = false;
                }
            }
        }
    }
    // A system that does not loop ends here, once emission is over and the last particle has died.
    if (state_ == State::Playing && !emitting_ && particles_.empty()) state_ = State::Stopped;
    UpdateRegistration();
}

void ParticleSystem::OnEnable() {
    if (playOnAwake_) Play(false);
}

void ParticleSystem::OnDisable() {
    Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
}

}  // namespace Engine
