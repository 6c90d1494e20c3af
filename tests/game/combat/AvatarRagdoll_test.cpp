#include "game/combat/AvatarRagdoll.hpp"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Random.hpp"
#include "engine/physics2d/HingeJoint2D.hpp"
#include "engine/physics2d/Physics2D.hpp"
#include "game/combat/EventDispatcher.hpp"
#include "game/combat/FigureBuilder.hpp"
#include "game/combat/FigureLayers.hpp"
#include "game/combat/Rigidbody2DBalance.hpp"
#include "game/decor/OutlineEffect.hpp"
#include "game/support/CombatWorld.hpp"

using engine::Rigidbody2D;
using engine::SceneObject;
using engine::Vector2;
using game::AvatarRagdoll;
using game::EventDispatcher;
using game::Rigidbody2DBalance;

namespace {

struct RagdollWorld {
  testing_support::CombatWorld cw;
  explicit RagdollWorld(Vector2 gravity = {0, -9.81f}) : cw(gravity) {
    game::figure_layers::SetupFigureLayerCollisions();
    cw.Box("floor", {0, -0.5f}, {40, 1});
  }
  AvatarRagdoll* Figure(Vector2 at = {0, 0}, bool outlined = false) {
    game::Figure f = game::BuildFigure(cw.w.scene(), nullptr, {});
    auto* a = static_cast<AvatarRagdoll*>(f.root->AttachDeferred(std::make_unique<AvatarRagdoll>()));
    if (outlined) f.root->AttachDeferred(std::make_unique<game::OutlineEffect>());
    f.root->transform().SetPosition({at.x, at.y, 0});
    f.root->Awaken();
    return a;
  }
  static EventDispatcher* Dispatcher(AvatarRagdoll& a, const std::string& part) {
    return a.GetBodyPart(part)->gameObject().GetComponent<EventDispatcher>();
  }
};

TEST(AvatarRagdoll, RegistersEveryPartWithADispatcherAndTheHeadAsCriticalSpot) {
  RagdollWorld r;
  AvatarRagdoll* a = r.Figure();
  ASSERT_EQ(a->bodyPartList().size(), game::FigurePartTable().size());
  EXPECT_EQ(a->bodyPartList().front().first, "torso");
  EXPECT_EQ(a->Torso(), a->GetBodyPart("torso"));
  EXPECT_EQ(a->Head(), a->GetBodyPart("head"));
  EXPECT_EQ(a->CenterTransform(), &a->Torso()->transform());
  EXPECT_EQ(a->GetBodyPart("tail"), nullptr);
  EXPECT_EQ(a->balancerList().size(), game::FigurePartTable().size());
  for (const auto& [name, body] : a->bodyPartList()) {
    auto* d = body->gameObject().GetComponent<EventDispatcher>();
    ASSERT_NE(d, nullptr) << name;
    EXPECT_EQ(d->AttachedAvatar.get(), a) << name;
    EXPECT_EQ(d->IsCriticalSpot, name == "head") << name;
  }
}

TEST(AvatarRagdoll, RegistrationStopsAtAChildWithoutABody) {
  RagdollWorld r;
  testing_support::TestWorld& w = r.cw.w;
  SceneObject* root = w.Create("figure");
  SceneObject* holder = w.Create("holder", &root->transform());  // no body: nothing below counts
  SceneObject* hidden = w.Create("hidden", &holder->transform());
  hidden->AddComponent<Rigidbody2D>();
  SceneObject* torso = w.Create("torso", &root->transform());
  torso->AddComponent<Rigidbody2D>();
  SceneObject* bone = w.Create("bone", &torso->transform());
  SceneObject* deep = w.Create("deep", &bone->transform());
  deep->AddComponent<Rigidbody2D>();
  auto* a = root->AddComponent<AvatarRagdoll>();
  ASSERT_EQ(a->bodyPartList().size(), 1u);
  EXPECT_EQ(a->Torso(), torso->GetComponent<Rigidbody2D>());
  EXPECT_EQ(hidden->GetComponent<EventDispatcher>(), nullptr);
  EXPECT_EQ(deep->GetComponent<EventDispatcher>(), nullptr);
  EXPECT_EQ(a->GetBodyPart("deep"), nullptr);
}

TEST(AvatarRagdoll, WithoutATorsoTheOwnBodyIsTorsoAndHead) {
  RagdollWorld r;
  SceneObject* root = r.cw.w.Create("blob");
  auto* own = root->AddComponent<Rigidbody2D>();
  SceneObject* arm = r.cw.w.Create("arm", &root->transform());
  arm->AddComponent<Rigidbody2D>();
  auto* a = root->AddComponent<AvatarRagdoll>();
  EXPECT_EQ(a->Torso(), own);
  EXPECT_EQ(a->Head(), own);
  EXPECT_EQ(a->CenterTransform(), &root->transform());
  EXPECT_NE(a->GetBodyPart("arm"), nullptr);

  SceneObject* bare = r.cw.w.Create("bare");  // no body at all: hits must not crash
  auto* b = bare->AddComponent<AvatarRagdoll>();
  EXPECT_EQ(b->Torso(), nullptr);
  EXPECT_EQ(b->CenterTransform(), &bare->transform());
  b->Explode();
}

TEST(AvatarRagdoll, LimpFromTheThresholdOnAndPushedAwayFromTheDamager) {
  struct Case {
    int damage;
    bool limp;
  } cases[] = {{9, false}, {10, true}, {15, true}};
  for (const Case& c : cases) {
    RagdollWorld r({0, 0});
    AvatarRagdoll* a = r.Figure();
    SceneObject* spikes = r.cw.w.Create("spikes");
    spikes->transform().SetPosition({-3, a->Torso()->transform().position().y, 0});
    r.cw.w.Frames(2);  // past the creation frame's refusal
    RagdollWorld::Dispatcher(*a, "leftFoot")->OnDamaged(c.damage, spikes);
    EXPECT_EQ(a->Health(), 20 - c.damage);
    for (const auto& b : a->balancerList()) {
      if (c.limp) {
        EXPECT_FLOAT_EQ(b->innactiveTimer, 1.0f) << c.damage;
      } else {
        EXPECT_LE(b->innactiveTimer, 0.0f) << c.damage;
      }
    }
    // Impulse 15 x 3 = 45 along +x on the 2 kg torso.
    EXPECT_NEAR(a->Torso()->velocity().x, 22.5f, 0.01f) << c.damage;
    EXPECT_NEAR(a->Torso()->velocity().y, 0.0f, 0.01f) << c.damage;
    EXPECT_FALSE(a->Dead());
  }
}

TEST(AvatarRagdoll, ARefusedHitStillPushesAndLimps) {
  RagdollWorld r({0, 0});
  AvatarRagdoll* a = r.Figure();
  SceneObject* rock = r.cw.w.Create("rock");
  rock->transform().SetPosition(a->Torso()->transform().position() + engine::Vector3{0, 3, 0});
  // The creation frame refuses damage (the invincibility timer starts at 0).
  RagdollWorld::Dispatcher(*a, "head")->OnDamaged(12, rock);
  EXPECT_EQ(a->Health(), 20);
  EXPECT_NEAR(a->Torso()->velocity().y, -22.5f, 0.01f);
  EXPECT_FLOAT_EQ(a->balancerList().front()->innactiveTimer, 1.0f);
}

TEST(AvatarRagdoll, TheKillingHitLimpsForGoodAndBlowsThePartsApart) {
  RagdollWorld r;
  AvatarRagdoll* a = r.Figure({2, 0}, /*outlined=*/true);
  r.cw.w.Frames(2);
  ASSERT_NE(a->gameObject().GetComponent<game::OutlineEffect>(), nullptr);
  Rigidbody2D* head = a->Head();
  RagdollWorld::Dispatcher(*a, "head")->OnDamaged(25, nullptr);
  ASSERT_TRUE(a->Dead());
  r.cw.w.Frames(1);
  EXPECT_EQ(a->gameObject().GetComponent<game::OutlineEffect>(), nullptr) << "the rim goes with the body";
  EXPECT_EQ(a->Health(), 0);
  for (const auto& b : a->balancerList()) {
    EXPECT_FALSE(b->enabled());
    EXPECT_EQ(b->innactiveTimer, FLT_MAX);
  }
  for (const auto& [name, body] : a->bodyPartList()) {
    EXPECT_EQ(body->transform().parent(), nullptr) << name;
    EXPECT_EQ(body->gameObject().layer, game::figure_layers::kDeadBodyPart) << name;
    if (auto* h = body->gameObject().GetComponent<engine::HingeJoint2D>()) {
      EXPECT_FALSE(h->enabled()) << name;
    }
  }
  // Dead parts fall onto the level and stay there; a further hit does nothing.
  r.cw.w.Seconds(3.0f);
  EXPECT_GT(head->position().y, -0.05f);
  EXPECT_LT(head->position().y, 0.6f);
  Vector2 v = head->velocity();
  RagdollWorld::Dispatcher(*a, "torso")->OnDamaged(50, nullptr);
  EXPECT_NEAR((head->velocity() - v).magnitude(), 0.0f, 1e-4f);
}

TEST(AvatarRagdoll, ExplosionImpulseIsBoundedByForceTimesMass) {
  float largest = 0.0f;
  for (uint64_t seed = 1; seed <= 8; ++seed) {
    engine::Random::InitState(seed);
    RagdollWorld r({0, 0});
    AvatarRagdoll* a = r.Figure();
    a->Explode();
    for (const auto& [name, body] : a->bodyPartList()) {
      const float bound = 5.0f * body->mass() + 1e-3f;  // torso: mass 2 -> at most 10
      Vector2 impulse = body->velocity() * body->mass();
      EXPECT_LE(std::fabs(impulse.x), bound) << name;
      EXPECT_LE(std::fabs(impulse.y), bound) << name;
      EXPECT_LE(std::fabs(body->angularVelocity() * body->inertia()), bound) << name;
      largest = std::max(largest, std::fabs(impulse.x) / body->mass());
    }
    EXPECT_NEAR(a->Torso()->mass(), 2.0f, 1e-4f);
  }
  EXPECT_GT(largest, 2.5f) << "the burst is random, not zero";
}

TEST(AvatarRagdoll, BodyPartsTweenToASize) {
  RagdollWorld r({0, 0});
  AvatarRagdoll* a = r.Figure();
  a->TweenBodyPartsSizes(0.25f, 0.5f);
  r.cw.w.Seconds(0.7f);
  for (const auto& [name, body] : a->bodyPartList())
    EXPECT_NEAR(body->transform().localScale().x, 0.25f, 1e-4f) << name;
}

}  // namespace
