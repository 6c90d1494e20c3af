// The small self-running helpers: the follower, timed removal, the frame-time label and the
// screen-visibility test of UI rects.
#include <gtest/gtest.h>

#include "engine/core/Input.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/decor/Destroyer.hpp"
#include "game/decor/FPSCounter.hpp"
#include "game/decor/FollowTarget.hpp"
#include "game/decor/RendererExtensions.hpp"
#include "support/TestWorld.hpp"

namespace {

using engine::Vector3;

// Covers the captured offset, the eased step, the clamped step, looking at the target and losing
// it, in that order; each part starts from where the last one left the follower.
TEST(FollowTarget, EasesTowardsTheTargetPlusItsOffsetAndStaysWhenTheTargetIsGone) {
  testing_support::TestWorld w(1, 0.1f);
  engine::SceneObject* target = w.Create("Target");
  engine::SceneObject* o = w.Create("Follower");
  o->transform().SetPosition({0, 2, 0});
  auto* f = o->AddComponent<game::FollowTarget>();
  f->target = &target->transform();
  f->lookAtTarget = false;
  f->ApplyCurrentAsOffset();
  EXPECT_EQ(f->offset, Vector3(0, 2, 0));
  target->transform().SetPosition({10, 0, 0});
  w.Frames(1);  // 3 x 0.1 of the way
  EXPECT_LT(Vector3::Distance(o->transform().position(), {3, 2, 0}), 1e-4f);
  f->followSpeed = 100.0f;  // the fraction is clamped to 1: it lands on the spot
  w.Frames(1);
  EXPECT_LT(Vector3::Distance(o->transform().position(), {10, 2, 0}), 1e-4f);
  f->lookAtTarget = true;
  // Target plus offset is {10, 2, 5} + {0, 0, -5} = {10, 2, 0}, where the follower already stands,
  // so this frame changes only its rotation, to face +z.
  f->offset = {0, 0, -5};
  target->transform().SetPosition({10, 2, 5});
  w.Frames(1);
  EXPECT_LT(Vector3::Distance(o->transform().position(), {10, 2, 0}), 1e-4f);
  EXPECT_GT(Vector3::Dot(o->transform().forward(), {0, 0, 1}), 0.999f) << "it looks at the target";
  // The follower still holds its target pointer here; it must notice the loss and keep its place.
  w.engine().Destroy(target);
  w.Frames(2);
  EXPECT_LT(Vector3::Distance(o->transform().position(), {10, 2, 0}), 1e-4f);
}

TEST(Destroyer, RemovesItsObjectAfterItsTimeInGameTime) {
  testing_support::TestWorld w(1, 0.1f);
  engine::SceneObject* o = w.Create("Puff");
  engine::Ref<engine::SceneObject> ref = o;
  o->AddComponent<game::Destroyer>()->time = 1.0f;
  engine::Time::SetTimeScale(0.5f);
  w.Seconds(1.5f);  // 0.75 s of game time
  EXPECT_TRUE(ref);
  // Another 0.5 s of game time makes 1.25 s in total, past the limit of 1 s.
  w.Seconds(1.0f);
  // The time scale is static, not part of this world, so it is put back for the tests that follow.
  engine::Time::SetTimeScale(1.0f);
  EXPECT_FALSE(ref);
}

TEST(FPSCounter, ShowsTheSmoothedFrameTimeAndRate) {
  testing_support::TestWorld w(1, 0.02f);
  engine::SceneObject* o = w.Create("Fps");
  auto* label = o->AddComponent<engine::Label>();
  auto* counter = o->AddComponent<game::FPSCounter>();
  counter->text = label;
  counter->targetFramerate = 50;
  // 4 s of equal frames let the smoothed value settle at 0.02 s, which is 20.0 ms or 1 / 0.02 = 50
  // fps.
  w.Frames(200);
  EXPECT_EQ(engine::Time::targetFrameRate(), 50);
  EXPECT_EQ(label->text, "20.0 ms (50 fps)");
  // The counter has written its target into the static Time, so the test sets it back.
  engine::Time::SetTargetFrameRate(-1);
}

TEST(RendererExtensions, CountsTheCornersOnScreen) {
  testing_support::TestWorld w;
  engine::Screen::SetSize(1280, 720);
  engine::SceneObject* root = w.Create("Canvas");
  root->AddComponent<engine::Canvas>();
  engine::RectTransform::Ensure(*root);
  engine::RectTransform* rt = engine::RectTransform::Create(w.scene(), "Box", &root->transform());
  rt->SetAnchors({0, 0}, {0, 0});
  // With the anchors at the lower left and the pivot in the middle, the anchored position is the
  // centre of the box in screen coordinates.
  rt->SetPivot({0.5f, 0.5f});
  rt->SetSizeDelta({100, 100});
  // The box reaches 50 units to each side of its centre. At {0, 360} its left corners lie at x =
  // -50, so two remain; at {0, 0} only the corner {50, 50} is on screen; at {-200, 360} even the
  // right edge is at -150.
  const struct {
    engine::Vector2 at;
    int corners;
  } cases[] = {{{640, 360}, 4}, {{0, 360}, 2}, {{0, 0}, 1}, {{-200, 360}, 0}};
  for (const auto& c : cases) {
    rt->SetAnchoredPosition(c.at);
    EXPECT_EQ(game::RendererExtensions::CountCornersVisibleFrom(*rt, nullptr), c.corners) << c.at.x << "," << c.at.y;
    EXPECT_EQ(game::RendererExtensions::IsFullyVisibleFrom(*rt, nullptr), c.corners == 4);
    EXPECT_EQ(game::RendererExtensions::IsVisibleFrom(*rt, nullptr), c.corners > 0);
  }
}

}  // namespace
