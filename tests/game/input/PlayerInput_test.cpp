// What every input mode shares: slow motion from press to release on every pointer path, the
// second finger ignored, the archer's death looses the nocked arrow and detaches the mode, the
// haptic on hits, and the relay lists of the UI root kept clean.
#include "game/input/PlayerInput.hpp"

#include <gtest/gtest.h>

#include "engine/core/Time.hpp"
#include "game/combat/Arrow.hpp"
#include "game/input/InputWorld.hpp"
#include "game/input/PlayerInput_Drag.hpp"
#include "game/input/PlayerInput_Tap.hpp"

namespace game {
namespace {

using engine::Time;
using engine::Vector2;
using platform::HapticType;

TEST(PlayerInputCoordinates, BothAxesAreDividedByTheScreenWidth) {
  testing_support::InputWorld world;
  // No mode is added: the static function reads the pointer by itself. With a width of 1280, y
  // gives 360 / 1280 = 0.28125. Dividing both axes by the same number keeps a drag of a given
  // pixel length equally strong in every direction.
  world.Down({640, 360});
  const Vector2 c = PlayerInput::GetMousePositionInCoordinates();
  EXPECT_FLOAT_EQ(c.x, 0.5f);
  EXPECT_FLOAT_EQ(c.y, 360.0f / 1280.0f);
}

TEST(PlayerInputSlowMotion, TimeRunsAtAQuarterFromPressToReleaseOnEveryPointerPath) {
  struct Path {
    const char* name;
    bool mouse;
    bool mouseCountsAsTouch;
  };
  for (const Path& path : {Path{"touch", false, true}, Path{"mouse as a touch", true, true},
                           Path{"mouse without touches", true, false}}) {
    SCOPED_TRACE(path.name);
    // Each path needs its own world. In a shared one, the arrow loosed by the previous path would
    // still be the current arrow, and the next press could teleport to it instead of starting a
    // plain drag.
    testing_support::InputWorld world;
    // The flag is static, so it is set on each pass rather than left over from the one before.
    // With it off, the mouse yields no touch and the mode has to read the mouse itself.
    engine::Input::mouseCountsAsTouch = path.mouseCountsAsTouch;
    auto* mode = world.AddMode<PlayerInput_Drag>();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    world.Down({400, 300}, 0, path.mouse);
    EXPECT_TRUE(mode->pressing());
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.25f);
    world.Move({600, 300}, 0, path.mouse);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.25f);
    EXPECT_TRUE(world.archer->HasArrow()) << "the drag is read from this path's pointer";
    world.Up({600, 300}, 0, path.mouse);
    EXPECT_FALSE(mode->pressing());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    // The archer still has its arrow after the release; what changes is that the arrow is flying.
    // Code that asks HasArrow to find out whether the bow is loaded must check IsFlying as well.
    ASSERT_TRUE(world.archer->HasArrow());
    EXPECT_TRUE(world.archer->CurrentArrow()->IsFlying());
  }
}

TEST(PlayerInputFingers, ASecondFingerDoesNothingGoingDownOrUp) {
  testing_support::InputWorld world;
  auto* mode = world.AddMode<PlayerInput_Drag>();
  world.Down({400, 300}, 0);
  world.Move({600, 300}, 0);
  ASSERT_TRUE(world.archer->HasArrow());
  Arrow* nocked = world.archer->CurrentArrow();
  // The base sits where the first finger landed. If the second press at x = 1000 were taken as a
  // new one, the base would jump there, so its position shows whether that press was ignored.
  const engine::Vector3 base = world.hud->joystickBottom->transform().position();
  const int lights = world.Haptic(HapticType::Light);

  world.Down({1000, 500}, 1);
  EXPECT_EQ(world.archer->CurrentArrow(), nocked);
  EXPECT_NEAR(world.hud->joystickBottom->transform().position().x, base.x, 1e-3f) << "the base stays put";
  EXPECT_TRUE(mode->pressing());
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.25f);
  world.Up({1000, 500}, 1);
  EXPECT_FALSE(nocked->IsFlying()) << "lifting the second finger shoots nothing";
  EXPECT_TRUE(mode->pressing());
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.25f);
  EXPECT_EQ(world.Haptic(HapticType::Light), lights);

  // The first finger still owns the press after the second has come and gone, and only its release
  // shoots and restores normal time.
  world.Up({600, 300}, 0);
  EXPECT_TRUE(nocked->IsFlying());
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST(PlayerInputFingers, TwoFingersLiftedInTurnDoNotShootAFlyingArrowAgain) {
  testing_support::InputWorld world;
  world.AddMode<PlayerInput_Tap>();
  // The tap mode nocks on the press, so a press and a release at one point are enough to get an
  // arrow into the air.
  world.Down({900, 400}, 0);
  world.Up({900, 400}, 0);
  ASSERT_TRUE(world.archer->HasArrow());
  Arrow* flying = world.archer->CurrentArrow();
  ASSERT_TRUE(flying->IsFlying());
  // Both fingers land in one frame: each press sees two touches and is ignored.
  engine::Input::QueuePointer({engine::PointerEvent::Type::Down, 0, {900, 400}, false});
  engine::Input::QueuePointer({engine::PointerEvent::Type::Down, 1, {300, 400}, false});
  world.w().Frames(1);
  world.Up({300, 400}, 1);
  const Vector2 before = flying->StartingVelocity();
  const int lights = world.Haptic(HapticType::Light);
  // When this finger lifts it is the last one on the screen, so by touch count it looks like an
  // ordinary release. The current arrow is the one in flight, and it must not be shot again: a
  // shot in this mode would add a light impact.
  world.Up({900, 400}, 0);
  EXPECT_EQ(world.Haptic(HapticType::Light), lights) << "no shot";
  EXPECT_FLOAT_EQ(flying->StartingVelocity().x, before.x);
}

TEST(PlayerInputDeath, DyingMidAimLoosesTheNockedArrowAndStopsInput) {
  testing_support::InputWorld world;
  auto* mode = world.AddMode<PlayerInput_Drag>();
  world.Down({400, 300});
  world.Move({600, 350});
  ASSERT_TRUE(world.archer->HasArrow());
  Arrow* nocked = world.archer->CurrentArrow();
  world.Heard();

  // No frame runs between the damage and the checks below, so the death itself must loose the
  // arrow, end the press, detach the mode and restore the time scale within this call.
  world.Body().OnDamaged(1000, nullptr);
  ASSERT_TRUE(world.archer->Dead());
  EXPECT_TRUE(nocked->IsFlying()) << "the release ran once more";
  EXPECT_EQ(world.Heard().shoot, 1);
  EXPECT_FALSE(mode->pressing());
  EXPECT_TRUE(mode->detached());
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  world.w().Frames(5);
  EXPECT_TRUE(nocked->IsFlying());
  EXPECT_TRUE(nocked->gameObject().activeInHierarchy()) << "the loosed arrow left the dead bow";

  // The finger was still down at the death, so its release arrives afterwards. It must find no
  // relay and must not shoot a second time.
  world.Up({600, 350});
  EXPECT_TRUE(world.gameUi->OnInputDown.empty());
  EXPECT_TRUE(world.gameUi->OnInputUp.empty());
  world.Down({400, 300});
  // 300 pixels is 0.23 widths, a full-power drag for a live mode, so the unchanged arrow shows
  // that the mode no longer reads the pointer.
  world.Move({700, 300});
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(mode->pressing());
  EXPECT_EQ(world.archer->CurrentArrow(), nocked) << "no new arrow after death";
}

TEST(PlayerInputDeath, DeathWithTwoFingersDownStillEndsThePress) {
  testing_support::InputWorld world;
  auto* mode = world.AddMode<PlayerInput_Drag>();
  world.Down({400, 300}, 0);
  world.Move({600, 300}, 0);
  world.Down({900, 300}, 1);
  Arrow* nocked = world.archer->CurrentArrow();
  ASSERT_NE(nocked, nullptr);
  // A second finger normally makes a press or release count for nothing. The release that death
  // forces has to get past that rule, or slow motion would go on with nobody left to end it.
  world.Body().OnDamaged(1000, nullptr);
  EXPECT_FALSE(mode->pressing());
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_TRUE(nocked->IsFlying());
}

TEST(PlayerInputHaptics, EveryAcceptedHitOnThePlayerGivesAMediumImpact) {
  testing_support::InputWorld world;
  world.AddMode<PlayerInput_Tap>();
  world.Body().OnDamaged(1, nullptr);
  world.Body().OnDamaged(1, nullptr);  // refused: one accepted hit per frame
  EXPECT_EQ(world.Haptic(HapticType::Medium), 1);
  world.w().Frames(1);
  world.Body().OnDamaged(1, nullptr);
  EXPECT_EQ(world.Haptic(HapticType::Medium), 2);
  // Three hits were sent but only two points are gone: the refused hit gives no impact and costs
  // no health.
  EXPECT_EQ(world.archer->Health(), world.archer->totalHealthValue() - 2);
}

TEST(PlayerInputRelays, InitAgainKeepsOneRelayAndRemovalLeavesTheRootAndTheSlowMotion) {
  testing_support::InputWorld world;
  auto* drag = world.AddMode<PlayerInput_Drag>();
  // The mode was already bound when it was added, so this second Init has to replace its relays
  // and not add to them. Two relays would handle each press and release twice.
  drag->Init(world.archer);
  // A mode that merely exists in the scene adds nothing to the lists; the counts of one below
  // belong to the drag mode alone.
  auto* tap = world.w().Create("Tap")->AddComponent<PlayerInput_Tap>();  // in the scene, never bound
  ASSERT_NE(tap, nullptr);
  EXPECT_EQ(world.gameUi->OnInputDown.size(), 1u);
  EXPECT_EQ(world.gameUi->OnInputUp.size(), 1u);
  EXPECT_EQ(world.archer->OnDeath.count(), 1u);

  world.Down({400, 300});
  ASSERT_TRUE(drag->pressing());
  // The removal is given a frame to finish before the lists are checked. The press is still open
  // at this point, so the mode must also undo its slow motion, as no release will reach it any
  // more.
  world.w().engine().Destroy(drag);
  world.w().Frames(1);
  EXPECT_TRUE(world.gameUi->OnInputDown.empty());
  EXPECT_TRUE(world.gameUi->OnInputUp.empty());
  EXPECT_EQ(world.archer->OnDeath.count(), 0u);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f) << "a mode removed mid-press ends its slow motion";
  world.Up({400, 300});  // nobody listens: nothing happens
  EXPECT_FALSE(tap->pressing());
}

}  // namespace
}  // namespace game
