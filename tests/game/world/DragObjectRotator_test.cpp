/*
 * Drives a drag with queued mouse moves and checks that the prop turns while the pointer is held
 * and stays put after release.
 */
#include "game/world/DragObjectRotator.hpp"

#include <gtest/gtest.h>

#include "engine/core/Input.hpp"
#include "engine/ui/PointerEventData.hpp"
#include "support/TestWorld.hpp"

namespace {

TEST(DragObjectRotator, SpinsAboutTheWorldVerticalWhilePressed) {
  testing_support::TestWorld w;
  engine::Screen::SetSize(1000, 500);
  engine::SceneObject* o = w.Create("Prop");
  auto* r = o->AddComponent<game::DragObjectRotator>();
  engine::Input::QueueMouseMove({0, 0});
  w.Frames(1);
  r->OnPointerDown({});
  engine::Input::QueueMouseMove({100, 0});  // a tenth of the width to the right
  w.Frames(1);
  // A tenth of the width gives -25 degrees, so a full width is worth 250; the Euler angle reads
  // 360 - 25 = 335.
  EXPECT_NEAR(r->rotation().y, -25.0f, 1e-3f);
  EXPECT_NEAR(o->transform().eulerAngles().y, 335.0f, 1e-2f);
  r->OnPointerUp({});
  engine::Input::QueueMouseMove({300, 0});
  w.Frames(1);
  EXPECT_NEAR(o->transform().eulerAngles().y, 335.0f, 1e-2f);
}

}  // namespace
