#pragma once
// One playback slot of a device backend: an OpenAL source, or a simulated one on the null device.
// Voices and the device's one-shot pool are written once on top of this; backends only implement
// it. Engine-internal: game code uses AudioVoice.
#include "engine/audio/AudioClip.hpp"

namespace engine {

class AudioChannel {
 public:
  enum class State { Stopped, Playing, Paused };

  virtual ~AudioChannel() = default;
  /// Plays the clip from its start. An empty or null clip leaves the channel stopped.
  virtual void Start(const ClipRef& clip, bool loop) = 0;
  /// Stops and lets go of the clip, so its device buffer may be freed.
  virtual void Stop() = 0;
  /// Stops a finished one-shot but keeps its clip attached, so that playing the same clip again
  /// here attaches nothing (OpenAL allocates on every buffer attach). The clip, and its buffer,
  /// live until the channel plays another or is stopped.
  virtual void StopKeepingClip() { Stop(); }
  /// The clip kept attached, if the backend keeps one; null otherwise.
  virtual const AudioClip* Attached() const { return nullptr; }
  /// Only a playing channel pauses, only a paused one resumes.
  virtual void Pause() = 0;
  virtual void Resume() = 0;
  /// Gain in [0, 1], pitch already clamped by the voice.
  virtual void SetGain(float gain) = 0;
  virtual void SetPitch(float pitch) = 0;
  virtual void SetLoop(bool loop) = 0;
  virtual State GetState() const = 0;
  /// Seconds into the clip; 0 when stopped.
  virtual float Time() const = 0;
};

}  // namespace engine
