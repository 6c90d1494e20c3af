#pragma once
// One audio channel of the game: an engine voice plus a note of the last one-shot it played
// (clip, and the voice's pitch and volume at that moment), which the mixer never reports back.
#include <memory>

#include "engine/audio/AudioDevice.hpp"
#include "engine/audio/AudioVoice.hpp"

namespace game {

class AudioSource {
 public:
  struct OneShot {
    engine::ClipRef clip;
    float pitch = 1.0f;
    float volume = 1.0f;
  };

  explicit AudioSource(engine::AudioDevice& device) : voice_(device.CreateVoice()) {}

  engine::AudioVoice* operator->() const { return voice_.get(); }
  engine::AudioVoice& voice() const { return *voice_; }

  /// A null or empty clip plays nothing and is not noted.
  void PlayOneShot(const engine::ClipRef& clip) {
    if (!clip || clip->IsEmpty()) return;
    voice_->PlayOneShot(clip);
    last_ = {clip, voice_->Pitch(), voice_->Volume()};
    ++oneShots_;
  }
  const OneShot& LastOneShot() const { return last_; }
  /// One-shots started since the source was made.
  int OneShotCount() const { return oneShots_; }

 private:
  std::unique_ptr<engine::AudioVoice> voice_;
  OneShot last_;
  int oneShots_ = 0;
};

}  // namespace game
