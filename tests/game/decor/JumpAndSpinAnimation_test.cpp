#include "game/decor/JumpAndSpinAnimation.hpp"

#include <gtest/gtest.h>

#include "engine/core/Transform.hpp"
#include "support/TestWorld.hpp"

namespace {

TEST(JumpAndSpinAnimation, WithAOneSecondJumpTheFallTakesOverAt04Seconds) {
  testing_support::TestWorld w(1, 0.01f);
  engine::SceneObject* o = w.Create("Idler");
  o->transform().SetLocalPosition({1, 0, 0});
  auto* anim = o->AddComponent<game::JumpAndSpinAnimation>();
  anim->jumpTime = 1.0f;
  anim->intervalRange = {0.2f, 0.2f};
  w.Frames(1);  // the sequence is built; it moves from the next frame
  std::vector<float> ys;
  for (int i = 0; i < 120; ++i) {
    w.Frames(1);
    ys.push_back(o->transform().localPosition().y);
  }
  const auto peak = std::max_element(ys.begin(), ys.end()) - ys.begin();
  // The pause ends at 0.2 s; the fall starts 0.4 s later, before the 0.5 s rise is over.
  EXPECT_NEAR(static_cast<float>(peak) * 0.01f, 0.6f, 0.03f);
  EXPECT_LT(ys[static_cast<size_t>(peak)], 1.0f) << "the rise never reached its full height";
  EXPECT_GT(ys[static_cast<size_t>(peak)], 0.8f);
  EXPECT_NEAR(ys[109], 0.0f, 1e-3f) << "back down by 0.9 s after the pause";
  EXPECT_NEAR(o->transform().localPosition().x, 1.0f, 1e-5f);
  // It turned once about y and stands as it started.
  EXPECT_NEAR(std::fmod(o->transform().eulerAngles().y + 1.0f, 360.0f) - 1.0f, 0.0f, 0.5f);
}

}  // namespace
