// The tutorial's small presentation parts on a bare world: the pointing hand's walk with its
// fades, the hand that follows the pointer, and a panel's button shown after its delay in game
// time.
#include "game/flow/TutorialHand.hpp"

#include <gtest/gtest.h>

#include "engine/core/Input.hpp"
#include "engine/ui/Image.hpp"
#include "game/flow/HandTrackerCanvas.hpp"
#include <vector>

#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/flow/Tutorial.hpp"
#include "support/TestWorld.hpp"

namespace {

using engine::Vector3;

// The offsets count from the starting position and do not add up: the second, (0.5, 0.5), leads
// from (1, 2) to (1.5, 2.5). The hand therefore walks three sides of a square, each 0.5 long, or
// 20 steps of 0.025.
TEST(TutorialHand, WalksItsOffsetsInOrderFadesOutAndBeginsAgainAtTheStart) {
  testing_support::TestWorld world;
  engine::SceneObject* obj = world.Create("Hand");
  obj->transform().SetPosition({1.0f, 2.0f, 0.0f});
  auto* sprite = obj->AddComponent<engine::SpriteRenderer>();
  auto* hand = obj->AddComponent<game::TutorialHand>();
  hand->sr = sprite;
  hand->to = {{0.5f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.0f}, {0.0f, 0.5f, 0.0f}};
  hand->moveSpeed = 1.5f;  // 0.025 units a frame: every leg takes 20 frames (21 with rounding)
  world.Frames(1);
  EXPECT_EQ(sprite->color.a, 0.0f) << "invisible until it goes";
  EXPECT_EQ(hand->startingPos, (Vector3{1.0f, 2.0f, 0.0f}));

  hand->Go();
  std::vector<Vector3> visited;  // where it stood each time it turned to the next offset
  int lastIndex = 0;
  int framesToFinish = 0;
  float alphaOnArrival = 0.0f;
  // A change of goingIndex marks an arrival, so the position is noted in that same frame. The walk
  // counts as finished once three arrivals are in and the hand may no longer move; the limit of
  // 200 frames keeps a stuck hand from hanging the test.
  for (int frame = 0; frame < 200 && framesToFinish == 0; ++frame) {
    world.Frames(1);
    if (hand->goingIndex != lastIndex) {
      visited.push_back(obj->transform().position());
      // The first leg lasts about 0.33 s, longer than the 0.2 s fade in, so the hand must be fully
      // visible by then.
      if (visited.size() == 1) alphaOnArrival = sprite->color.a;
      lastIndex = hand->goingIndex;
    }
    if (visited.size() == 3 && !hand->canMove) framesToFinish = frame + 1;
  }
  ASSERT_EQ(visited.size(), 3u);
  EXPECT_EQ(visited[0], (Vector3{1.5f, 2.0f, 0.0f}));
  EXPECT_EQ(visited[1], (Vector3{1.5f, 2.5f, 0.0f}));
  EXPECT_EQ(visited[2], (Vector3{1.0f, 2.5f, 0.0f}));
  EXPECT_GE(framesToFinish, 1 + 60) << "a frame's wait, then three legs of 20 frames";
  EXPECT_LE(framesToFinish, 1 + 63);
  EXPECT_FLOAT_EQ(alphaOnArrival, 1.0f) << "faded in within 0.2 s";

  // The fade out takes 0.2 s, then a frame later it stands at the start again.
  world.Seconds(0.08f);
  EXPECT_GT(sprite->color.a, 0.0f);
  EXPECT_LT(sprite->color.a, 1.0f);
  EXPECT_FALSE(hand->canMove);
  // Stops at the first frame in which the hand may move again. It can have taken one step of 0.025
  // by then, which is why the distance check allows 0.026.
  for (int i = 0; i < 30 && !hand->canMove; ++i) world.Frames(1);
  ASSERT_TRUE(hand->canMove) << "it begins again";
  EXPECT_EQ(hand->goingIndex, 0);
  EXPECT_EQ(hand->target, (Vector3{1.5f, 2.0f, 0.0f}));
  EXPECT_LT((obj->transform().position() - Vector3{1.0f, 2.0f, 0.0f}).magnitude(), 0.026f)
      << "from the start, at most one step along";
}

TEST(TutorialHand, WithLocalPositionItWalksInItsParentsSpace) {
  testing_support::TestWorld world;
  engine::SceneObject* parent = world.Create("Panel");
  // The parent's offset and scale make the two spaces differ: local x = 1 is 10 + 2 * 1 = 12 in
  // the world.
  parent->transform().SetPosition({10.0f, 0.0f, 0.0f});
  parent->transform().SetLocalScale({2.0f, 2.0f, 1.0f});
  engine::SceneObject* obj = world.Create("Hand", &parent->transform());
  auto* hand = obj->AddComponent<game::TutorialHand>();
  hand->localPosition = true;
  hand->goOnStart = true;
  hand->to = {{1.0f, 0.0f, 0.0f}};
  // One whole unit per 1/60 s frame, so the single leg is done in one step and the three frames
  // leave room for the start.
  hand->moveSpeed = 60.0f;
  world.Frames(3);
  EXPECT_EQ(obj->transform().localPosition(), (Vector3{1.0f, 0.0f, 0.0f}));
  EXPECT_EQ(obj->transform().position(), (Vector3{12.0f, 0.0f, 0.0f}));
}

// An empty component that gives the test an owner to pass to Open.
class Host : public engine::Component {
 public:
  ENGINE_COMPONENT(Host)
};

TEST(TutorialContainerUi, ShowsItsButtonAfterTheDelayInGameTime) {
  testing_support::TestWorld world;  // 1/60 s frames
  engine::SceneObject* host = world.Create("Tutorial");
  auto* owner = host->AddComponent<Host>();
  engine::SceneObject* panel = world.Create("Panel");
  engine::SceneObject* button = world.Create("Button", &panel->transform());
  game::TutorialContainerUi container;
  container.gameObject = panel;
  container.button = button;
  container.delayToShowButton = 0.5f;
  container.Close();
  EXPECT_FALSE(panel->activeSelf());

  // In slow motion the delay is game time: 0.5 s at a quarter speed take 2 s of frames.
  engine::Time::SetTimeScale(0.25f);
  container.Open(*owner);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_FALSE(button->activeSelf()) << "hidden when the panel opens";
  int frames = 0;
  // The limit ends the loop if the button never appears; the count below then fails.
  while (!button->activeSelf() && frames < 1000) {
    world.Frames(1);
    ++frames;
  }
  // Restored before the check, because the scale is global and would slow down later tests.
  engine::Time::SetTimeScale(1.0f);
  EXPECT_EQ(frames, 120) << "0.5 s of game time in frames of 1/240 s";
}

// A canvas with a hand image as its child. The tracker's fields are set before the first frame
// runs, so it starts with them in place.
struct TrackerWorld {
  TrackerWorld(bool follow) {
    engine::SceneObject* obj = world.Create("Canvas");
    image = world.Create("Hand", &obj->transform())->AddComponent<engine::Image>();
    tracker = obj->AddComponent<game::HandTrackerCanvas>();
    tracker->hand = image;
    tracker->followMouse = follow;
    world.Frames(1);
  }
  void Pointer(engine::PointerEvent::Type type, engine::Vector2 at) {
    // The event is queued and takes effect in the frame that follows, so each call costs one
    // frame.
    engine::Input::QueuePointer({type, 0, at, true});
    world.Frames(1);
  }
  testing_support::TestWorld world;
  engine::Image* image = nullptr;
  game::HandTrackerCanvas* tracker = nullptr;
};

TEST(HandTrackerCanvas, ShowsTheHandAtThePointerOnlyWhilePressed) {
  TrackerWorld w(false);
  EXPECT_EQ(w.image->color.a, 0.0f);
  w.Pointer(engine::PointerEvent::Type::Down, {300.0f, 200.0f});
  w.Pointer(engine::PointerEvent::Type::Move, {320.0f, 210.0f});
  // Long enough for the fade in to finish; the hand must stand where the pointer moved to and not
  // where it was pressed.
  w.world.Seconds(0.2f);
  EXPECT_FLOAT_EQ(w.image->color.a, 1.0f);
  EXPECT_EQ(w.image->transform().position(), (Vector3{320.0f, 210.0f, 0.0f}));
  EXPECT_EQ(w.image->transform().localScale(), (Vector3{1.0f, 1.0f, 1.0f})) << "presses are not animated";
  w.Pointer(engine::PointerEvent::Type::Up, {320.0f, 210.0f});
  w.world.Seconds(0.2f);
  EXPECT_FLOAT_EQ(w.image->color.a, 0.0f);
  // Input is static, so the pointer state is cleared for the next test.
  engine::Input::Reset();
}

TEST(HandTrackerCanvas, FollowingTheMouseItIsAlwaysShownAndLeansInOnPresses) {
  TrackerWorld w(true);
  // No pointer event has been sent yet: in this mode the hand appears by itself.
  w.world.Seconds(0.2f);
  EXPECT_FLOAT_EQ(w.image->color.a, 1.0f);
  w.Pointer(engine::PointerEvent::Type::Down, {100.0f, 50.0f});
  w.world.Seconds(0.1f);
  EXPECT_NEAR(w.image->transform().localScale().x, 0.9f, 1e-5f);
  // Angles read as 0 to 360, so 352 is a lean of -8 degrees.
  EXPECT_NEAR(w.image->transform().localEulerAngles().z, 352.0f, 1e-3f);
  EXPECT_EQ(w.image->transform().position(), (Vector3{100.0f, 50.0f, 0.0f}));
  w.Pointer(engine::PointerEvent::Type::Up, {100.0f, 50.0f});
  w.world.Seconds(0.1f);
  EXPECT_NEAR(w.image->transform().localScale().x, 1.0f, 1e-5f);
  EXPECT_FLOAT_EQ(w.image->color.a, 1.0f) << "still shown";
  engine::Input::Reset();
}

}  // namespace
