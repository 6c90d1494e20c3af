/*
 * Builds PCM clips from 16-bit or float samples and converts them to 16-bit. Both factories let
 * the constructor check the format and count whole frames, then cut the samples to match that
 * count.
 */
#include "engine/audio/AudioClip.hpp"

#include <atomic>
#include <cmath>

namespace engine {

namespace {
std::atomic<std::uint64_t> g_nextClipId{1};
}

// Bad parameters leave channels, rate and frames at 0. Otherwise the division drops a partial
// frame: 7 stereo samples make 3 frames.
AudioClip::AudioClip(std::string name, SampleFormat format, int channels, int sampleRate, std::size_t sampleCount)
    : name_(std::move(name)), format_(format), id_(g_nextClipId.fetch_add(1)) {
  if ((channels == 1 || channels == 2) && sampleRate > 0) {
    channels_ = channels;
    sampleRate_ = sampleRate;
    frames_ = sampleCount / static_cast<std::size_t>(channels);
  }
}

ClipRef AudioClip::FromInt16(std::string name, std::vector<int16_t> samples, int channels, int sampleRate) {
  std::unique_ptr<AudioClip> clip(new AudioClip(std::move(name), SampleFormat::Int16, channels, sampleRate, samples.size()));
  // Keeps 6 of 7 stereo samples, and none when the format was refused, since both factors are then
  // 0.
  samples.resize(clip->frames_ * static_cast<std::size_t>(clip->channels_));
  clip->int16_ = std::move(samples);
  return ClipRef(std::move(clip));
}

ClipRef AudioClip::FromFloat(std::string name, std::vector<float> samples, int channels, int sampleRate) {
  std::unique_ptr<AudioClip> clip(new AudioClip(std::move(name), SampleFormat::Float, channels, sampleRate, samples.size()));
  samples.resize(clip->frames_ * static_cast<std::size_t>(clip->channels_));
  clip->float_ = std::move(samples);
  return ClipRef(std::move(clip));
}

float AudioClip::Length() const {
  if (sampleRate_ <= 0) return 0.0f;
  // Double for the division: a long clip's frame count exceeds float's exact integer range.
  return static_cast<float>(static_cast<double>(frames_) / sampleRate_);
}

// Scales by 32767 on both sides, so -32768 is not produced. 0.5 becomes 16383.5, which lround
// takes to 16384.
int16_t AudioClip::FloatToInt16(float v) {
  if (!(v == v)) return 0;  // NaN
  if (v >= 1.0f) return 32767;
  if (v <= -1.0f) return -32767;
  return static_cast<int16_t>(std::lround(v * 32767.0f));
}

std::vector<int16_t> AudioClip::ToInt16() const {
  if (format_ == SampleFormat::Int16) return int16_;
  std::vector<int16_t> out(float_.size());
  for (std::size_t i = 0; i < float_.size(); ++i) out[i] = FloatToInt16(float_[i]);
  return out;
}

}  // namespace engine
