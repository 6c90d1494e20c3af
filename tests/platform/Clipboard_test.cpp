/*
 * Checks the SDL clipboard with the video subsystem down and then up, and that a bound clipboard
 * is the one in use. The first test needs video to be down, so the second shuts down what it
 * started.
 */
#include "platform/SdlClipboard.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/RecordingClipboard.hpp"

namespace platform {
namespace {

TEST(Clipboard, SdlFormFailsQuietlyWithoutVideo) {
  ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  SdlClipboard clipboard;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(clipboard.SetText("profile"));
  EXPECT_EQ(clipboard.GetText(), "");
  const std::string err = testing::internal::GetCapturedStderr();
  // The failed write and the empty read together print exactly one line.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

TEST(Clipboard, SdlFormRoundTripsText) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  // A driver chosen in the environment is kept; otherwise the dummy driver lets the test run
  // without a display.
  if (!driver) ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no video driver: " << SDL_GetError();
  SdlClipboard clipboard;
  const std::string text = "{\"Name\":\"R\xC3\xA9my\"}\nline 2";
  EXPECT_TRUE(clipboard.SetText(text));
  EXPECT_EQ(clipboard.GetText(), text);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(Clipboard, BoundFormIsCurrent) {
  RecordingClipboard recorder;
  Clipboard::Bind(&recorder);
  Clipboard::Current().SetText("a");
  Clipboard::Current().SetText("b");
  EXPECT_EQ(Clipboard::Current().GetText(), "b");
  Clipboard::Bind(nullptr);
  EXPECT_EQ(recorder.writes, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(recorder.reads, 1);
}

}  // namespace
}  // namespace platform
