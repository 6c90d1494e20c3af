// The HUD built from its code template: the counter row, the edge rule of trackers, trackers
// following targets through the level camera, and the avatar subscriptions behind them.
#include "game/ui/HudUi.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Camera.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/combat/Avatar.hpp"
#include "game/combat/EventDispatcher.hpp"
#include "game/support/SpineWorld.hpp"

namespace game {
namespace {

using engine::SceneObject;
using engine::Vector3;

// The fixture hands each test a HUD that is already open and one frame old, with a level camera
// looking at the plane z = 0. `world` is the first member, so it is destroyed last, and the raw
// pointers below it refer to objects made through it.
class HudTest : public ::testing::Test {
 protected:
  // The camera is assigned to the GameUi before the HUD is first requested, so tracking has a view
  // to work with from its first frame. The null check on the HUD ends the set-up before `Show`
  // could dereference a missing screen.
  void SetUp() override {
    gameUi = world.MakeGameUi();
    SceneObject* camObj = world.w.Create("LevelCamera");
    camObj->transform().SetPosition({0, 0, -10});
    cam = camObj->AddComponent<engine::Camera>();
    gameUi->cam = cam;
    hud = gameUi->hudUi();
    ASSERT_NE(hud, nullptr);
    hud->Show(true);
    world.w.Frames(1);
  }

  /// A world point that the level camera shows at screen pixel (x, y).
  Vector3 WorldAt(float x, float y) {
    // The depth of 10 is the distance from the camera at z = -10 to the plane z = 0. Setting z to
    // zero afterwards removes any rounding left by the conversion, so targets lie on the plane
    // itself.
    Vector3 p = cam->ScreenToWorldPoint({x, y, 10.0f});
    p.z = 0.0f;
    return p;
  }

  /// A bare avatar with one dispatcher through which it can be hurt.
  Avatar* MakeAvatar(const char* name) {
    // Dispatchers are stored in the order of the calls: `dispatchers[0]` hurts the first avatar a
    // test makes, `dispatchers[1]` the second.
    SceneObject* obj = world.w.Create(name);
    dispatchers.push_back(obj->AddComponent<EventDispatcher>());
    return obj->AddComponent<Avatar>();
  }

  testing_support::SpineWorld world;
  GameUi* gameUi = nullptr;
  engine::Camera* cam = nullptr;
  HudUi* hud = nullptr;
  std::vector<EventDispatcher*> dispatchers;
};

// The cases run one after another on the same HUD, so the row has to shrink as well as grow: 4, 1,
// 1, 1, then 3 icons. Counts of 0 and -3 still keep one icon. The case of 3 must stay last,
// because the position and darkening checks below index three icons.
TEST_F(HudTest, CounterRowHoldsOneIconPerEnemyAndDarkensTheKilledOnes) {
  ASSERT_EQ(hud->enemyCounters.size(), 1u);
  // The row is remembered before the first change, so that icons added later can be checked to be
  // children of the same parent.
  engine::Transform* row = hud->enemyCounters[0]->transform().parent();
  auto activeIcons = [&] {
    int n = 0;
    // Counting the row's active children catches an icon that was dropped from `enemyCounters` but
    // still shows in the row, which the size of the list alone would miss.
    for (engine::Transform* c : row->children()) n += c->gameObject().activeInHierarchy() ? 1 : 0;
    return n;
  };
  struct Case {
    int enemies;
    size_t icons;
  };
  for (const Case c : {Case{4, 4}, Case{1, 1}, Case{0, 1}, Case{-3, 1}, Case{3, 3}}) {
    hud->SetEnemyCount(c.enemies);
    // Removed icons are given a frame to leave the row before the active children are counted.
    world.w.Frames(1);
    ASSERT_EQ(hud->enemyCounters.size(), c.icons) << c.enemies;
    EXPECT_EQ(activeIcons(), static_cast<int>(c.icons)) << "removed icons leave the row";
    for (const auto& icon : hud->enemyCounters) {
      ASSERT_TRUE(icon);
      EXPECT_EQ(icon->transform().parent(), row);
      EXPECT_EQ(icon->color, hud->counterOffColor);
    }
  }
  // The copies are laid out in a row, left to right.
  const float x0 = hud->enemyCounters[0]->transform().position().x;
  const float x1 = hud->enemyCounters[1]->transform().position().x;
  const float x2 = hud->enemyCounters[2]->transform().position().x;
  EXPECT_LT(x0, x1);
  EXPECT_LT(x1, x2);

  struct Dead {
    int killed;
    std::vector<bool> dark;
  };
  // Kills darken icons from the left, and a count above the row's size darkens the whole row: 7
  // kills with 3 icons gives 3 dark ones. Going from 7 back to 1 shows that a call sets the state
  // of the whole row, so icons 1 and 2 turn light again.
  for (const Dead& d : {Dead{0, {false, false, false}}, Dead{2, {true, true, false}}, Dead{3, {true, true, true}},
                        Dead{7, {true, true, true}}, Dead{1, {true, false, false}}}) {
    hud->SetDeadEnemiesCount(d.killed);
    for (size_t i = 0; i < 3; ++i)
      EXPECT_EQ(hud->enemyCounters[i]->color, d.dark[i] ? hud->counterOnColor : hud->counterOffColor)
          << "killed " << d.killed << ", icon " << i;
  }
}

// With a border of 64 on a 1280 x 720 screen the inner lines are x = 64, x = 1216, y = 64 and y =
// 656. Each axis is clamped to its own pair of lines: (2000, 360) moves to (1216, 360), while
// (-300, 900) is held on both axes and ends at (64, 656).
TEST(HudEdgeRule, TrackersHoldToTheInnerLineOfTheBand) {
  constexpr float B = 64, W = 1280, H = 720;
  struct Case {
    Vector3 screen;
    bool visible;
    float x, y;
  };
  const Case cases[] = {
      {{640, 360, 10}, false, 640, 360},    // well inside
      {{64, 360, 10}, true, 64, 360},       // x = B is on the edge
      {{63, 360, 10}, true, 64, 360},
      {{65, 360, 10}, false, 65, 360},
      {{640, 64, 10}, false, 640, 64},      // y = B counts as inside: the bottom test is strict
      {{640, 63.9f, 10}, true, 640, 64},
      {{1216, 360, 10}, true, 1216, 360},   // x = W - B
      {{1215, 360, 10}, false, 1215, 360},
      {{2000, 360, 10}, true, 1216, 360},
      {{640, 656, 10}, true, 640, 656},     // y = H - B
      {{640, 655, 10}, false, 640, 655},
      {{-300, 900, 10}, true, 64, 656},     // off a corner: on both lines
      {{900, -50, 25}, true, 900, 64},
  };
  for (const Case& c : cases) {
    // The position is compared for hidden trackers too: a point inside the band comes back
    // unchanged, with only the flag telling that nothing is to be drawn.
    const HudUi::EdgePlacement p = HudUi::PlaceOnEdge(c.screen, B, W, H);
    EXPECT_EQ(p.visible, c.visible) << c.screen.x << ", " << c.screen.y;
    EXPECT_FLOAT_EQ(p.position.x, c.x) << c.screen.x << ", " << c.screen.y;
    EXPECT_FLOAT_EQ(p.position.y, c.y) << c.screen.x << ", " << c.screen.y;
    EXPECT_FLOAT_EQ(p.position.z, c.screen.z) << "the depth is kept";
  }
}

// One tracker is followed through its whole life: hidden at creation, hidden for a target in the
// middle, held on the left and top lines, left standing when the target dies, and destroyed by the
// clear.
TEST_F(HudTest, TrackerShowsOnTheEdgeOnlyWhileItsTargetIsNearOrOffScreen) {
  EXPECT_FLOAT_EQ(hud->trakerBorder, 1280 * 0.05f);  // set when the HUD opened
  SceneObject* target = world.w.Create("Target");
  target->transform().SetPosition(WorldAt(640, 360));
  hud->TrackTransform(&target->transform());
  // The `Ref` turns false once its object is destroyed, which is how the last check of this test
  // sees that the tracker is gone.
  engine::Ref<SceneObject> tracker = hud->TrackerOf(&target->transform());
  ASSERT_TRUE(tracker);
  EXPECT_EQ(tracker->transform().parent(), &hud->transform());
  EXPECT_FALSE(tracker->activeSelf());

  world.w.Frames(1);
  EXPECT_FALSE(tracker->activeSelf()) << "a target well inside the screen has no visible tracker";

  // x = -500 is held at the left line, 64, while y = 200 lies between 64 and 656 and passes
  // through unchanged.
  target->transform().SetPosition(WorldAt(-500, 200));
  world.w.Frames(1);
  ASSERT_TRUE(tracker->activeSelf());
  EXPECT_NEAR(tracker->transform().position().x, 64.0f, 0.01f);
  EXPECT_NEAR(tracker->transform().position().y, 200.0f, 0.05f);

  // Here only the height is out of range: 700 is pulled down to 720 - 64 = 656 and x stays 900.
  // The unclamped coordinate gets the wider tolerance because it has gone from screen to world and
  // back.
  target->transform().SetPosition(WorldAt(900, 700));
  world.w.Frames(1);
  EXPECT_TRUE(tracker->activeSelf());
  EXPECT_NEAR(tracker->transform().position().x, 900.0f, 0.05f);
  EXPECT_NEAR(tracker->transform().position().y, 720.0f - 64.0f, 0.01f);

  // A destroyed target leaves its tracker in place until the next clear.
  world.w.engine().Destroy(target);
  world.w.Frames(1);
  ASSERT_EQ(hud->transformTrackers.size(), 1u);
  EXPECT_TRUE(tracker->activeSelf());
  EXPECT_NEAR(tracker->transform().position().y, 720.0f - 64.0f, 0.01f);
  // The clear empties the map at once, but the tracker object is only checked after the next
  // frame, when its destruction has taken effect.
  hud->ClearAllTrackers();
  EXPECT_TRUE(hud->transformTrackers.empty());
  world.w.Frames(1);
  EXPECT_FALSE(tracker);
}

// The second call names no icon and must neither add a tracker nor put the default icon back. A
// null transform is ignored, so the map still holds one entry after three calls.
TEST_F(HudTest, ATransformIsTrackedOnceAndTakesItsIcon) {
  SceneObject* door = world.w.Create("Door");
  const std::string defaultIcon = hud->trakerPrefab->GetComponent<engine::Image>()->sprite.name;
  hud->TrackTransform(&door->transform(), "door_icon");
  hud->TrackTransform(&door->transform());
  hud->TrackTransform(nullptr);
  ASSERT_EQ(hud->transformTrackers.size(), 1u);
  engine::Ref<SceneObject> tracker = hud->TrackerOf(&door->transform());
  ASSERT_TRUE(tracker);
  EXPECT_EQ(tracker->GetComponent<engine::Image>()->sprite.name, "door_icon");
  EXPECT_EQ(hud->trakerPrefab->GetComponent<engine::Image>()->sprite.name, defaultIcon) << "the template is untouched";

  hud->ClearAllTrackers();
  world.w.Frames(1);
  EXPECT_FALSE(tracker) << "cleared trackers are destroyed";
  hud->TrackTransform(&door->transform());
  EXPECT_EQ(hud->transformTrackers.size(), 1u) << "a cleared target can be tracked again";
}

// Two avatars are tracked so that the death of one can be shown to leave the other's tracker
// alone. Subscriptions are counted on both sides, in the HUD and on the avatar's own `OnDeath`,
// because a duplicate handler on the avatar would not show in the size of the tracker map.
TEST_F(HudTest, TrackedAvatarsAreWatchedOnceAndTheirDeathDropsTheTracker) {
  Avatar* enemy = MakeAvatar("Enemy");
  Avatar* other = MakeAvatar("Other");
  hud->TrackAvatar(*enemy);
  hud->TrackAvatar(*enemy);
  hud->TrackAvatar(*other);
  EXPECT_EQ(hud->transformTrackers.size(), 2u);
  EXPECT_EQ(hud->DeathSubscriptionCount(), 2u);
  EXPECT_EQ(enemy->OnDeath.count(), 1u) << "tracking twice keeps one death subscription";

  // `TrackAvatar` files the tracker under the avatar's `CenterTransform`, so lookups have to use
  // that same transform.
  engine::Ref<SceneObject> tracker = hud->TrackerOf(enemy->CenterTransform());
  ASSERT_TRUE(tracker);
  world.w.Frames(1);  // an avatar refuses damage in its first frame
  // One hit of 1000 is enough to kill. By the time this call returns, the map entry and the death
  // subscription are both gone; only the tracker object itself lasts until the next frame.
  dispatchers[0]->OnDamaged(1000, nullptr);
  ASSERT_TRUE(enemy->Dead());
  EXPECT_EQ(hud->TrackerOf(enemy->CenterTransform()), nullptr) << "the tracker leaves the map at once";
  EXPECT_EQ(hud->transformTrackers.size(), 1u);
  EXPECT_EQ(enemy->OnDeath.count(), 0u);
  world.w.Frames(1);
  EXPECT_FALSE(tracker);
  EXPECT_NE(hud->TrackerOf(other->CenterTransform()), nullptr);

  hud->ClearAllTrackers();
  EXPECT_TRUE(hud->transformTrackers.empty());
  world.w.Frames(1);
  dispatchers[1]->OnDamaged(1000, nullptr);
  EXPECT_TRUE(other->Dead());  // a death after the clear finds nothing to drop
  EXPECT_TRUE(hud->transformTrackers.empty());
}

TEST_F(HudTest, JoystickRestsWhereTheKnobStartedAndFollowsScreenPositions) {
  ASSERT_TRUE(hud->joystickBottom);
  ASSERT_TRUE(hud->joystickTop);
  // The rest position is copied before the joystick is moved, so the later comparison is against
  // where it started.
  const Vector3 rest = hud->joystickStartingPos;
  // Bottom-left, as the template lays it out (one canvas unit is one pixel at 1280 x 720).
  EXPECT_NEAR(rest.x, 140.0f, 0.01f);
  EXPECT_NEAR(rest.y, 140.0f, 0.01f);
  hud->SetJoystickBottomPosition({500, 300, 0});
  hud->SetJoystickTopPosition({560, 340, 0});
  world.w.Frames(1);  // a layout pass keeps hand-set positions
  EXPECT_NEAR(hud->joystickBottom->transform().position().x, 500.0f, 0.01f);
  EXPECT_NEAR(hud->joystickTop->transform().position().y, 340.0f, 0.01f);
  // Centring must bring both parts back, so the ring is checked on x and the knob on y.
  hud->CenterJoystick();
  world.w.Frames(1);
  EXPECT_NEAR(hud->joystickBottom->transform().position().x, rest.x, 0.01f);
  EXPECT_NEAR(hud->joystickTop->transform().position().y, rest.y, 0.01f);
  hud->ShowJoystick(false);
  EXPECT_FALSE(hud->joystickBottom->activeSelf());
  EXPECT_FALSE(hud->joystickTop->activeSelf());
}

// At rest the ring keeps out of play: drawn small and faint in its corner, full from the press
// to the release.
TEST_F(HudTest, JoystickIsSmallAndFaintAtRestAndFullWhileDragged) {
  // `lossyScale` includes the scale of the parents, so this is the size as drawn. A part without a
  // `CanvasGroup` counts as fully opaque and would therefore fail the faintness check at rest.
  auto drawn = [](SceneObject* part) {
    const auto* group = part->GetComponent<engine::CanvasGroup>();
    return std::pair{part->transform().lossyScale().x, group ? group->alpha : 1.0f};
  };
  hud->CenterJoystick();
  for (SceneObject* part : {hud->joystickBottom.get(), hud->joystickTop.get()}) {
    EXPECT_NEAR(drawn(part).first, hud->joystickRestScale, 1e-4f) << part->name;
    EXPECT_NEAR(drawn(part).second, hud->joystickRestAlpha, 1e-4f) << part->name;
  }
  // The comparisons above would also hold with a rest scale and alpha of 1, so the configured
  // values themselves are required to be below one half.
  EXPECT_LT(hud->joystickRestScale, 0.5f);
  EXPECT_LT(hud->joystickRestAlpha, 0.5f);
  // Setting the positions is all it takes to restore full size and opacity; no separate call marks
  // the start of a drag.
  hud->SetJoystickBottomPosition({500, 300, 0});
  hud->SetJoystickTopPosition({560, 340, 0});
  for (SceneObject* part : {hud->joystickBottom.get(), hud->joystickTop.get()}) {
    EXPECT_NEAR(drawn(part).first, 1.0f, 1e-4f) << part->name;
    EXPECT_NEAR(drawn(part).second, 1.0f, 1e-4f) << part->name;
  }
  hud->CenterJoystick();  // the release
  EXPECT_TRUE(hud->joystickResting());
  EXPECT_NEAR(drawn(hud->joystickBottom.get()).first, hud->joystickRestScale, 1e-4f);
}

}  // namespace
}  // namespace game
