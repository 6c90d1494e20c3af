// The free-roam character, its joystick and the water, in a headless 3D world.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Input.hpp"
#include "engine/physics3d/Animator.hpp"
#include "engine/physics3d/Physics3DTestWorld.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/freeroam/Buoyancy.hpp"
#include "game/freeroam/CharacterJoystick.hpp"
#include "game/freeroam/QorCharacter.hpp"
#include "game/freeroam/WaterBody.hpp"

using namespace engine;
using game::Buoyancy;
using game::CharacterJoystick;
using game::QorCharacter;
using game::WaterBody;

namespace {

// These tests drive the free-roam character, its joystick and crate buoyancy through simulated
// frames and check the resulting positions and state. FreeRoamWorld builds the scene and Spawn
// hands back a wired hero; a test then sets an input direction, or queues pointer events, and
// advances time before it looks at anything. Water is a trigger volume, so the character and the
// crates learn of it through the physics step. Many expected numbers come from the box sizes in
// the test, so moving a box usually means working out the expectations again.
constexpr float kDt = 1.0f / 60.0f;

// Borrowed pointers into the spawned object and its children. They are good for as long as the
// FreeRoamWorld that made them.
struct Hero {
  QorCharacter* character;
  Animator* animator;
  Transform* avatar;
  ParticleSystem* run;
};

class FreeRoamWorld : public testing_support::Physics3DTestWorld {
 public:
  // Input is static state shared by the whole process. Resetting it on both sides keeps a queued
  // or held pointer from reaching the next test, even if this one stops at a failed ASSERT.
  FreeRoamWorld() { Input::Reset(); }
  ~FreeRoamWorld() { Input::Reset(); }

  // Builds the hero on top of the world's own character controller. The avatar and dust are
  // children, so the avatar can turn without turning the body that walks. The references are
  // filled in after AddComponent, so they must all be set before the first frame runs. Callers
  // pass feet 0.05 above a floor whose top is 0 and let a few frames settle it.
  Hero Spawn(const Vector3& feet) {
    CharacterController* cc = Character("hero", feet);
    SceneObject& o = cc->gameObject();
    Hero h{};
    h.animator = o.AddComponent<Animator>();
    h.avatar = &Create("avatar", &o.transform())->transform();
    h.run = Create("dust", &o.transform())->AddComponent<ParticleSystem>();
    h.character = o.AddComponent<QorCharacter>();
    h.character->controller = cc;
    h.character->animator = h.animator;
    h.character->avatarRoot = h.avatar;
    h.character->runParticle = h.run;
    return h;
  }
  /// A pool: its water a trigger box whose top is the surface.
  WaterBody* Pool(const Vector3& centre, const Vector3& size) {
    // The surface is the centre's y plus half the height: a centre at -2.5 with height 3 gives -1.
    BoxCollider* box = StaticBox("water", centre, size, true);
    return box->gameObject().AddComponent<WaterBody>();
  }
};

}  // namespace

TEST(QorCharacter, HalfDeflectionWalksAtHalfSpeedAndSmallInputIsIgnored) {
  FreeRoamWorld w;
  w.StaticBox("floor", {0, -0.5f, 0}, {200, 1, 200});
  Hero h = w.Spawn({0, 0.05f, 0});
  w.Frames(30);  // settles on the floor
  h.character->SetInputDirection({0.0f, 0.5f});
  w.Frames(1);
  // Half deflection gives 12.5, so full deflection stands for 25 units per second. The value is
  // already there after one frame, which is why z0 can be read right away.
  EXPECT_FLOAT_EQ(h.animator->GetFloat("MoveSpeed"), 12.5f);
  float z0 = h.character->transform().position().z;
  w.Seconds(1.0f);
  EXPECT_NEAR(h.character->transform().position().z - z0, 12.5f, 0.3f);
  EXPECT_TRUE(h.character->IsMoving);

  // At 0.01 or less: no turn, not moving; it brakes to a stop and keeps its facing.
  Quaternion facing = h.character->transform().rotation();
  // The second vector is negative, so the threshold has to work on the size of the input and not
  // on its sign.
  for (Vector2 tiny : {Vector2{0.01f, 0.0f}, Vector2{0.0f, -0.007f}}) {
    h.character->SetInputDirection(tiny);
    w.Frames(10);
    EXPECT_FALSE(h.character->IsMoving);
    EXPECT_LT(Quaternion::Angle(h.character->transform().rotation(), facing), 0.01f);
  }
  w.Seconds(1.0f);
  EXPECT_FLOAT_EQ(h.character->speedMod, 0.0f);
  h.character->SetInputDirection({0.2f, 0.0f});  // well above: it turns to face +x
  w.Frames(30);
  EXPECT_TRUE(h.character->IsMoving);
  // Turning the forward axis (0, 0, 1) by the rotation gives the facing; an x of 1 means it looks
  // along +x.
  EXPECT_NEAR((h.character->transform().rotation() * Vector3::forward()).x, 1.0f, 1e-3f);
}

// A drop of 0.8 or 1.5 makes the character jump with a flip, while 0.5 is simply walked down. All
// three must end on the lower floor, so the trigger count and the flip tell the cases apart.
TEST(QorCharacter, HopsOffALedgeOfEdgeHeightButWalksDownALowerStep) {
  struct Case {
    float drop;
    bool jumps;
  };
  for (Case k : {Case{0.8f, true}, Case{1.5f, true}, Case{0.5f, false}}) {
    SCOPED_TRACE(k.drop);
    FreeRoamWorld w;
    w.StaticBox("ledge", {0, -0.5f, 0}, {20, 1, 10});  // top at 0, edge at z = 5
    // Spans z = 5 to 35, so it starts right where the ledge ends, and its top lies at -drop.
    w.StaticBox("below", {0, -0.5f - k.drop, 20}, {20, 1, 30});
    Hero h = w.Spawn({0, 0.05f, 2});
    w.Frames(30);
    ASSERT_FALSE(h.character->isFalling);
    h.character->SetInputDirection({0.0f, 0.2f});
    bool flipped = false;
    // 0.2 of 25 is 5 units per second, so 2.5 s is ample for the 3 units to the edge and the
    // landing.
    for (int i = 0; i < 150; ++i) {
      w.Frames(1);
      // Sampled after each frame and kept, because the avatar may be upright again by the end of
      // the loop.
      flipped |= Quaternion::Angle(h.avatar->localRotation(), Quaternion::identity()) > 30.0f;
    }
    EXPECT_EQ(h.animator->TriggerCount("Jump") > 0, k.jumps);
    EXPECT_EQ(flipped, k.jumps);
    EXPECT_GT(h.character->transform().position().z, 6.0f);
    EXPECT_NEAR(h.character->transform().position().y, -k.drop, 0.1f);  // landed below either way
    EXPECT_FALSE(h.animator->GetBool("InAir"));
  }
}

// Follows waterFloat, the factor on gravity, through its states: 1 on land, negative with the head
// under, 0.5 when wading, and 1 again after leaving.
TEST(QorCharacter, WaterHalvesGravityLiftsASubmergedHeadAndLeavingResets) {
  FreeRoamWorld w;
  w.StaticBox("floor", {0, -0.5f, 0}, {60, 1, 60});
  w.StaticBox("pool floor", {0, -4.5f, 40}, {10, 1, 10});
  WaterBody* water = w.Pool({0, -2.5f, 40}, {10, 3, 10});  // surface at -1
  Hero h = w.Spawn({0, 0.05f, 0});
  w.Frames(10);
  EXPECT_FLOAT_EQ(h.character->waterFloat, 1.0f);

  // Dropped deep into the pool: the head is under, the gravity factor turns into lift.
  h.character->controller->transform().SetPosition({0, -3.9f, 40});
  // The move bypasses the controller's walking, so physics needs some frames to report the overlap
  // with the trigger.
  w.Frames(3);
  ASSERT_TRUE(h.character->TouchingWater);
  EXPECT_FLOAT_EQ(h.character->waterHeight, water->GetYBound());
  EXPECT_NEAR(water->GetYBound(), -1.0f, 0.01f);
  EXPECT_TRUE(h.character->Swimming);
  EXPECT_LT(h.character->waterFloat, 0.0f);
  EXPECT_TRUE(h.animator->GetBool("Swimming"));
  w.Seconds(5.0f);
  // The position is at the feet and the body counts as one unit tall. At -3.9 its top was at -2.9,
  // well below the surface at -1.
  float top = h.character->transform().position().y + 1.0f;
  EXPECT_NEAR(top, -1.0f, 0.25f);  // floats with its top near the surface

  // Wading (top above the surface + 0.1): half gravity.
  h.character->TouchingWater = true;
  // Feet at -1.5 put the top at -0.5, above the limit of -1 + 0.1 = -0.9, so it wades.
  h.character->transform().SetPosition({0, -1.5f, 40});
  h.character->Step(kDt);
  EXPECT_FALSE(h.character->Swimming);
  EXPECT_FLOAT_EQ(h.character->waterFloat, 0.5f);

  // Stopped first, so that the dust playing afterwards proves ExitWater started it.
  h.run->Stop();
  h.character->ExitWater();
  EXPECT_FALSE(h.character->TouchingWater);
  EXPECT_FALSE(h.character->Swimming);
  EXPECT_FLOAT_EQ(h.character->waterFloat, 1.0f);
  EXPECT_TRUE(h.run->isPlaying());
}

// Here nobody calls ExitWater by hand: the physics overlap has to end for the state to reset.
TEST(QorCharacter, WalkingOutOfThePoolExitsTheWater) {
  FreeRoamWorld w;
  w.StaticBox("floor", {0, -0.5f, 0}, {60, 1, 60});
  w.Pool({0, 0.2f, 0}, {4, 1, 4});  // a shallow pond on the floor, 0.7 deep
  Hero h = w.Spawn({0, 0.05f, 0});
  w.Frames(5);
  ASSERT_TRUE(h.character->TouchingWater);
  // The top at about 1 clears 0.7 + 0.1, so this is wading and not swimming.
  EXPECT_FLOAT_EQ(h.character->waterFloat, 0.5f);
  h.character->SetInputDirection({1.0f, 0.0f});
  // The pond ends at x = 2, which full speed passes well within the second, and the floor runs on
  // to x = 30.
  w.Seconds(1.0f);
  EXPECT_FALSE(h.character->TouchingWater);
  EXPECT_FLOAT_EQ(h.character->waterFloat, 1.0f);
}

// Walks through the whole cycle: stunned, then free but immune, then open to a new stun. The waits
// add up, so changing one shifts the phase that later checks land in.
TEST(QorCharacter, StunWithZeroForceStaysInPlaceAndIgnoresRepeats) {
  FreeRoamWorld w;
  w.StaticBox("floor", {0, -0.5f, 0}, {60, 1, 60});
  Hero h = w.Spawn({0, 0.05f, 0});
  w.Frames(30);
  Vector3 start = h.character->transform().position();
  h.character->TryStun(Vector3::zero());
  EXPECT_TRUE(h.character->stunned);
  EXPECT_TRUE(h.animator->GetBool("Stun"));
  EXPECT_LE(h.character->currentFallSpeed, 0.0f);  // not thrown up
  h.character->SetInputDirection({1.0f, 0.0f});  // steering is ignored while stunned
  w.Seconds(1.0f);
  EXPECT_LT(Vector3::Distance(h.character->transform().position(), start), 0.05f);
  h.character->TryStun({10, 0, 0});  // ignored: already stunned
  // The stored force is still the first one, so a repeat cannot turn a standing stun into a throw.
  EXPECT_TRUE(h.character->stunForce == Vector3::zero());
  w.Seconds(1.1f);
  EXPECT_FALSE(h.character->stunned);
  EXPECT_FALSE(h.animator->GetBool("Stun"));
  EXPECT_FALSE(h.character->canBeStunned);  // the immune second
  h.character->TryStun({10, 0, 0});
  EXPECT_FALSE(h.character->stunned);
  w.Seconds(1.0f);
  EXPECT_TRUE(h.character->canBeStunned);

  // The steering set during the first stun is still in force, so it is released before the push is
  // measured.
  h.character->SetInputDirection({0.0f, 0.0f});
  h.character->TryStun({10, 0, 0});  // with a force: thrown up and back
  EXPECT_FLOAT_EQ(h.character->currentFallSpeed, h.character->jumpSpeed);
  float x0 = h.character->transform().position().x;
  w.Seconds(1.5f);
  // A push that fades evenly from 10 to 0 over one second covers 10 / 2 = 5 units; 1.5 s leaves
  // time for it to finish.
  EXPECT_NEAR(h.character->transform().position().x - x0, 5.0f, 0.5f);  // 10 x the fading second
}

// Runs the same drag in both modes. They must give the character the same input and differ in
// where the base and knob end up.
TEST(CharacterJoystick, FloatingFollowsTheFingerFixedClampsTheKnob) {
  for (bool fixed : {true, false}) {
    SCOPED_TRACE(fixed);
    FreeRoamWorld w;
    w.StaticBox("floor", {0, -0.5f, 0}, {60, 1, 60});
    Hero h = w.Spawn({0, 0.05f, 0});
    SceneObject* base = w.At("joystick", {200, 200, 0});
    auto* joy = base->AddComponent<CharacterJoystick>();
    joy->fixedPosition = fixed;
    joy->fixedCenter = &RectTransform::Ensure(*w.Create("base", &base->transform()));
    joy->center = &RectTransform::Ensure(*w.Create("knob", &base->transform()));
    auto& rim = RectTransform::Ensure(*w.Create("right", &base->transform()));
    // The distance from the base to this marker sets the radius, here 100. The deflections below
    // are fractions of it.
    rim.SetAnchoredPosition({100, 0});
    joy->right = &rim;
    joy->Init(h.character);
    w.Frames(1);
    ASSERT_FLOAT_EQ(joy->radius, 100.0f);

    Input::QueuePointer({PointerEvent::Type::Down, 0, {200, 200}, true});
    w.Frames(1);
    Input::QueuePointer({PointerEvent::Type::Move, 0, {250, 200}, true});
    w.Frames(1);
    EXPECT_NEAR(h.character->InputDirection.x, 0.5f, 1e-4f);  // half the radius: half the input
    EXPECT_NEAR(h.character->InputDirection.magnitude(), 0.5f, 1e-4f);

    // The finger is 300 above the base. The fixed base stays at 200 and the knob stops at 300; the
    // floating base is dragged to 400, one radius behind the knob at 500. Screen y becomes the
    // character's z.
    Input::QueuePointer({PointerEvent::Type::Move, 0, {200, 500}, true});  // far past the rim
    w.Frames(1);
    Vector3 knob = joy->center->transform().position();
    EXPECT_NEAR(h.character->InputDirection.magnitude(), 1.0f, 1e-3f);
    EXPECT_NEAR(h.character->InputDirection.z, 1.0f, 1e-3f);
    if (fixed) {
      EXPECT_NEAR(base->transform().position().y, 200.0f, 1e-3f);
      EXPECT_NEAR(knob.y, 300.0f, 1e-3f);
    } else {
      EXPECT_NEAR(base->transform().position().y, 400.0f, 1e-3f);
      EXPECT_NEAR(knob.y, 500.0f, 1e-3f);
    }
    Input::QueuePointer({PointerEvent::Type::Up, 0, {200, 500}, true});
    w.Frames(1);
    EXPECT_FALSE(joy->isDown);
    EXPECT_TRUE(h.character->InputDirection == Vector3::zero());
    // Release puts a dragged base back where it began.
    EXPECT_NEAR(base->transform().position().y, 200.0f, 1e-3f);
  }
}

// The factor is 1 plus the depth of the centre below the surface, with the depth capped at 1, and
// 0 above the surface.
TEST(Buoyancy, OneUnitDeepPushesTwiceTheBaseForceJustBelowAboutOnce) {
  FreeRoamWorld w;
  WaterBody* water = w.Pool({0, -5, 0}, {10, 10, 10});
  water->customSurfaceLevel = true;
  // The box itself ends at y = 0, so a crate at y = 1 gets lift because of the custom level.
  water->surfaceLevel = 2.0f;
  Rigidbody* rb = w.DynamicBox("crate", {0, 1, 0}, {1, 1, 1}, 2.0f);
  rb->SetUseGravity(false);
  auto* b = rb->gameObject().AddComponent<Buoyancy>();
  w.Frames(1);
  float base = b->buoyantForce * rb->mass;
  struct Case {
    float centreY;
    float factor;
  };
  // With the surface at 2, the depths are 1, 5, 0.01 and none, giving 2, 2 (capped), 1.01 and 0.
  for (Case k : {Case{1.0f, 2.0f}, Case{-3.0f, 2.0f}, Case{1.99f, 1.01f}, Case{2.5f, 0.0f}}) {
    SCOPED_TRACE(k.centreY);
    rb->transform().SetPosition({0, k.centreY, 0});
    // Upward speed lowers the force, so it is cleared to test depth alone.
    rb->SetVelocity(Vector3::zero());
    w.physics().FixedStep(0.0f);  // pushes the pose in without time passing
    EXPECT_NEAR(b->FloatForce(*water), base * k.factor, 1e-3f);
  }
  rb->transform().SetPosition({0, 1, 0});
  w.physics().FixedStep(0.0f);
  rb->SetVelocity({0, 1, 0});  // rising: 85%
  EXPECT_NEAR(b->FloatForce(*water), base * 2.0f * 0.85f, 1e-3f);
}

TEST(Buoyancy, CratesDroppedInAPoolFloatAtTheSurface) {
  testing_support::Physics3DTestWorld w(0.02f);
  w.StaticBox("pool floor", {0, -4.5f, 0}, {10, 1, 10});
  BoxCollider* pool = w.StaticBox("water", {0, -2, 0}, {10, 4, 10}, true);  // surface at 0
  pool->gameObject().AddComponent<WaterBody>();
  Rigidbody* rb = w.DynamicBox("crate", {0, 2, 0}, {1, 1, 1});
  rb->drag = 1.0f;
  rb->SetDrag(1.0f, 0.5f);
  rb->gameObject().AddComponent<Buoyancy>();
  // Starts above the crate's height of 2, so the first frame already replaces it.
  float lowest = 10.0f;
  for (int i = 0; i < 500; ++i) {
    w.Frames(1);
    lowest = std::min(lowest, rb->transform().position().y);
  }
  EXPECT_LT(lowest, -0.2f);  // it plunged in, then came back up
  EXPECT_NEAR(rb->transform().position().y, -0.23f, 0.2f);  // 8 x (1 + d) = 9.81 at d = 0.23
}
