#pragma once
// Building blocks for the synthesized sounds: oscillators, envelopes, noise, filters and a mono
// float buffer to mix into. Everything is deterministic (noise has its own seeded generator), so a
// clip sounds the same on every run. Frequencies in Hz, times in seconds, samples nominally [-1, 1].
#include <cstddef>
#include <cstdint>
#include <vector>

namespace game::synth {

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kTwoPi = 6.28318530717959f;

/// Mono samples at one rate.
struct Buffer {
  int sampleRate = 44100;
  std::vector<float> samples;

  Buffer() = default;
  Buffer(int rate, float seconds);
  int Frames() const { return static_cast<int>(samples.size()); }
  int FrameAt(float seconds) const { return static_cast<int>(seconds * static_cast<float>(sampleRate)); }
  float Seconds() const { return static_cast<float>(samples.size()) / static_cast<float>(sampleRate); }
  /// Adds `gain * src` starting at `atSeconds`; whatever runs past the end is dropped, or, with
  /// wrap, folded back onto the start (seamless loops).
  void Mix(const Buffer& src, float atSeconds, float gain = 1.0f, bool wrap = false);
};

/// A buffer of `seconds` whose samples are fn(t), called in order (fn may hold filter state).
template <class Fn>
Buffer Render(float seconds, Fn&& fn, int sampleRate = 44100) {
  Buffer b(sampleRate, seconds);
  const float dt = 1.0f / static_cast<float>(b.sampleRate);
  for (std::size_t n = 0; n < b.samples.size(); ++n) b.samples[n] = fn(static_cast<float>(n) * dt);
  return b;
}

/// Equal-tempered note: 69 = A4 = 440 Hz.
float Midi(float note);

enum class Wave { Sine, Triangle, Saw, Square };

/// Phase-accumulating oscillator; saw and square are band-limited with PolyBLEP so high notes do
/// not alias into whistles.
class Oscillator {
 public:
  explicit Oscillator(Wave wave = Wave::Sine, float phase01 = 0.0f) : wave_(wave), phase_(phase01) {}
  /// One sample at `hz` (may change every sample: sweeps, vibrato), then advances.
  float Next(float hz, int sampleRate);
  /// Phase modulation input in radians for FM (sine only).
  float NextPm(float hz, int sampleRate, float pmRadians);

 private:
  Wave wave_;
  float phase_;  // cycles, [0, 1)
};

/// Attack-decay-sustain-release over a note held for `gate` seconds; 0 outside the note.
struct Adsr {
  float attack = 0.005f, decay = 0.1f, sustain = 0.7f, release = 0.1f;
  float At(float t, float gate) const;
  float Length(float gate) const { return gate + release; }
};

/// exp(-t / tau) with a short linear attack so percussive sounds start without a click.
float Percussive(float t, float attack, float tau);

/// Exponential glide from f0 to f1 over `duration` (held at f1 after it).
float Sweep(float f0, float f1, float t, float duration);

/// xorshift32 white noise in [-1, 1] and Paul Kellet's economy pink filter over it.
class Noise {
 public:
  explicit Noise(uint32_t seed = 1) : state_(seed ? seed : 1) {}
  float White();
  float Pink();
  /// Uniform in [lo, hi].
  float Range(float lo, float hi);

 private:
  uint32_t state_;
  float b0_ = 0, b1_ = 0, b2_ = 0;
};

/// One-pole low-pass; High() gives the complementary high-pass.
class OnePole {
 public:
  void SetCutoff(float hz, int sampleRate);
  float Low(float x);
  float High(float x) { return x - Low(x); }

 private:
  float a_ = 1.0f, z_ = 0.0f;
};

/// RBJ cookbook biquad. Coefficients may be reset per sample for sweeps.
class Biquad {
 public:
  void LowPass(float hz, float q, int sampleRate);
  void HighPass(float hz, float q, int sampleRate);
  /// Constant 0 dB peak gain.
  void BandPass(float hz, float q, int sampleRate);
  float Process(float x);

 private:
  void Set(float b0, float b1, float b2, float a0, float a1, float a2);
  float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  float z1_ = 0, z2_ = 0;
};

/// Karplus-Strong plucked string: a noise-filled delay line with a damped averaging loop.
/// `damping` in (0, 1]: closer to 1 rings longer.
Buffer Pluck(float hz, float seconds, float damping, uint32_t seed, int sampleRate);

/// Two-operator FM bell: carrier `hz`, modulator hz * ratio, index decaying with the amplitude.
Buffer FmBell(float hz, float ratio, float index, float seconds, float tau, int sampleRate);

// Finishing passes for a clip.
/// Removes DC with a 20 Hz high-pass (two passes for a loop, primed over its end, so the seam
/// stays continuous).
void RemoveDc(Buffer& b, bool loop = false);
/// Scales so the largest magnitude is `peak` (silence stays silence).
void Normalize(Buffer& b, float peak);
/// Linear ramps at both ends, in seconds.
void FadeEdges(Buffer& b, float fadeIn, float fadeOut);
/// Soft saturation, keeps |x| < 1.
void SoftClip(Buffer& b, float drive);

}  // namespace game::synth
