// Music loops, 22050 Hz mono, rendered by a tiny step sequencer. Every note is mixed with wrap-around
// into a buffer of exactly the loop's length, so tails that ring past the end land on the start
// and the loop is seamless.
#include <array>
#include <cmath>
#include <deque>

#include "game/audio/SoundRecipes.hpp"

namespace game::recipes {

using namespace synth;

namespace {
constexpr int kRate = 22050;

/// An instrument rendering one note from two parameters (pitch and length, say).
using Instrument = Buffer (*)(float, float);

struct Song {
  float bpm;
  int bars;
  Buffer mix;
  Song(float beatsPerMinute, int barCount)
      : bpm(beatsPerMinute), bars(barCount), mix(kRate, static_cast<float>(barCount) * 4.0f * 60.0f / beatsPerMinute) {}
  float Beat() const { return 60.0f / bpm; }
  /// Places a rendered note at `beat` (0 = start of the loop).
  void Add(const Buffer& note, float beat, float gain) { mix.Mix(note, beat * Beat(), gain, true); }
  /// Places `instrument(a, b)` at `beat`. An instrument is a pure function of its parameters,
  /// so a note the song plays again is mixed from its first rendering: same samples, made once.
  void Play(Instrument instrument, float a, float b, float beat, float gain) {
    const Buffer* note = nullptr;
    for (const Rendered& r : rendered_)
      if (r.instrument == instrument && r.a == a && r.b == b) note = &r.note;
    if (!note) note = &rendered_.emplace_back(Rendered{instrument, a, b, instrument(a, b)}).note;
    Add(*note, beat, gain);
  }

 private:
  struct Rendered {
    Instrument instrument;
    float a, b;
    Buffer note;
  };
  std::deque<Rendered> rendered_;  // deque: a note stays put while more are added
};

// Instruments. Each renders one note, tail included.
Buffer Pad(float midi, float gate) {
  Oscillator a(Wave::Saw), b(Wave::Saw, 0.37f), sub(Wave::Triangle);
  Biquad lp;
  lp.LowPass(950.0f, 0.7f, kRate);
  const Adsr env{0.6f, 0.5f, 0.8f, 0.9f};
  const float hz = Midi(midi);
  return Render(env.Length(gate), [&](float t) {
    return lp.Process(0.4f * a.Next(hz * 1.004f, kRate) + 0.4f * b.Next(hz * 0.996f, kRate) +
                      0.3f * sub.Next(hz * 0.5f, kRate)) *
           env.At(t, gate);
  }, kRate);
}

Buffer SoftBass(float midi, float gate) {
  Oscillator s, tri(Wave::Triangle);
  const Adsr env{0.02f, 0.3f, 0.7f, 0.25f};
  const float hz = Midi(midi);
  return Render(env.Length(gate), [&](float t) {
    return (0.8f * s.Next(hz, kRate) + 0.3f * tri.Next(hz * 2.0f, kRate)) * env.At(t, gate);
  }, kRate);
}

// Plucky saw bass whose low-pass opens on each attack.
Buffer PluckBass(float midi, float gate) {
  Oscillator saw(Wave::Saw), sub;
  Biquad lp;
  const Adsr env{0.004f, 0.12f, 0.6f, 0.05f};
  const float hz = Midi(midi);
  return Render(env.Length(gate), [&](float t) {
    lp.LowPass(250.0f + 1600.0f * Percussive(t, 0.0f, 0.06f), 1.4f, kRate);
    return (lp.Process(saw.Next(hz, kRate)) + 0.5f * sub.Next(hz, kRate)) * env.At(t, gate);
  }, kRate);
}

Buffer Stab(float midi, float gate) {
  Oscillator sq(Wave::Square), sq2(Wave::Square, 0.2f);
  Biquad lp;
  lp.LowPass(1800.0f, 0.9f, kRate);
  const Adsr env{0.004f, 0.08f, 0.4f, 0.08f};
  const float hz = Midi(midi);
  return Render(env.Length(gate), [&](float t) {
    return lp.Process(0.5f * sq.Next(hz, kRate) + 0.5f * sq2.Next(hz * 1.006f, kRate)) * env.At(t, gate);
  }, kRate);
}

Buffer Bell(float midi, float tau) { return FmBell(Midi(midi), 2.0f, 1.2f, tau * 6.0f, tau, kRate); }

Buffer Kick(float punch, float /*one length for every kick*/) {
  Oscillator s;
  return Render(0.35f, [&](float t) {
    return std::tanh(punch * s.Next(Sweep(160.0f, 46.0f, t, 0.09f), kRate) * Percussive(t, 0.001f, 0.16f));
  }, kRate);
}

Buffer Snare(uint32_t seed) {
  Noise noise(seed);
  Biquad bp;
  bp.BandPass(1900.0f, 0.9f, kRate);
  Oscillator tone;
  return Render(0.25f, [&](float t) {
    return 1.2f * bp.Process(noise.White()) * Percussive(t, 0.001f, 0.07f) +
           0.5f * tone.Next(Sweep(220.0f, 170.0f, t, 0.04f), kRate) * Percussive(t, 0.001f, 0.04f);
  }, kRate);
}

Buffer Hat(uint32_t seed, float tau) {
  Noise noise(seed);
  Biquad hp;
  hp.HighPass(7000.0f, 0.8f, kRate);
  return Render(tau * 6.0f, [&](float t) { return hp.Process(noise.White()) * Percussive(t, 0.0005f, tau); }, kRate);
}

Buffer Shaker(uint32_t seed) {
  Noise noise(seed);
  Biquad bp;
  bp.BandPass(5200.0f, 1.2f, kRate);
  return Render(0.09f, [&](float t) { return bp.Process(noise.White()) * Percussive(t, 0.012f, 0.02f); }, kRate);
}

void Finish(Buffer& b) {
  RemoveDc(b, true);
  Normalize(b, 0.8f);
}
}  // namespace

// Calm menu loop: 80 BPM, four bars of Am F C G, warm pads, a soft bass, a sparse bell arpeggio
// and a quiet shaker. 12 seconds.
Buffer MusicMenu() {
  Song song(80.0f, 4);
  const std::array<std::array<float, 3>, 4> chords{{{57, 60, 64}, {53, 57, 60}, {55, 60, 64}, {55, 59, 62}}};
  const std::array<float, 4> roots{45, 41, 48, 43};
  const std::array<int, 8> arp{0, 1, 2, 1, 0, 2, 1, 2};
  for (int bar = 0; bar < 4; ++bar) {
    const float b0 = 4.0f * static_cast<float>(bar);
    const auto& chord = chords[static_cast<std::size_t>(bar)];
    for (float note : chord) song.Play(Pad, note, 3.6f * song.Beat(), b0, 0.22f);
    const float root = roots[static_cast<std::size_t>(bar)];
    song.Play(SoftBass, root, 1.8f * song.Beat(), b0, 0.5f);
    song.Play(SoftBass, root, 1.8f * song.Beat(), b0 + 2.0f, 0.42f);
    for (int step = 0; step < 8; ++step) {
      if (step % 3 == 2) continue;  // leave air in the arpeggio
      const float note = chord[static_cast<std::size_t>(arp[static_cast<std::size_t>(step)])] + 12.0f;
      song.Play(Bell, note, 0.25f, b0 + 0.5f * static_cast<float>(step), 0.12f);
    }
    for (int step = 0; step < 8; ++step)
      song.Add(Shaker(200u + static_cast<uint32_t>(bar * 8 + step)), b0 + 0.5f * static_cast<float>(step),
               step % 2 ? 0.05f : 0.03f);
    song.Play(Kick, 1.0f, 0.0f, b0, 0.25f);
    song.Play(Kick, 1.0f, 0.0f, b0 + 2.5f, 0.18f);
  }
  Finish(song.mix);
  return std::move(song.mix);
}

// Livelier level loop: 120 BPM, eight bars of Dm Bb F C, four-on-the-floor kick, snare on 2 and 4,
// eighth-note hats, a plucky octave bass, off-beat chord stabs and a bell line in the second half.
// 16 seconds.
Buffer MusicLevel() {
  Song song(120.0f, 8);
  const std::array<std::array<float, 3>, 4> chords{{{62, 65, 69}, {58, 62, 65}, {57, 60, 65}, {55, 60, 64}}};
  const std::array<float, 4> roots{38, 34, 41, 36};
  const std::array<int, 16> line{0, 2, 1, 2, 0, 2, 1, 0, 2, 1, 0, 1, 2, 0, 1, 2};
  for (int bar = 0; bar < 8; ++bar) {
    const float b0 = 4.0f * static_cast<float>(bar);
    const auto& chord = chords[static_cast<std::size_t>(bar % 4)];
    const float root = roots[static_cast<std::size_t>(bar % 4)];
    for (int step = 0; step < 8; ++step) {
      const float at = b0 + 0.5f * static_cast<float>(step);
      song.Play(PluckBass, root + (step % 4 == 3 ? 12.0f : 0.0f), 0.4f * song.Beat(), at, 0.45f);
      song.Add(Hat(300u + static_cast<uint32_t>(bar * 8 + step), step % 2 ? 0.03f : 0.012f), at, 0.12f);
      if (step % 2 == 1)
        for (float note : chord) song.Play(Stab, note, 0.22f * song.Beat(), at, 0.11f);
    }
    for (int beat = 0; beat < 4; ++beat) song.Play(Kick, 1.6f, 0.0f, b0 + static_cast<float>(beat), 0.55f);
    song.Add(Snare(400u + static_cast<uint32_t>(bar)), b0 + 1.0f, 0.4f);
    song.Add(Snare(450u + static_cast<uint32_t>(bar)), b0 + 3.0f, 0.4f);
    if (bar >= 4) {
      for (int step = 0; step < 16; ++step) {
        if (step % 4 == 3) continue;
        const float note = chord[static_cast<std::size_t>(line[static_cast<std::size_t>(step)])] + 12.0f;
        song.Play(Bell, note, 0.12f, b0 + 0.25f * static_cast<float>(step), 0.1f);
      }
    }
  }
  Finish(song.mix);
  return std::move(song.mix);
}

}  // namespace game::recipes
