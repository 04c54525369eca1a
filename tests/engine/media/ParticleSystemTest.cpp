/*
 * Drives particle systems through a test host's clock and checks how playing, emitting, stopped
 * and paused relate to the particles still alive. Adding the component starts playback at once, so
 * the test that needs its own settings from time 0 stops and clears the system first. Play and a
 * plain Stop also reach the system on a child object.
 */
#include <gtest/gtest.h>

#include "engine/media/ParticleSystem.h"
#include "tests/support/engine/TestHost.h"

namespace {

using Engine::ParticleSystem;
using Engine::ParticleSystemStopBehavior;

TEST(ParticleSystem, PlaysOnEnableAndEmitsAtItsRate) {
    TestHost host;
    auto& object = host.Spawn("blossom");
    auto& ps = object.AddComponent<ParticleSystem>();
    EXPECT_TRUE(ps.isPlaying()) << "plays on awake";
    ps.SetRateOverTime(10);
    host.Advance(1.0);
    EXPECT_EQ(ps.particleCount(), 10);
    EXPECT_TRUE(ps.isEmitting());

    object.SetActive(false);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_EQ(ps.particleCount(), 0) << "deactivation clears";
    object.SetActive(true);
    EXPECT_TRUE(ps.isPlaying());
}

TEST(ParticleSystem, OneCycleSystemStaysPlayingUntilItsParticlesDie) {
    TestHost host;
    auto& object = host.Spawn("hit");
    auto& ps = object.AddComponent<ParticleSystem>();
    ps.Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_TRUE(ps.isStopped());
    ps.SetLoop(false);
    ps.SetDuration(0.5f);
    ps.SetStartLifetime(1.0f);
    // Rate 0 leaves the burst as the only source, so the count is exactly 5.
    ps.SetRateOverTime(0);
    ps.SetBursts({{0.0f, 5}});
    ps.Play();
    EXPECT_EQ(ps.particleCount(), 5) << "the burst at 0 comes with Play";
    // At 0.6 s the 0.5 s cycle is over, but particles that live 1 s keep the system playing. At
    // 1.1 s they are dead and it stops by itself.
    host.Advance(0.6);
    EXPECT_FALSE(ps.isEmitting());
    EXPECT_TRUE(ps.isPlaying());
    host.Advance(0.5);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_TRUE(ps.isStopped());
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST(ParticleSystem, StopKeepsOrClearsParticlesAndReachesChildren) {
    TestHost host;
    auto& parent = host.Spawn("fx");
    auto& child = host.Spawn("sparks", parent.transform());
    auto& a = parent.AddComponent<ParticleSystem>();
    auto& b = child.AddComponent<ParticleSystem>();
    host.Advance(0.5);
    ASSERT_GT(a.particleCount(), 0);
    a.Stop();
    EXPECT_FALSE(a.isPlaying());
    EXPECT_FALSE(b.isPlaying());
    EXPECT_FALSE(a.isStopped()) << "stopped emitting, particles still alive";
    const int alive = a.particleCount();
    host.Advance(0.5);
    // An equal count means that nothing new was emitted and that no particle has reached the end
    // of its life yet.
    EXPECT_EQ(a.particleCount(), alive);
    a.Play();
    EXPECT_TRUE(b.isPlaying());
    // The false limits the stop to this system, so the child plays on.
    a.Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_TRUE(a.isStopped());
    EXPECT_TRUE(b.isPlaying());

    a.Pause();
    EXPECT_FALSE(a.isPaused()) << "only a playing system pauses";
    b.Pause();
    EXPECT_TRUE(b.isPaused());
    const int frozen = b.particleCount();
    host.Advance(10);
    EXPECT_EQ(b.particleCount(), frozen);
}

}  // namespace
