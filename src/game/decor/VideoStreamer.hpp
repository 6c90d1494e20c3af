#pragma once
// Shows a video on a raw image, or, without one, cycles through fallback textures (names in the
// texture library): entry i mod count in the i-th second after it is enabled, for ever. The video
// routine IPlayVideo falls back to the cycle when the player reports an error, which this build's
// player always does.
#include <string>
#include <vector>

#include "engine/core/Component.hpp"

namespace engine {
class RawImage;
class VideoPlayer;
}  // namespace engine

namespace game {

class VideoStreamer : public engine::Component {
 public:
  ENGINE_COMPONENT(VideoStreamer)

  engine::Ref<engine::RawImage> rawImage;
  /// At least one.
  std::vector<std::string> fallbackTextures;
  engine::Ref<engine::VideoPlayer> videoPlayer;

  void Fields(engine::FieldVisitor& v) override;
  void OnEnable() override { StartCycle(); }

  engine::Routine IPlayVideo();
  void OnVideoError(engine::VideoPlayer& player, const std::string& message);
  /// The entry shown now (-1 before the first).
  int shownIndex() const { return shown_; }

 private:
  void StartCycle();
  engine::Routine ICycle();
  void Show(int i);
  engine::RoutineHandle cycle_{};
  int shown_ = -1;
  bool videoFailed_ = false;
};

}  // namespace game
