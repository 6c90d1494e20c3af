#pragma once
// Immutable PCM sound data, shared between voices and devices. The game synthesizes its clips at
// start-up; every device uploads a clip lazily, once, the first time a voice plays it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip;
using ClipRef = std::shared_ptr<const AudioClip>;

class AudioClip {
 public:
  enum class SampleFormat { Int16, Float };

  /// Samples are interleaved (left, right for stereo). A clip with a channel count other than 1
  /// or 2, or a sample rate of 0 or less, holds no samples (length 0). A trailing partial frame is
  /// dropped. Never returns null.
  static ClipRef FromInt16(std::string name, std::vector<int16_t> samples, int channels, int sampleRate);
  /// Float samples are nominally in [-1, 1]; conversions clamp, NaN reads as silence.
  static ClipRef FromFloat(std::string name, std::vector<float> samples, int channels, int sampleRate);

  const std::string& Name() const { return name_; }
  SampleFormat Format() const { return format_; }
  /// 1 or 2; 0 for a clip made from a bad channel count.
  int Channels() const { return channels_; }
  /// Hz; 0 for a clip made from a bad rate.
  int SampleRate() const { return sampleRate_; }
  /// Samples per channel.
  std::size_t Frames() const { return frames_; }
  /// Seconds.
  float Length() const;
  bool IsEmpty() const { return frames_ == 0; }

  /// The stored samples in their own format; the other span is empty.
  std::span<const int16_t> Int16Samples() const { return int16_; }
  std::span<const float> FloatSamples() const { return float_; }
  /// All samples as 16-bit PCM, interleaved.
  std::vector<int16_t> ToInt16() const;

  /// Unique per clip object for the life of the process, never reused (device buffer caches key on it).
  std::uint64_t Id() const { return id_; }

  static int16_t FloatToInt16(float v);

 private:
  AudioClip(std::string name, SampleFormat format, int channels, int sampleRate, std::size_t sampleCount);

  std::string name_;
  SampleFormat format_;
  int channels_ = 0;
  int sampleRate_ = 0;
  std::size_t frames_ = 0;
  std::vector<int16_t> int16_;
  std::vector<float> float_;
  std::uint64_t id_;
};

}  // namespace engine
