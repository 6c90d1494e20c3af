// The tap control: an arrow on the press, power from half to full over the charge time in real
// time (slow motion does not slow it), the bow pointing from the torso to the finger, and the
// teleport on a press while the arrow flies, with the next arrow 0.35 s into the hold.
#include "game/input/PlayerInput_Tap.hpp"

#include <gtest/gtest.h>

#include "engine/core/Time.hpp"
#include "game/combat/Arrow.hpp"
#include "game/input/InputWorld.hpp"

namespace game {
namespace {

using engine::Vector2;
using engine::Vector3;
using platform::HapticType;
using testing_support::InputWorld;

TEST(TapInput, PowerGrowsFromHalfToFullOverHalfASecondOfRealTime) {
  InputWorld world;
  auto* mode = world.AddMode<PlayerInput_Tap>();
  EXPECT_FALSE(world.hud->joystickBottom->activeSelf()) << "the tap control hides the joystick";
  const Vector2 finger = world.TorsoScreen() + Vector2{300, 0};
  world.Down(finger);  // the press frame's update is the first frame of charge
  ASSERT_TRUE(world.archer->HasArrow()) << "nocked on the press";
  EXPECT_EQ(world.Haptic(HapticType::Light), 1);
  EXPECT_EQ(world.Heard().stretch, 0) << "no sound cue in this mode";
  struct Step {
    int framesHeld;  // including the press frame
    float forceT;
  };
  int held = 1;
  for (const Step s : {Step{1, 0.5f + 0.5f / 30.0f}, Step{15, 0.75f}, Step{30, 1.0f}, Step{45, 1.0f}}) {
    world.w().Frames(s.framesHeld - held);
    held = s.framesHeld;
    SCOPED_TRACE(testing::Message() << held << " frames held");
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.25f);
    const Vector2 v = world.archer->CurrentArrow()->StartingVelocity();
    EXPECT_NEAR(v.magnitude(), s.forceT * world.archer->maxForce, 2e-3f);
    EXPECT_NEAR(world.archer->powerFill->fillAmount, (s.forceT - 0.5f) * 2.0f, 1e-3f);
  }
  EXPECT_NEAR(mode->ChargeTimer(), 45.0f / 60.0f, 1e-4f) << "charged in unscaled time";

  Arrow* arrow = world.archer->CurrentArrow();
  world.Up(finger);
  EXPECT_TRUE(arrow->IsFlying());
  EXPECT_EQ(world.Haptic(HapticType::Light), 2);
}

TEST(TapInput, TheBowPointsFromTheTorsoToTheFinger) {
  struct Case {
    Vector2 offset;  // pixels from the torso on screen
  };
  for (const Case c : {Case{{300, 0}}, Case{{0, 200}}, Case{{-150, -150}}, Case{{250, 90}}}) {
    SCOPED_TRACE(testing::Message() << c.offset.x << ", " << c.offset.y);
    InputWorld world;  // each its own: a second press would teleport to the first arrow
    world.AddMode<PlayerInput_Tap>();
    world.Down(world.TorsoScreen() + c.offset);
    world.Move(world.TorsoScreen() + c.offset);  // the torso sways: aim at where it is now
    const Vector2 want = c.offset.normalized();
    const Vector2 aim = world.archer->GetAimDir();
    EXPECT_NEAR(aim.x, want.x, 0.02f);
    EXPECT_NEAR(aim.y, want.y, 0.02f);
    const Vector2 v = world.archer->CurrentArrow()->StartingVelocity().normalized();
    EXPECT_NEAR(v.x, want.x, 0.02f);
    EXPECT_NEAR(v.y, want.y, 0.02f);
  }
}

TEST(TapInput, APressWhileTheArrowFliesTeleportsAndNocksTheNextArrowLater) {
  InputWorld world;
  auto* mode = world.AddMode<PlayerInput_Tap>();
  const Vector2 finger = world.TorsoScreen() + Vector2{300, 0};
  world.Down(finger);
  world.w().Frames(10);
  world.Up(finger);
  Arrow* arrow = world.archer->CurrentArrow();
  ASSERT_TRUE(arrow && arrow->IsFlying());
  world.w().Seconds(0.25f);
  world.Heard();
  const int lights = world.Haptic(HapticType::Light);

  const Vector3 at = arrow->transform().position();
  world.Down(finger);
  EXPECT_FALSE(world.archer->HasArrow()) << "teleported instead of nocking";
  const Vector3 torso = world.archer->Torso()->transform().position();
  EXPECT_NEAR(torso.x, at.x, 0.6f);
  EXPECT_NEAR(torso.y, at.y, 0.6f);
  EXPECT_EQ(world.Haptic(HapticType::Light), lights + 1);
  EXPECT_EQ(world.Heard().teleport, 0) << "no sound cue in this mode";

  // The next arrow comes once the hold passes 0.35 s (real time, under slow motion).
  world.w().Frames(19);  // 20 frames held: 0.333 s
  EXPECT_FALSE(world.archer->HasArrow());
  world.w().Frames(2);  // 0.367 s
  ASSERT_TRUE(world.archer->HasArrow());
  EXPECT_GT(mode->AimingTimer(), PlayerInput_Tap::kNockAfterTeleport);
  EXPECT_LT(mode->ChargeTimer(), 0.05f) << "the charge counts from the nock";
}

TEST(TapInput, AReleaseBeforeTheNextArrowShootsNothing) {
  InputWorld world;
  world.AddMode<PlayerInput_Tap>();
  const Vector2 finger = world.TorsoScreen() + Vector2{300, 0};
  world.Down(finger);
  world.Up(finger);
  world.w().Seconds(0.25f);
  world.Down(finger);  // teleports
  ASSERT_FALSE(world.archer->HasArrow());
  const int lights = world.Haptic(HapticType::Light);
  world.Up(finger);
  EXPECT_FALSE(world.archer->HasArrow());
  EXPECT_EQ(world.Haptic(HapticType::Light), lights);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

}  // namespace
}  // namespace game
