#pragma once
// Building blocks for the synthesized sounds: oscillators, envelopes, noise, filters and a mono
// float buffer to mix into. Everything is deterministic (noise has its own seeded generator), so a
// clip sounds the same on every run. Frequencies in Hz, times in seconds, samples nominally [-1, 1].
#include <algorithm>
#include <cmath>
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

// The per-sample pieces, inline: a bank makes a few million samples through them, and a call
// each would cost more than the arithmetic.

namespace detail {
// Residual that cancels the step of a naive saw/square at a phase wrap; t and dt in cycles.
inline float PolyBlep(float t, float dt) {
  if (dt <= 0.0f) return 0.0f;
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}
}  // namespace detail

inline float Oscillator::Next(float hz, int sampleRate) {
  const float dt = std::clamp(hz / static_cast<float>(sampleRate), 0.0f, 0.5f);
  const float t = phase_;
  float y = 0.0f;
  switch (wave_) {
    case Wave::Sine: y = std::sin(kTwoPi * t); break;
    case Wave::Triangle: y = 1.0f - 4.0f * std::fabs(t - 0.5f); break;
    case Wave::Saw: y = 2.0f * t - 1.0f - detail::PolyBlep(t, dt); break;
    case Wave::Square: {
      y = t < 0.5f ? 1.0f : -1.0f;
      y += detail::PolyBlep(t, dt);
      float t2 = t + 0.5f;
      if (t2 >= 1.0f) t2 -= 1.0f;
      y -= detail::PolyBlep(t2, dt);
      break;
    }
  }
  phase_ += dt;
  if (phase_ >= 1.0f) phase_ -= 1.0f;
  return y;
}

inline float Oscillator::NextPm(float hz, int sampleRate, float pmRadians) {
  const float y = std::sin(kTwoPi * phase_ + pmRadians);
  phase_ += std::clamp(hz / static_cast<float>(sampleRate), 0.0f, 0.5f);
  if (phase_ >= 1.0f) phase_ -= 1.0f;
  return y;
}

inline float Adsr::At(float t, float gate) const {
  if (t < 0.0f) return 0.0f;
  auto held = [&](float s) {
    if (s < attack) return attack > 0.0f ? s / attack : 1.0f;
    s -= attack;
    if (s < decay) return 1.0f - (1.0f - sustain) * (s / decay);
    return sustain;
  };
  if (t < gate) return held(t);
  const float r = t - gate;
  if (r >= release || release <= 0.0f) return 0.0f;
  return held(gate) * (1.0f - r / release);
}

inline float Percussive(float t, float attack, float tau) {
  if (t < 0.0f) return 0.0f;
  const float rise = attack > 0.0f ? std::min(1.0f, t / attack) : 1.0f;
  return rise * std::exp(-t / std::max(tau, 1e-4f));
}

inline float Sweep(float f0, float f1, float t, float duration) {
  if (duration <= 0.0f || t >= duration) return f1;
  if (t <= 0.0f) return f0;
  return f0 * std::pow(f1 / f0, t / duration);
}

inline float Noise::White() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<float>(state_ >> 8) * (2.0f / 16777215.0f) - 1.0f;
}

inline float OnePole::Low(float x) {
  z_ += a_ * (x - z_);
  return z_;
}

inline float Biquad::Process(float x) {
  // Transposed direct form II: cheap and well-behaved when coefficients move per sample.
  const float y = b0_ * x + z1_;
  z1_ = b1_ * x - a1_ * y + z2_;
  z2_ = b2_ * x - a2_ * y;
  return y;
}

}  // namespace game::synth
