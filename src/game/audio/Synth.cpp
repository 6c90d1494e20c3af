/*
 * Builds and shapes mono float buffers: it mixes one into another, fills new ones with
 * plucked-string or bell tones, and levels, fades or saturates finished ones in place. The filter
 * setters only compute coefficients and leave the running state alone, so a filter can be retuned
 * between samples. Pluck and FmBell return their own buffers, which a recipe then lays into its
 * mix.
 */
#include "game/audio/Synth.hpp"

#include <algorithm>
#include <cmath>

namespace game::synth {

Buffer::Buffer(int rate, float seconds) : sampleRate(rate > 0 ? rate : 44100) {
  float frames = std::max(0.0f, seconds) * static_cast<float>(sampleRate);
  // Adding a half rounds to the nearest frame, so 0.3 s at 44100 Hz gives 13230 even if the float
  // product lands just below. Negative lengths give an empty buffer.
  samples.assign(static_cast<std::size_t>(frames + 0.5f), 0.0f);
}

void Buffer::Mix(const Buffer& src, float atSeconds, float gain, bool wrap) {
  if (samples.empty()) return;
  const int n = Frames();
  const int count = src.Frames();
  const int start = FrameAt(atSeconds);
  float* dst = samples.data();
  const float* in = src.samples.data();
  // In runs that need no index check: straight to the end, or, with wrap, round and round.
  int i = 0;
  int j = start;
  if (wrap) {
    j %= n;
    // The remainder keeps the sign of a negative start: with 100 frames, -130 becomes -30 and then
    // 70.
    if (j < 0) j += n;
  } else if (j < 0) {
    // Without wrap, a start of -30 skips the first 30 source frames and begins at frame 0.
    i = -j;
    j = 0;
  }
  while (i < count) {
    const int run = std::min(count - i, n - j);
    // Reached when an unwrapped start lies at or past the end, so nothing is mixed.
    if (run <= 0) break;
    for (int k = 0; k < run; ++k) dst[j + k] += gain * in[i + k];
    i += run;
    if (!wrap) break;
    j = 0;
  }
}

float Midi(float note) { return 440.0f * std::exp2((note - 69.0f) / 12.0f); }

float Noise::Pink() {
  const float w = White();
  b0_ = 0.99765f * b0_ + w * 0.0990460f;
  b1_ = 0.96300f * b1_ + w * 0.2965164f;
  b2_ = 0.57000f * b2_ + w * 1.0526913f;
  return (b0_ + b1_ + b2_ + w * 0.1848f) * 0.25f;
}

// White covers [-1, 1], so it is first mapped to [0, 1]. Each call advances the same generator,
// which makes results depend on call order.
float Noise::Range(float lo, float hi) { return lo + (hi - lo) * (White() * 0.5f + 0.5f); }

void OnePole::SetCutoff(float hz, int sampleRate) {
  a_ = 1.0f - std::exp(-kTwoPi * std::max(hz, 1.0f) / static_cast<float>(sampleRate));
}

namespace {
struct Rbj {
  float cosw, alpha;
};
Rbj Prepare(float hz, float q, int sampleRate) {
  const float fs = static_cast<float>(sampleRate);
  // Keeps the frequency below half the sample rate, at most 19845 Hz for 44100, so sweeps can't
  // push the filter out of its valid range. The floor on q below avoids a division by zero.
  const float f = std::clamp(hz, 10.0f, 0.45f * fs);
  const float w0 = kTwoPi * f / fs;
  return {std::cos(w0), std::sin(w0) / (2.0f * std::max(q, 0.05f))};
}
}  // namespace

// Dividing by a0 lets Process assume a leading coefficient of 1.
void Biquad::Set(float b0, float b1, float b2, float a0, float a1, float a2) {
  b0_ = b0 / a0;
  b1_ = b1 / a0;
  b2_ = b2 / a0;
  a1_ = a1 / a0;
  a2_ = a2 / a0;
}

void Biquad::LowPass(float hz, float q, int sampleRate) {
  auto [c, a] = Prepare(hz, q, sampleRate);
  Set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + a, -2 * c, 1 - a);
}

void Biquad::HighPass(float hz, float q, int sampleRate) {
  auto [c, a] = Prepare(hz, q, sampleRate);
  Set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + a, -2 * c, 1 - a);
}

void Biquad::BandPass(float hz, float q, int sampleRate) {
  auto [c, a] = Prepare(hz, q, sampleRate);
  Set(a, 0, -a, 1 + a, -2 * c, 1 - a);
}

Buffer Pluck(float hz, float seconds, float damping, uint32_t seed, int sampleRate) {
  Buffer out(sampleRate, seconds);
  // The delay length sets the pitch: 98 Hz at 44100 Hz gives 450 samples.
  const int period = std::max(2, static_cast<int>(static_cast<float>(sampleRate) / std::max(hz, 20.0f) + 0.5f));
  std::vector<float> line(static_cast<std::size_t>(period));
  Noise noise(seed);
  for (float& v : line) v = noise.White();
  std::size_t i = 0;
  for (float& s : out.samples) {
    const std::size_t next = (i + 1) % line.size();
    s = line[i];
    // Averaging neighbours on every round wears down the high partials first, so the noise settles
    // into a string tone.
    line[i] = damping * 0.5f * (line[i] + line[next]);
    i = next;
  }
  return out;
}

Buffer FmBell(float hz, float ratio, float index, float seconds, float tau, int sampleRate) {
  Buffer out(sampleRate, seconds);
  Oscillator carrier, modulator;
  const float dt = 1.0f / static_cast<float>(sampleRate);
  for (int n = 0; n < out.Frames(); ++n) {
    const float t = static_cast<float>(n) * dt;
    const float env = Percussive(t, 0.002f, tau);
    // The modulation index dies faster than the tone: the strike is bright, the tail pure.
    const float m = modulator.Next(hz * ratio, sampleRate) * index * Percussive(t, 0.0f, tau * 0.4f);
    out.samples[static_cast<std::size_t>(n)] = env * carrier.NextPm(hz, sampleRate, m);
  }
  return out;
}

void RemoveDc(Buffer& b, bool loop) {
  const float r = 1.0f - kTwoPi * 20.0f / static_cast<float>(b.sampleRate);
  float x1 = 0.0f, y1 = 0.0f;
  if (loop) {
    // Runs the filter over the whole loop without writing, so the real pass starts in the state
    // left by the loop's end.
    for (float x : b.samples) {
      y1 = x - x1 + r * y1;
      x1 = x;
    }
  }
  for (float& x : b.samples) {
    const float y = x - x1 + r * y1;
    x1 = x;
    y1 = y;
    x = y;
  }
}

void Normalize(Buffer& b, float peak) {
  float m = 0.0f;
  for (float x : b.samples) m = std::max(m, std::fabs(x));
  // Near-silence is left as it is, since the gain would be huge or a division by zero.
  if (m < 1e-9f) return;
  const float g = peak / m;
  for (float& x : b.samples) x *= g;
}

void FadeEdges(Buffer& b, float fadeIn, float fadeOut) {
  const int n = b.Frames();
  const int in = std::min(n, b.FrameAt(fadeIn));
  const int out = std::min(n, b.FrameAt(fadeOut));
  // The first sample becomes exactly zero; with 44 frames, sample 22 is halved. On clips shorter
  // than both fades together, the ramps overlap and multiply.
  for (int i = 0; i < in; ++i) b.samples[static_cast<std::size_t>(i)] *= static_cast<float>(i) / static_cast<float>(in);
  for (int i = 0; i < out; ++i)
    b.samples[static_cast<std::size_t>(n - 1 - i)] *= static_cast<float>(i) / static_cast<float>(out);
}

void SoftClip(Buffer& b, float drive) {
  // Quiet samples grow by about the drive while loud ones flatten: with drive 2, a sample of 1
  // becomes about 0.96.
  for (float& x : b.samples) x = std::tanh(x * drive);
}

}  // namespace game::synth
