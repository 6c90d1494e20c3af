// The button press animation: the face sinks onto its base, or the button swells, in 0.15 s of
// real time, and goes back on release.
#include "game/ui/CustomButton.hpp"

#include <gtest/gtest.h>

#include "engine/core/Time.hpp"
#include "engine/ui/RectTransform.hpp"
#include "support/TestWorld.hpp"

namespace game {
namespace {

using engine::Vector3;

TEST(CustomButton, ScaleAnimationSwellsByScaleAmountAndShrinksBackInAPressTime) {
  testing_support::TestWorld w;
  engine::SceneObject* obj = w.Create("button");
  obj->transform().SetLocalScale({2, 2, 2});
  auto* button = obj->AddComponent<CustomButton>();
  button->buttonType = CustomType::SCALE_ANIMATION;
  // The first frame lets the button record its starting scale and work out the target, so type and
  // scale are set before it. The target is a tenth above the button's own scale: 2 becomes 2.2.
  w.Frames(1);
  EXPECT_EQ(button->startingScale, Vector3(2, 2, 2));
  EXPECT_EQ(button->toScale, Vector3(2.2f, 2.2f, 2.2f));

  // In scaled time the 0.2 s below would count as only 0.05 s, too short to finish a 0.15 s press.
  engine::Time::SetTimeScale(0.25f);  // aim slow motion does not slow the buttons
  button->Down();
  w.Seconds(0.1f);
  EXPECT_LT(obj->transform().localScale().x, 2.2f - 1e-4f);
  w.Seconds(0.1f);
  EXPECT_NEAR(obj->transform().localScale().x, 2.2f, 1e-5f);
  EXPECT_NEAR(obj->transform().localScale().z, 2.2f, 1e-5f);
  button->Up();
  w.Seconds(0.2f);
  EXPECT_NEAR(obj->transform().localScale().y, 2.0f, 1e-5f);
  // The time scale is set through a static call, not on this world, so it is put back by hand.
  engine::Time::SetTimeScale(1.0f);
}

TEST(CustomButton, DownAndUpMovesTheFaceOntoItsBaseAndBack) {
  testing_support::TestWorld w;
  engine::SceneObject* obj = w.Create("button");
  engine::RectTransform* top = engine::RectTransform::Create(w.scene(), "Top", &obj->transform());
  engine::RectTransform* bottom = engine::RectTransform::Create(w.scene(), "Bottom", &obj->transform());
  top->transform().SetLocalPosition({0, 8, 0});
  bottom->transform().SetLocalPosition({0, -4, 0});
  auto* button = obj->AddComponent<CustomButton>();
  // Both parts are assigned before the first frame, which records the resting position of the
  // face. The button type stays at its default, which is this movement.
  button->top = top;
  button->bottom = bottom;
  w.Frames(1);
  EXPECT_EQ(button->startingTopLocalPos, Vector3(0, 8, 0));
  button->Down();
  w.Seconds(0.2f);
  // The face travels from 8 down to the base at -4.
  EXPECT_NEAR(top->transform().position().y, bottom->transform().position().y, 1e-4f);
  button->Up();
  w.Seconds(0.2f);
  EXPECT_NEAR(top->transform().localPosition().y, 8.0f, 1e-4f);
}

}  // namespace
}  // namespace game
