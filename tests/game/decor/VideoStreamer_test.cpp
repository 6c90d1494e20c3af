/*
 * Checks that VideoStreamer cycles through its fallback images, one per second, and returns to
 * them when the video player reports an error.
 */
#include "game/decor/VideoStreamer.hpp"

#include <gtest/gtest.h>

#include "engine/render/VideoPlayer.hpp"
#include "engine/ui/RawImage.hpp"
#include "support/TestWorld.hpp"

namespace {

TEST(VideoStreamer, ShowsEachFallbackTextureForOneSecondInALoop) {
  testing_support::TestWorld w(1, 0.1f);
  engine::SceneObject* screen = w.Create("Screen");
  // Kept inactive until the fields are set, so the streamer starts its cycle with its textures
  // already known.
  screen->SetActive(false);
  auto* image = screen->AddComponent<engine::RawImage>();
  auto* streamer = screen->AddComponent<game::VideoStreamer>();
  streamer->rawImage = image;
  streamer->fallbackTextures = {"a", "b", "c"};
  screen->SetActive(true);
  std::vector<int> shown;
  for (int i = 0; i < 52; ++i) {  // 5.2 s
    // Sampled before the frame runs, at 0, 1, 2, 3, 4 and 5 s, which gives two full rounds of
    // three images.
    if (i % 10 == 0) shown.push_back(streamer->shownIndex());
    w.Frames(1);
  }
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 0, 1, 2}));
}

TEST(VideoStreamer, TheVideoRoutineFallsBackToTheImagesOnThePlayersError) {
  testing_support::TestWorld w(1, 0.1f);
  engine::SceneObject* screen = w.Create("Screen");
  screen->SetActive(false);  // fields first, as a scene file sets them
  auto* player = screen->AddComponent<engine::VideoPlayer>();
  auto* streamer = screen->AddComponent<game::VideoStreamer>();
  streamer->fallbackTextures = {"a", "b"};
  streamer->videoPlayer = player;
  screen->SetActive(true);
  w.Seconds(1.5f);
  ASSERT_EQ(streamer->shownIndex(), 1);
  // The index is checked with no frame in between, so the error must be handled while the routine
  // starts.
  streamer->StartRoutine(streamer->IPlayVideo());
  EXPECT_EQ(streamer->shownIndex(), 0) << "the error restarts the cycle from its first image";
  w.Seconds(1.05f);
  EXPECT_EQ(streamer->shownIndex(), 1) << "and only one cycle runs";
  w.Seconds(1.0f);
  EXPECT_EQ(streamer->shownIndex(), 0);
}

}  // namespace
