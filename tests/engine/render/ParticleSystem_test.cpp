/*
 * Runs particle effects in a simulated world and checks what can be read back from them: live
 * counts, playing state, positions, velocities, size and colour. A helper builds a one-shot burst,
 * the tests change a few of its fields, and the world is then advanced by frames or seconds before
 * the next check. The system is already playing once the component has been added, so fields are
 * set before the first frame, or a stop and a new Play make them count from the start.
 */
#include "engine/render/ParticleSystem.hpp"

#include <gtest/gtest.h>

#include "support/TestWorld.hpp"

namespace engine {
namespace {

ParticleSystem* MakeBurst(testing_support::TestWorld& world, int count, float life) {
  auto* ps = world.Create("Sparks")->AddComponent<ParticleSystem>();
  ps->rateOverTime = 0.0f;
  // Each burst is a time within the cycle and a count; with the rate at zero it is the only source
  // of particles.
  ps->bursts = {{0.0f, count}};
  // Equal ends make every particle live exactly this long, so the tests can say when the count
  // falls to zero.
  ps->startLifetime = {life, life};
  ps->startSpeed = {1.0f, 3.0f};
  ps->shape = ParticleShape::Point;
  ps->loop = false;
  ps->duration = 1.0f;
  return ps;
}

TEST(ParticleSystem, BurstEmitsItsCountAndParticlesDieAtTheirLifetime) {
  testing_support::TestWorld world;
  auto* ps = MakeBurst(world, 30, 0.5f);
  EXPECT_TRUE(ps->isPlaying()) << "plays on awake";
  world.Frames(1);
  EXPECT_EQ(ps->particleCount(), 30);
  world.Seconds(0.4f);
  EXPECT_EQ(ps->particleCount(), 30) << "no further bursts, no rate";
  world.Seconds(0.2f);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isPlaying()) << "the cycle has not ended yet";
  world.Seconds(0.5f);
  EXPECT_FALSE(ps->isPlaying()) << "a finished, dead, non-looping system stops";
  EXPECT_TRUE(ps->isStopped());
}

TEST(ParticleSystem, LoopingRefiresBurstsEachCycleAndRateEmitsOverTime) {
  testing_support::TestWorld world;
  auto* ps = MakeBurst(world, 5, 10.0f);
  ps->loop = true;
  ps->duration = 0.5f;
  // This one fires at 0.25 and 0.75; its third turn at 1.25 lies past the 1.2 seconds run, and a
  // 10 second lifetime keeps all 19 particles alive.
  ps->bursts.push_back({0.25f, 2});
  world.Seconds(1.2f);  // cycles start at 0, 0.5, 1.0: three bursts of 5 and two of 2 so far
  EXPECT_EQ(ps->particleCount(), 3 * 5 + 2 * 2);

  auto* rate = world.Create("Rate")->AddComponent<ParticleSystem>();
  rate->rateOverTime = 60.0f;
  rate->startLifetime = {10.0f, 10.0f};
  world.Seconds(1.0f);
  EXPECT_NEAR(rate->particleCount(), 60, 1);
}

TEST(ParticleSystem, StopEndsEmissionAndLetsParticlesFinishOrClears) {
  testing_support::TestWorld world;
  auto* ps = world.Create("Smoke")->AddComponent<ParticleSystem>();
  ps->rateOverTime = 100.0f;
  ps->startLifetime = {0.3f, 0.3f};
  world.Seconds(0.5f);
  // At 100 a second and 0.3 seconds of life the count settles near 30, so 20 leaves room for frame
  // timing.
  int before = ps->particleCount();
  EXPECT_GT(before, 20);
  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_FALSE(ps->isEmitting());
  world.Frames(1);
  EXPECT_LE(ps->particleCount(), before);
  EXPECT_TRUE(ps->IsAlive()) << "live particles finish";
  world.Seconds(0.35f);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->IsAlive());

  ps->Play();
  world.Seconds(0.2f);
  EXPECT_GT(ps->particleCount(), 0);
  ps->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_EQ(ps->maxStartLifetime(), 0.3f);
}

TEST(ParticleSystem, PlayAndStopReachChildSystems) {
  testing_support::TestWorld world;
  auto* parent = MakeBurst(world, 3, 1.0f);
  // This object has no particle system itself, so the calls must reach down through it to the
  // child.
  SceneObject* mid = world.Create("Mid", &parent->transform());
  auto* child = world.Create("Child", &mid->transform())->AddComponent<ParticleSystem>();
  parent->Stop();
  child->Stop();
  parent->playOnAwake = child->playOnAwake = false;
  parent->Play();
  EXPECT_TRUE(child->isPlaying());
  parent->Stop(false);
  EXPECT_TRUE(child->isPlaying());
  parent->Stop();
  EXPECT_FALSE(child->isPlaying());
}

std::vector<Vector3> RunSparks(uint32_t seed) {
  testing_support::TestWorld world(seed);
  auto* ps = MakeBurst(world, 20, 2.0f);
  ps->shape = ParticleShape::Cone;
  ps->shapeAngle = 40.0f;
  ps->gravityModifier = 1.0f;
  ps->startSize = {0.1f, 0.3f};
  world.Frames(20);
  std::vector<Vector3> out;
  for (const auto& p : ps->particles()) out.push_back(p.position);
  return out;
}

TEST(ParticleSystem, SameSeedSameParticles) {
  auto a = RunSparks(7), b = RunSparks(7), c = RunSparks(8);
  ASSERT_EQ(a.size(), 20u);
  // Exact float equality: the same seed must give the same draws in the same order, not just
  // similar ones.
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

TEST(ParticleSystem, FixedSeedRepeatsAtEveryPlayAndStoreNeverGrows) {
  testing_support::TestWorld world;
  auto* ps = MakeBurst(world, 50, 1.0f);
  ps->maxParticles = 32;
  ps->randomSeed = 99;
  // The system began playing before the cap and seed were set, so it is cleared and played again
  // to start with both.
  ps->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
  ps->Play();
  world.Frames(1);
  EXPECT_EQ(ps->particleCount(), 32) << "capped at maxParticles";
  std::vector<Vector3> first;
  for (const auto& p : ps->particles()) first.push_back(p.velocity);
  const void* store = ps->particles().data();
  ps->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
  ps->Play();
  world.Frames(1);
  std::vector<Vector3> second;
  for (const auto& p : ps->particles()) second.push_back(p.velocity);
  EXPECT_EQ(first, second);
  EXPECT_EQ(ps->particles().data(), store) << "no reallocation";
}

TEST(ParticleSystem, SizeAndColourOverLifetimeAndGravity) {
  testing_support::TestWorld world;
  auto* ps = MakeBurst(world, 1, 1.0f);
  ps->startSpeed = {0.0f, 0.0f};
  ps->gravityModifier = 1.0f;
  ps->sizeOverLifetime = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
  ps->colorOverLifetimeEnd = Color::white().WithAlpha(0.0f);
  world.Frames(1);
  world.Seconds(0.5f);
  ASSERT_EQ(ps->particleCount(), 1);
  const auto& p = ps->particles()[0];
  EXPECT_NEAR(p.age, 0.5f, 0.02f);
  EXPECT_NEAR(ps->SizeOf(p), 0.5f, 0.03f);
  EXPECT_NEAR(ps->ColorOf(p).a, 0.5f, 0.03f);
  // Half of g t squared at 0.5 seconds is about 1.23 units down.
  EXPECT_NEAR(p.position.y, -0.5f * 9.81f * 0.25f, 0.1f) << "falls under gravity";
}

TEST(ParticleSystem, ReenablingRestartsAPlayOnAwakeSystem) {
  testing_support::TestWorld world;
  auto* ps = MakeBurst(world, 4, 5.0f);
  world.Frames(2);
  EXPECT_EQ(ps->particleCount(), 4);
  ps->gameObject().SetActive(false);
  // The count is read with no frame in between, so disabling must clear at once.
  EXPECT_EQ(ps->particleCount(), 0) << "a hidden effect keeps nothing";
  ps->gameObject().SetActive(true);
  world.Frames(1);
  EXPECT_EQ(ps->particleCount(), 4) << "the burst fires again";
}

}  // namespace
}  // namespace engine
