/*
 * Exercises pooled visual effects on a stepped test world: creation by name, reuse, timed despawn,
 * particle fade-out, floating text, attachment to a target, and a separate stack-like pool. The
 * fixture registers small templates built in code and lists their names in the manager's
 * effectPrefabs, which is how the static CreateEffect calls come to find them. Templates and the
 * manager's cache are static and outlive a test, so both are cleared before and after each one.
 * Timing tests step to just before a deadline, check that the effect is still active, then step
 * past it.
 */
#include "game/effects/EffectsManager.hpp"

#include <gtest/gtest.h>

#include "engine/core/ObjectPool.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Template.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/WorldText.hpp"
#include "game/effects/AttachableEffectObject.hpp"
#include "game/effects/EffectObject.hpp"
#include "game/effects/SimplePool.hpp"
#include "game/effects/TextFadeEffectObject.hpp"
#include "support/TestWorld.hpp"

using namespace engine;
using game::EffectObject;
using game::EffectsManager;

namespace {
class EffectsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Templates::Clear();
    EffectsManager::ClearCache();
    Templates::Register("spark", [](Scene& s, Transform* parent, std::string&) {
      SceneObject* o = s.CreateObject("spark", parent);
      o->AttachDeferred(std::make_unique<EffectObject>());
      auto* ps = static_cast<ParticleSystem*>(o->AttachDeferred(std::make_unique<ParticleSystem>()));
      // The upper bound, 3 s, is what the fade-out test waits for. It is deliberately longer than
      // the 2 s auto despawn, so the two deadlines can be told apart.
      ps->startLifetime = {1.0f, 3.0f};
      return o;
    });
    Templates::Register("trail", [](Scene& s, Transform* parent, std::string&) {
      SceneObject* o = s.CreateObject("trail", parent);
      o->AttachDeferred(std::make_unique<game::AttachableEffectObject>());
      return o;
    });
    for (const char* name : {"fade_text", "fade_text_super"}) {
      // The name is captured by value because the lambda runs long after this loop variable is
      // gone; the string literal it points to lives on.
      Templates::Register(name, [name](Scene& s, Transform* parent, std::string&) {
        SceneObject* o = s.CreateObject(name, parent);
        o->AttachDeferred(std::make_unique<game::TextFadeEffectObject>());
        // The text sits on a child, so it can rise on its own while the effect's root keeps its
        // place.
        SceneObject* label = s.CreateObject("Text", &o->transform());
        label->AttachDeferred(std::make_unique<WorldText>());
        return o;
      });
    }
    auto* m = w.Create("effects")->AddComponent<EffectsManager>();
    for (const char* n : {"spark", "trail", "fade_text", "fade_text_super"}) m->effectPrefabs.push_back({n});
  }
  void TearDown() override {
    Templates::Clear();
    EffectsManager::ClearCache();
  }
  testing_support::TestWorld w;
};
}  // namespace

TEST_F(EffectsFixture, LooksUpEachNameOnceAndReusesPooledInstances) {
  EffectObject* a = EffectsManager::CreateEffect("spark", Vector3(1, 2, 0), Quaternion::identity());
  ASSERT_NE(a, nullptr);
  // The first spark is still in use, so this needs a second instance, yet the name is not searched
  // for again.
  EffectsManager::CreateEffect("spark", Vector3(0, 0, 0), Quaternion::identity());
  EXPECT_EQ(EffectsManager::searchesPerformed, 1);
  EXPECT_EQ(EffectsManager::CreateEffect("Spark", Vector3(), Quaternion::identity()), nullptr) << "names are exact";
  EXPECT_TRUE(a->particle->isPlaying());
  a->Despawn();
  w.Frames(1);
  EXPECT_EQ(EffectsManager::CreateEffect("spark", Vector3(), Quaternion::identity()), a) << "reused from the pool";
}

TEST_F(EffectsFixture, AutoDespawnAtTwoSecondsAndAnExplicitEarlierOne) {
  EffectObject* a = EffectsManager::CreateEffect("spark", Vector3(), Quaternion::identity());
  EffectObject* b = EffectsManager::CreateEffect("spark", Vector3(), Quaternion::identity());
  // The explicit delay replaces the 2 s default for b alone. It is still active at 0.45 s and gone
  // at 0.55 s.
  b->Despawn(0.5f);
  w.Seconds(0.45f);
  EXPECT_TRUE(b->gameObject().activeSelf());
  w.Seconds(0.1f);
  EXPECT_FALSE(b->gameObject().activeSelf());
  EXPECT_TRUE(a->gameObject().activeSelf());
  // Running total for a: 0.45 + 0.1 + 1.4 = 1.95 s, still active; the next step reaches 2.05 s,
  // past the 2 s limit.
  w.Seconds(1.4f);
  EXPECT_TRUE(a->gameObject().activeSelf());
  w.Seconds(0.1f);
  EXPECT_FALSE(a->gameObject().activeSelf());
}

TEST_F(EffectsFixture, ParticleFadeOutWaitsTheLongestStartLifetime) {
  EffectObject* a = EffectsManager::CreateEffect("spark", Vector3(), Quaternion::identity());
  // With no delay, emission stops at once, but the object must stay until the longest-lived
  // particle could have died: active after about 2.9 s, gone after 3.1 s.
  a->StopParticleAndDespawn(0.0f);
  w.Frames(1);
  EXPECT_FALSE(a->particle->isEmitting());
  w.Seconds(2.9f);
  EXPECT_TRUE(a->gameObject().activeSelf()) << "the auto despawn at 2 s was cancelled";
  w.Seconds(0.2f);
  EXPECT_FALSE(a->gameObject().activeSelf());
}

TEST_F(EffectsFixture, FloatingTextIsTransparentAndGoneAtOneAndAHalfSeconds) {
  auto* t = EffectsManager::CreateTextFadeEffect("x3", Vector3(2, 3, 0), true, 6);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->transform().position(), Vector3(2, 3, -1)) << "one unit nearer the camera";
  EXPECT_EQ(t->text->text, "x3");
  EXPECT_FLOAT_EQ(t->text->fontSize, 11 * game::TextFadeEffectObject::kWorldUnitsPerSize);
  // Euler angles may read as 0 to 360, so the tilt is turned into a signed angle first: 350
  // becomes -10 and passes the limit of 20.
  float z = Mathf::DeltaAngle(0, t->transform().eulerAngles().z);
  EXPECT_LE(std::fabs(z), 20.0f);
  // Kept for two checks: how far the label rises, and whether a reused one is put back.
  Vector3 start = t->text->transform().position();
  w.Seconds(0.4f);
  EXPECT_FLOAT_EQ(t->text->color.a, 1.0f);
  w.Seconds(1.08f);
  EXPECT_TRUE(t->gameObject().activeSelf());
  EXPECT_LT(t->text->color.a, 0.05f);
  EXPECT_GT(t->text->transform().position().y, start.y + 0.9f);
  w.Seconds(0.1f);
  EXPECT_FALSE(t->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(t->text->color.a, 0.0f);
  // Shown again, it starts from the template's place, not from where the last rise ended.
  auto* again = EffectsManager::CreateTextFadeEffect("5", Vector3(2, 3, 0), true, 5);
  ASSERT_EQ(again, t);
  EXPECT_NEAR(again->text->transform().position().y, start.y, 1e-4f);
}

TEST_F(EffectsFixture, AttachedEffectFollowsUntilItsTargetIsDestroyed) {
  auto* target = w.Create("target");
  target->transform().SetPosition({5, 0, 0});
  auto* e = static_cast<game::AttachableEffectObject*>(EffectsManager::CreateEffect("trail", Vector3(6, 0, 0), Quaternion::identity()));
  // The effect stands one unit to the right of its target, and that offset turns with the target.
  // After the move to x = 10 and a quarter turn, (1, 0) becomes (0, 1), which gives (10, 1).
  e->AttachTo(&target->transform());
  target->transform().SetPosition({10, 0, 0});
  target->transform().SetRotation(Quaternion::Euler(0, 0, 90));
  w.Frames(1);
  EXPECT_NEAR(e->transform().position().x, 10, 1e-4f);
  EXPECT_NEAR(e->transform().position().y, 1, 1e-4f);
  w.engine().Destroy(target);
  // The destruction gets a frame to take effect before the position is read; from then on the
  // effect must stay where it is.
  w.Frames(1);
  Vector3 last = e->transform().position();
  w.Frames(3);
  EXPECT_EQ(e->transform().position(), last);
}

TEST_F(EffectsFixture, SimplePoolHandsBackTheLastInstancePutInAndMakesNewOnesWhenEmpty) {
  auto* pool = w.Create("pool")->AddComponent<game::SimplePool>();
  pool->prefab = {"spark"};
  SceneObject* a = pool->Instantiate();
  SceneObject* b = pool->Instantiate();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b) << "an empty stack makes a new instance";
  EXPECT_EQ(a->transform().parent(), nullptr);
  // The order matters: b goes in last, so it is on top of the stack and comes out first.
  pool->AddToPool(a);
  pool->AddToPool(b);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(pool->stack.size(), 2u);
  EXPECT_EQ(pool->Instantiate(), b) << "last in, first out";
  EXPECT_TRUE(b->activeSelf());
  // Here a is still in the stack, so the size is back to 2 once b returns after its delay.
  pool->AddToPoolIn(b, 0.5f);
  w.Seconds(0.45f);
  EXPECT_TRUE(b->activeSelf());
  w.Seconds(0.1f);
  EXPECT_FALSE(b->activeSelf());
  EXPECT_EQ(pool->stack.size(), 2u);
}
