// The drag controls: power by drag length in screen widths, the dead zone that nocks and
// un-nocks, teleporting to a flying arrow on the press, a fresh arrow while the last one still
// flies, the joystick, and the variant that teleports to the touched point.
#include "game/input/PlayerInput_Drag.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.hpp"
#include "game/combat/Arrow.hpp"
#include "game/input/InputWorld.hpp"
#include "game/input/PlayerInput_TapTeleport.hpp"

namespace game {
namespace {

using engine::Vector2;
using engine::Vector3;
using platform::HapticType;
using testing_support::InputWorld;

// The drag tests give each drag as an offset from this point. On a 1280-pixel width the longest
// one, 0.4 widths or 512 pixels, ends at x = 1012, still inside the screen.
constexpr Vector2 kPress{500, 300};

/// A drag-mode world that has just loosed one arrow to the right; returns it, in flight.
Arrow* ShootOneArrow(InputWorld& world) {
  // The mode is added here, so a test that calls this must not add one of its own. The 200-pixel
  // drag is 200 / 1280 = 0.156 widths, just past the 0.15 that gives full power. The archer keeps
  // the loosed arrow as its current one, which is why it can still be fetched after the release.
  world.AddMode<PlayerInput_Drag>();
  world.Down(kPress);
  world.Move(kPress + Vector2{200, 0});
  world.Up(kPress + Vector2{200, 0});
  return world.archer->CurrentArrow();
}

TEST(DragInput, PowerIsTheDragLengthOverAThirdOfAScreenWidthFullAt015) {
  InputWorld world;
  world.AddMode<PlayerInput_Drag>();
  const float w = InputWorld::kWidth;
  struct Case {
    Vector2 drag;  // pixels from the press point
    float forceT;
  };
  // The expected force is the drag length divided by 0.15 widths and capped at 1: 0.075 / 0.15 =
  // 0.5, 0.045 / 0.15 = 0.3, and 0.4 widths stays at 1. The diagonal case works because sqrt(0.09²
  // + 0.12²) = 0.15. Negative drags show that only the length sets the force, while the sign sets
  // the direction.
  const Case cases[] = {
      {{0.15f * w, 0}, 1.0f},
      {{0.075f * w, 0}, 0.5f},
      {{0, -0.075f * w}, 0.5f},
      {{0.09f * w, 0.12f * w}, 1.0f},  // 0.15 widths on the diagonal: y counts in widths too
      {{0.4f * w, 0}, 1.0f},
      {{-0.045f * w, 0}, 0.3f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.drag.x << ", " << c.drag.y);
    world.Down(kPress);
    world.Move(kPress + c.drag);
    // The shortest case, 0.045 widths or 57.6 pixels, must already be outside the dead zone, or
    // there would be no arrow to read a velocity from. The velocity is read before the release, so
    // aiming alone has to keep it up to date.
    ASSERT_TRUE(world.archer->HasArrow());
    const Vector2 v = world.archer->CurrentArrow()->StartingVelocity();
    EXPECT_NEAR(v.magnitude(), c.forceT * world.archer->maxForce, 1e-3f);
    const Vector2 dir = c.drag.normalized();
    EXPECT_NEAR(v.normalized().x, dir.x, 1e-4f) << "the bow points the way the finger moved";
    EXPECT_NEAR(v.normalized().y, dir.y, 1e-4f);
    EXPECT_NEAR(world.archer->powerFill->fillAmount, c.forceT, 1e-4f);
    world.Move(kPress);  // back into the dead zone: off the bow, so the release shoots nothing
    world.Up(kPress);
    EXPECT_FALSE(world.archer->HasArrow());
  }
}

TEST(DragInput, TheDeadZoneNocksNothingAndTakesTheArrowBackOff) {
  InputWorld world;
  world.AddMode<PlayerInput_Drag>();
  world.Down(kPress);
  world.Move(kPress + Vector2{30, 0});  // 0.023 widths
  world.Up(kPress + Vector2{30, 0});
  EXPECT_FALSE(world.archer->HasArrow()) << "a press and release inside the dead zone shoots nothing";
  EXPECT_EQ(world.Heard().stretch, 0);
  EXPECT_EQ(world.Heard().shoot, 0);
  EXPECT_EQ(world.Haptic(HapticType::Light), 0);

  // A second press in the same world works as a fresh start because the first shot nothing, so no
  // arrow is flying to teleport to. 100 pixels is 0.078 widths, well outside the dead zone.
  world.Down(kPress);
  world.Move(kPress + Vector2{100, 0});
  ASSERT_TRUE(world.archer->HasArrow());
  Arrow* first = world.archer->CurrentArrow();
  EXPECT_EQ(world.Heard().stretch, 1);
  EXPECT_EQ(world.Haptic(HapticType::Light), 1);
  world.Move(kPress + Vector2{150, 20});
  EXPECT_EQ(world.archer->CurrentArrow(), first) << "one arrow for the whole drag";
  EXPECT_EQ(world.Heard().stretch, 1);

  // 10 pixels is 0.008 widths, so the finger is back in the dead zone while still down. Taking the
  // arrow off gives a light impact of its own but no stretch cue. The haptic count runs on through
  // the test: 1 for the nock, 2 here, 3 for the next nock.
  world.Move(kPress + Vector2{10, 0});
  EXPECT_FALSE(world.archer->HasArrow());
  EXPECT_EQ(world.Haptic(HapticType::Light), 2);
  EXPECT_EQ(world.Heard().stretch, 1);

  // The same press can nock again without lifting the finger, and in a new direction: 120 pixels
  // along y is 0.094 widths.
  world.Move(kPress + Vector2{0, 120});
  ASSERT_TRUE(world.archer->HasArrow());
  EXPECT_EQ(world.Heard().stretch, 2);
  EXPECT_EQ(world.Haptic(HapticType::Light), 3);
  Arrow* second = world.archer->CurrentArrow();
  world.Up(kPress + Vector2{0, 120});
  EXPECT_TRUE(second->IsFlying());
  EXPECT_EQ(world.Heard().shoot, 1);
}

TEST(DragInput, APressWhileTheArrowFliesTeleportsToIt) {
  InputWorld world;
  Arrow* arrow = ShootOneArrow(world);
  ASSERT_TRUE(arrow && arrow->IsFlying());
  world.w().Seconds(0.3f);
  const int lights = world.Haptic(HapticType::Light);
  world.Heard();

  // The position is read before the press, because the teleport takes the arrow away. The press
  // runs a frame too, so the arrow may move a little before the archer arrives; the 0.6 tolerance
  // has to cover that.
  const Vector3 at = arrow->transform().position();
  // There is no drag here: the press alone teleports. It also starts slow motion like any other
  // press.
  world.Down(kPress);
  EXPECT_EQ(world.Heard().teleport, 1);
  EXPECT_EQ(world.Haptic(HapticType::Light), lights + 1);
  EXPECT_FALSE(world.archer->HasArrow()) << "the arrow went back to the quiver";
  const Vector3 torso = world.archer->Torso()->transform().position();
  EXPECT_NEAR(torso.x, at.x, 0.6f);
  EXPECT_NEAR(torso.y, at.y, 0.6f);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.25f);
}

TEST(DragInput, ADragWhileTheLastArrowStillFliesNocksAFreshOne) {
  InputWorld world;
  Arrow* flying = ShootOneArrow(world);
  ASSERT_TRUE(flying && flying->IsFlying());
  world.w().Frames(3);
  // A wall just ahead: the arrow lands within 0.2 s, so the press cannot teleport.
  const Vector3 p = flying->transform().position();
  world.cw.Box("Wall", {p.x + 2.5f, p.y}, {1, 6});
  world.w().Frames(1);
  // This is the precondition of the whole case. If the teleport were still possible, the press
  // below would use up the flying arrow and no second arrow would be needed.
  ASSERT_FALSE(world.archer->CanTeleportToArrow());
  world.Heard();

  world.Down(kPress);
  EXPECT_EQ(world.Heard().teleport, 0);
  world.Move(kPress + Vector2{0, 150});
  ASSERT_TRUE(world.archer->HasArrow());
  Arrow* fresh = world.archer->CurrentArrow();
  // HasArrow alone proves little here, since the loosed arrow still counts as the archer's current
  // one until the new nock. The pointer comparison and IsFlying show that the drag put another
  // arrow on the bow.
  EXPECT_NE(fresh, flying);
  EXPECT_FALSE(fresh->IsFlying());
  EXPECT_EQ(world.Heard().stretch, 1);
  EXPECT_TRUE(flying->IsFlying()) << "the loosed arrow keeps going";
  world.Up(kPress + Vector2{0, 150});
  EXPECT_TRUE(fresh->IsFlying());
}

TEST(DragInput, TheJoystickBaseGoesToThePressAndTheKnobFollowsUntilTheRelease) {
  InputWorld world;
  HudUi& hud = *world.hud;
  // Hidden first, so that finding it active below can only come from the mode's start.
  hud.ShowJoystick(false);
  world.AddMode<PlayerInput_Drag>();
  EXPECT_TRUE(hud.joystickBottom->activeSelf()) << "shown when the mode starts";
  // Read before the press moves the joystick; the base and the knob must both come back to this
  // place on release.
  const Vector3 rest = hud.joystickStartingPos;
  world.Down(kPress);
  world.Move(kPress + Vector2{80, 40});
  EXPECT_NEAR(hud.joystickBottom->transform().position().x, kPress.x, 1e-3f);
  EXPECT_NEAR(hud.joystickTop->transform().position().x, kPress.x + 80, 1e-3f);
  EXPECT_NEAR(hud.joystickTop->transform().position().y, kPress.y + 40, 1e-3f);
  world.Up(kPress + Vector2{80, 40});
  EXPECT_NEAR(hud.joystickBottom->transform().position().x, rest.x, 1e-3f);
  EXPECT_NEAR(hud.joystickTop->transform().position().y, rest.y, 1e-3f);
}

TEST(TapTeleportInput, ThePressTeleportsToTheTouchedPointAndTheDragShootsSilently) {
  InputWorld world;
  world.AddMode<PlayerInput_TapTeleport>();
  const Vector2 touch{900, 500};
  // The target is worked out before the press, with the camera as it stands when the finger lands.
  // The z of 10 is the depth in front of the camera at which the screen point is turned into a
  // world point.
  const Vector3 target = world.cam->ScreenToWorldPoint({touch.x, touch.y, 10.0f});
  world.Down(touch);
  const Vector3 torso = world.archer->Torso()->transform().position();
  EXPECT_NEAR(torso.x, target.x, 0.2f);
  EXPECT_NEAR(torso.y, target.y, 0.2f);
  EXPECT_EQ(world.Haptic(HapticType::Light), 1);

  // 0.15 widths to the left is 192 pixels, exactly full power. The drag is level, so the x
  // component alone carries the whole force with a minus sign. The light impact of the nock comes
  // on top of the one from the teleport, which makes two.
  world.Move(touch + Vector2{-0.15f * InputWorld::kWidth, 0});
  ASSERT_TRUE(world.archer->HasArrow());
  EXPECT_NEAR(world.archer->CurrentArrow()->StartingVelocity().x, -world.archer->maxForce, 1e-3f);
  EXPECT_EQ(world.Haptic(HapticType::Light), 2);
  world.Up(touch + Vector2{-0.15f * InputWorld::kWidth, 0});
  EXPECT_TRUE(world.archer->CurrentArrow()->IsFlying());
  const InputWorld::Cues heard = world.Heard();
  EXPECT_EQ(heard.stretch + heard.shoot + heard.teleport, 0);
}

}  // namespace
}  // namespace game
