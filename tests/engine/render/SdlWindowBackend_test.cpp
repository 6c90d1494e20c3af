/*
 * Takes one window through a session: create it, draw and read back a frame, switch fullscreen and
 * back, then rename it.
 */
#include "engine/render/SdlWindowBackend.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(SdlWindowBackend, OpensDrawsAndTogglesFullscreen) {
  std::string error;
  auto window = SdlWindowBackend::Create({.title = "render test", .width = 320, .height = 200}, &error);
  ASSERT_TRUE(window) << error;
  EXPECT_EQ(window->Width(), 320);
  EXPECT_EQ(window->Height(), 200);
  EXPECT_EQ(window->LayoutSize(), Vector2(320, 200));
  EXPECT_FLOAT_EQ(window->PixelScale(), 1.0f);

  window->BeginFrame(Color::black());
  window->FillCircle({30, 20}, 10, Color::red());
  PixelBuffer px;
  // The pixels are read before EndFrame, while the frame is open.
  ASSERT_TRUE(window->ReadPixels(px, &error)) << error;
  EXPECT_EQ(px.At(30, 20), (Rgba8{255, 0, 0, 255}));
  // Row 180 mirrors the circle's row 20 in a window 200 high, so a vertically flipped readback
  // fails.
  EXPECT_EQ(px.At(30, 180), (Rgba8{0, 0, 0, 255}));
  window->EndFrame();

  EXPECT_FALSE(window->IsFullscreen());
  // Refusing fullscreen is accepted; once entered, leaving it must work.
  if (window->SetFullscreen(true, &error)) {
    EXPECT_TRUE(window->IsFullscreen());
    EXPECT_TRUE(window->SetFullscreen(false, &error)) << error;
    EXPECT_FALSE(window->IsFullscreen());
  }
  window->SetTitle("renamed");
  EXPECT_STREQ(SDL_GetWindowTitle(window->Window()), "renamed");
}

}  // namespace
}  // namespace engine
