// The app's notices over the picture: the Paused banner dims the whole frame and is gone with the
// pause; a note stays for its few seconds of real time.
#include "app/lib/AppNotices.hpp"

#include <gtest/gtest.h>

#include "engine/render/PixelBuffer.hpp"
#include "engine/render/SdlOffscreenBackend.hpp"

namespace app {
namespace {

TEST(AppNotices, ThePausedBannerDimsTheFrameUntilThePauseEnds) {
  std::string error;
  auto backend = engine::SdlOffscreenBackend::Create(320, 180, &error);
  ASSERT_TRUE(backend) << error;
  AppNotices notices;
  auto corner = [&] {
    backend->BeginFrame(engine::Color::white());
    notices.Draw(*backend);
    engine::PixelBuffer px;
    EXPECT_TRUE(backend->ReadPixels(px, &error)) << error;
    return px.At(2, 2).r;
  };
  EXPECT_EQ(corner(), 255);
  notices.SetPaused(true);
  EXPECT_LT(corner(), 160);
  notices.SetPaused(false);
  EXPECT_EQ(corner(), 255);
}

TEST(AppNotices, ANoteLastsItsFewSecondsOfRealTime) {
  AppNotices notices;
  notices.ShowNote("Screenshot saved: blinkbow-1.png");
  notices.Advance(AppNotices::kNoteSeconds - 0.5f);
  EXPECT_EQ(notices.note(), "Screenshot saved: blinkbow-1.png");
  notices.ShowNote("Screenshot saved: blinkbow-2.png");  // a new one starts its own time
  notices.Advance(AppNotices::kNoteSeconds - 0.5f);
  EXPECT_EQ(notices.note(), "Screenshot saved: blinkbow-2.png");
  notices.Advance(1.0f);
  EXPECT_EQ(notices.note(), "");
}

}  // namespace
}  // namespace app
