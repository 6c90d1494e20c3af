/*
 * Runs two routines that write the same raw image: a cycle that steps through the fallback
 * textures once a second, and a video start that waits for the player to be prepared. The error
 * callback links them: it sets videoFailed_, which ends the wait, and restarts the cycle at entry
 * 0.
 */
#include "game/decor/VideoStreamer.hpp"

#include <cstdio>

#include "engine/render/TextureLibrary.hpp"
#include "engine/render/VideoPlayer.hpp"
#include "engine/ui/RawImage.hpp"

namespace game {

void VideoStreamer::Fields(engine::FieldVisitor& v) {
  v("rawImage", rawImage);
  v("fallbackTextures", fallbackTextures);
  v("videoPlayer", videoPlayer);
}

void VideoStreamer::StartCycle() {
  if (!isActiveAndEnabled()) return;
  StopRoutine(cycle_);  // one cycle at a time: an error after the enable restarts it
  cycle_ = StartRoutine(ICycle());
}

void VideoStreamer::Show(int i) {
  // The index is recorded even when there is no image to draw on or the name is not found.
  shown_ = i;
  engine::RawImage* image = rawImage.get();
  if (!image || fallbackTextures.empty()) return;
  const std::string& name = fallbackTextures[static_cast<size_t>(i) % fallbackTextures.size()];
  if (const engine::TextureEntry* e = engine::TextureLibrary::Find(name)) {
    image->texture = e->texture;
    image->uvRect = e->uv;
  }
}

engine::Routine VideoStreamer::ICycle() {
  // Without names there is nothing to cycle, and the modulo below would divide by zero.
  if (fallbackTextures.empty()) co_return;
  for (int i = 0;; ++i) {
    Show(i % static_cast<int>(fallbackTextures.size()));
    co_await engine::WaitSeconds(1.0f);
  }
}

void VideoStreamer::OnVideoError(engine::VideoPlayer&, const std::string& message) {
  std::fprintf(stderr, "blinkbow: video on %s: %s; showing its images instead\n", gameObject().name.c_str(),
               message.c_str());
  videoFailed_ = true;
  StartCycle();
}

engine::Routine VideoStreamer::IPlayVideo() {
  engine::VideoPlayer* player = videoPlayer.get();
  if (!player) co_return;
  // The player keeps the callback, so it holds a Ref and does nothing once this component is gone.
  engine::Ref<VideoStreamer> self = this;
  player->errorReceived.push_back([self](engine::VideoPlayer& p, const std::string& m) {
    if (VideoStreamer* s = self.get()) s->OnVideoError(p, m);
  });
  // Cleared before Prepare, so that an error reported during that call is not wiped out.
  videoFailed_ = false;
  player->Prepare();
  // A failed player never becomes prepared; its error has started the image cycle.
  while (videoPlayer && !videoFailed_ && !videoPlayer->isPrepared()) co_await engine::NextFrame();
  if (!videoPlayer || videoFailed_) co_return;
  if (engine::RawImage* image = rawImage.get()) image->texture = videoPlayer->texture();
  videoPlayer->Play();
}

}  // namespace game
