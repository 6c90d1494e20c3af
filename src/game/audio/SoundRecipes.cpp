// Sound-effect recipes, 44100 Hz mono. Each comment says what the ear should get.
#include "game/audio/SoundRecipes.hpp"

#include <array>
#include <cmath>

namespace game::recipes {

using namespace synth;

namespace {
constexpr int kRate = 44100;

// Woody knock: a low sine dropping in pitch, a resonant noise "body" and a bright tick.
Buffer Thunk(float bodyHz, float woodHz, float tau, uint32_t seed) {
  Noise noise(seed);
  Oscillator body;
  Biquad wood, grain;
  wood.BandPass(woodHz, 6.0f, kRate);
  grain.BandPass(woodHz * 2.3f, 9.0f, kRate);
  OnePole tick;
  tick.SetCutoff(4000.0f, kRate);
  return Render(0.3f, [&](float t) {
    const float w = noise.White();
    const float low = body.Next(Sweep(bodyHz, bodyHz * 0.45f, t, 0.05f), kRate) * Percussive(t, 0.001f, tau);
    const float res = (wood.Process(w) * 2.5f + grain.Process(w) * 1.2f) * Percussive(t, 0.0005f, tau * 0.6f);
    const float click = tick.High(w) * Percussive(t, 0.0002f, 0.003f);
    return 0.9f * low + 0.6f * res + 0.35f * click;
  });
}

// Fleshy thud: low-passed noise with a dropping sine under it and a short wet squelch.
Buffer Thud(uint32_t seed) {
  Noise noise(seed);
  Oscillator body;
  Biquad lp, squelch;
  lp.LowPass(650.0f, 0.9f, kRate);
  return Render(0.3f, [&](float t) {
    const float w = noise.White();
    squelch.BandPass(Sweep(1300.0f, 380.0f, t, 0.08f), 3.0f, kRate);
    return 1.0f * body.Next(Sweep(140.0f, 52.0f, t, 0.08f), kRate) * Percussive(t, 0.001f, 0.07f) +
           1.4f * lp.Process(w) * Percussive(t, 0.001f, 0.035f) +
           0.5f * squelch.Process(w) * Percussive(t, 0.004f, 0.045f);
  });
}
}  // namespace

// A crisp UI tick: a 4 ms band-passed noise snap with a short falling blip.
Buffer ButtonClick() {
  Noise noise(11);
  Biquad bp;
  bp.BandPass(3500.0f, 1.5f, kRate);
  Oscillator tone;
  return Render(0.06f, [&](float t) {
    return 1.2f * bp.Process(noise.White()) * Percussive(t, 0.0005f, 0.004f) +
           0.5f * tone.Next(Sweep(2200.0f, 1400.0f, t, 0.03f), kRate) * Percussive(t, 0.001f, 0.012f);
  });
}

// Three bright FM bells rising an octave (E6 B6 E7), ringing over each other.
Buffer Star() {
  Buffer out(kRate, 0.9f);
  const std::array<float, 3> notes{88.0f, 95.0f, 100.0f};
  for (std::size_t i = 0; i < notes.size(); ++i) {
    out.Mix(FmBell(Midi(notes[i]), 2.0f, 2.5f, 0.7f, 0.22f, kRate), 0.07f * static_cast<float>(i), 0.5f);
    out.Mix(FmBell(Midi(notes[i] + 12.0f), 3.01f, 0.8f, 0.5f, 0.1f, kRate), 0.07f * static_cast<float>(i), 0.15f);
  }
  return out;
}

// The classic two-note coin: a short B5 then a ringing E6, FM at a harmonic ratio for a bright bell.
Buffer Coin() {
  Buffer out(kRate, 0.5f);
  out.Mix(FmBell(Midi(83.0f), 2.0f, 1.6f, 0.09f, 0.05f, kRate), 0.0f, 0.6f);
  out.Mix(FmBell(Midi(88.0f), 2.0f, 1.6f, 0.42f, 0.14f, kRate), 0.075f, 0.7f);
  out.Mix(FmBell(Midi(100.0f), 1.0f, 0.0f, 0.3f, 0.06f, kRate), 0.075f, 0.12f);
  return out;
}

// A shower of coins: a dozen bell pings on a pentatonic scale plus a metallic jingle.
Buffer Coins() {
  Buffer out(kRate, 1.1f);
  Noise pick(23);
  const std::array<float, 8> scale{83, 86, 88, 90, 93, 95, 98, 100};
  for (int i = 0; i < 12; ++i) {
    const float at = 0.06f * static_cast<float>(i) + pick.Range(0.0f, 0.03f);
    const float note = scale[static_cast<std::size_t>(pick.Range(0.0f, 7.99f))];
    out.Mix(FmBell(Midi(note), 2.0f, 1.5f, 0.35f, pick.Range(0.07f, 0.13f), kRate), at, 0.35f);
  }
  Noise noise(29);
  Biquad metal;
  metal.BandPass(6500.0f, 4.0f, kRate);
  OnePole flutter;
  flutter.SetCutoff(40.0f, kRate);
  out.Mix(Render(0.95f, [&](float t) {
            const float rattle = flutter.Low(std::fabs(noise.White())) * 3.0f;
            return metal.Process(noise.White()) * rattle * Percussive(t, 0.02f, 0.35f);
          }),
          0.0f, 0.8f);
  return out;
}

// Cash register: a mechanical clack, then a C-major "ching" of inharmonic FM bells.
Buffer Purchase() {
  Buffer out(kRate, 0.9f);
  Noise noise(31);
  Biquad clack;
  clack.BandPass(1800.0f, 2.0f, kRate);
  Oscillator knock;
  out.Mix(Render(0.08f, [&](float t) {
            return 1.6f * clack.Process(noise.White()) * Percussive(t, 0.0005f, 0.01f) +
                   0.6f * knock.Next(Sweep(240.0f, 120.0f, t, 0.03f), kRate) * Percussive(t, 0.001f, 0.02f);
          }),
          0.0f, 1.0f);
  for (float note : {96.0f, 100.0f, 103.0f}) out.Mix(FmBell(Midi(note), 3.5f, 3.0f, 0.8f, 0.28f, kRate), 0.06f, 0.3f);
  return out;
}

// A short fanfare: C5 E5 G5 stabs into a held C6 over a C-major triangle chord and a cymbal swell.
Buffer LevelComplete() {
  Buffer out(kRate, 2.0f);
  auto lead = [&](float midi, float gate) {
    Oscillator saw(Wave::Saw), square(Wave::Square), vib;
    Biquad lp;
    lp.LowPass(3200.0f, 0.8f, kRate);
    const Adsr env{0.01f, 0.12f, 0.75f, 0.25f};
    return Render(env.Length(gate), [&](float t) {
      const float hz = Midi(midi) * (1.0f + 0.006f * vib.Next(5.5f, kRate) * std::fmin(1.0f, t * 3.0f));
      return lp.Process(0.6f * saw.Next(hz, kRate) + 0.4f * square.Next(hz * 1.003f, kRate)) * env.At(t, gate);
    });
  };
  const std::array<float, 3> run{72, 76, 79};
  for (std::size_t i = 0; i < run.size(); ++i) out.Mix(lead(run[i], 0.1f), 0.13f * static_cast<float>(i), 0.5f);
  out.Mix(lead(84.0f, 1.05f), 0.39f, 0.55f);
  for (float note : {60.0f, 64.0f, 67.0f}) {
    Oscillator tri(Wave::Triangle);
    const Adsr env{0.03f, 0.3f, 0.6f, 0.4f};
    out.Mix(Render(1.5f, [&](float t) { return tri.Next(Midi(note), kRate) * env.At(t, 1.05f); }), 0.39f, 0.22f);
  }
  Noise noise(37);
  Biquad hp;
  hp.HighPass(6000.0f, 0.7f, kRate);
  out.Mix(Render(1.5f, [&](float t) { return hp.Process(noise.White()) * Percussive(t, 0.02f, 0.4f); }), 0.39f, 0.25f);
  return out;
}

// Applause: a crowd of claps, each three band-passed noise bursts a few ms apart with a room tail.
Buffer HandClap() {
  Buffer out(kRate, 1.8f);
  Noise pick(41), noise(43);
  for (int i = 0; i < 70; ++i) {
    // Denser at the start, thinning out as the crowd stops.
    const float u = pick.Range(0.0f, 1.0f);
    const float at = 1.55f * u * u;
    const float hz = pick.Range(900.0f, 1700.0f);
    Biquad bp;
    bp.BandPass(hz, 1.3f, kRate);
    const float gap = pick.Range(0.006f, 0.011f);
    Buffer clap = Render(0.12f, [&](float t) {
      float env = 0.0f;
      for (int k = 0; k < 3; ++k) env += Percussive(t - gap * static_cast<float>(k), 0.0003f, k == 2 ? 0.025f : 0.006f);
      return bp.Process(noise.White()) * env;
    });
    out.Mix(clap, at, pick.Range(0.25f, 0.5f) * (1.0f - 0.5f * u));
  }
  return out;
}

// "Bonk bonk": two descending buzzy square notes (E3 then C3), low-passed and detuned.
Buffer Error() {
  Buffer out(kRate, 0.55f);
  for (int i = 0; i < 2; ++i) {
    const float midi = i == 0 ? 52.0f : 48.0f;
    Oscillator a(Wave::Square), b(Wave::Square, 0.3f);
    Biquad lp;
    lp.LowPass(1100.0f, 1.2f, kRate);
    const Adsr env{0.005f, 0.05f, 0.7f, 0.06f};
    out.Mix(Render(0.24f, [&](float t) {
              return lp.Process(a.Next(Midi(midi), kRate) + b.Next(Midi(midi) * 1.012f, kRate)) * 0.5f *
                     env.At(t, 0.17f);
            }),
            0.22f * static_cast<float>(i), 0.8f);
  }
  return out;
}

Buffer ArrowHitNothing(int variant) {
  const float v = static_cast<float>(variant);
  return Thunk(170.0f + 35.0f * v, 650.0f + 230.0f * v, 0.045f + 0.01f * v, 51u + static_cast<uint32_t>(variant));
}

// A hard crack, the flesh thud and a metallic inharmonic ring on top: the "critical" sting.
Buffer ArrowHitCrit() {
  Buffer out(kRate, 0.6f);
  out.Mix(Thud(61), 0.0f, 0.8f);
  out.Mix(FmBell(1400.0f, 1.414f, 4.0f, 0.55f, 0.16f, kRate), 0.005f, 0.35f);
  out.Mix(FmBell(2150.0f, 1.73f, 3.0f, 0.4f, 0.1f, kRate), 0.005f, 0.2f);
  Noise noise(67);
  Biquad hp;
  hp.HighPass(3000.0f, 0.7f, kRate);
  out.Mix(Render(0.05f, [&](float t) { return hp.Process(noise.White()) * Percussive(t, 0.0002f, 0.006f); }), 0.0f,
          0.9f);
  return out;
}

Buffer ArrowHitEnemy() { return Thud(71); }

// Thwip and twang: a noise burst through a band-pass falling fast from 3.5 kHz, then the string.
Buffer BowShoot() {
  Buffer out(kRate, 0.45f);
  Noise noise(81);
  Biquad bp;
  out.Mix(Render(0.2f, [&](float t) {
            bp.BandPass(Sweep(3500.0f, 350.0f, t, 0.12f), 3.0f, kRate);
            return 2.0f * bp.Process(noise.White()) * Percussive(t, 0.003f, 0.05f);
          }),
          0.0f, 0.9f);
  Buffer string = Pluck(98.0f, 0.44f, 0.996f, 83, kRate);
  Biquad lp;
  lp.LowPass(2500.0f, 0.8f, kRate);
  for (int n = 0; n < string.Frames(); ++n) {
    const float t = static_cast<float>(n) / static_cast<float>(kRate);
    float& s = string.samples[static_cast<std::size_t>(n)];
    s = lp.Process(s) * Percussive(t, 0.001f, 0.12f);
  }
  out.Mix(string, 0.01f, 0.7f);
  return out;
}

// The creak of a bow being drawn: an irregular train of clicks ringing a rising resonance (wood
// and string under growing tension), over a faint rising rub of filtered noise.
Buffer BowStretch(int variant) {
  const float v = static_cast<float>(variant);
  const float length = 0.5f + 0.08f * v;
  Noise noise(91u + static_cast<uint32_t>(variant));
  Biquad body, rub;
  float nextClick = 0.0f;
  float clickAmp = 0.0f;
  const Adsr env{0.06f, 0.0f, 1.0f, 0.08f};
  return Render(length, [&](float t) {
    const float u = t / length;
    float impulse = 0.0f;
    if (t >= nextClick) {
      clickAmp = noise.Range(0.4f, 1.0f);
      impulse = clickAmp;
      const float rate = (30.0f + 8.0f * v) + 40.0f * u;  // clicks per second rise with tension
      nextClick = t + (1.0f / rate) * noise.Range(0.6f, 1.4f);
    }
    body.BandPass(Sweep(330.0f + 40.0f * v, 820.0f + 60.0f * v, t, length), 14.0f, kRate);
    rub.BandPass(Sweep(500.0f, 1500.0f, t, length), 2.0f, kRate);
    const float creak = body.Process(impulse * 6.0f);
    return (creak + 0.15f * rub.Process(noise.White()) * u) * env.At(t, length - 0.08f);
  });
}

// A rising, shimmering sweep: detuned oscillators gliding up three octaves with vibrato and an
// FM sparkle, a whoosh of noise following them, and a fast tremolo.
Buffer Teleport() {
  Oscillator a, b(Wave::Triangle), vib, trem, mod, car;
  Noise noise(101);
  Biquad whoosh;
  const Adsr env{0.04f, 0.1f, 0.8f, 0.22f};
  return Render(0.7f, [&](float t) {
    const float hz = Sweep(280.0f, 2200.0f, t, 0.5f) * (1.0f + 0.03f * vib.Next(14.0f, kRate));
    whoosh.BandPass(hz * 1.5f, 4.0f, kRate);
    const float tone = 0.5f * a.Next(hz, kRate) + 0.35f * b.Next(hz * 1.007f, kRate) +
                       0.3f * car.NextPm(hz * 2.0f, kRate, 1.5f * mod.Next(hz * 2.01f, kRate));
    const float shimmer = 0.75f + 0.25f * trem.Next(22.0f, kRate);
    return (tone * shimmer + 0.9f * whoosh.Process(noise.White())) * env.At(t, 0.48f);
  });
}

// A figure bursting: a low boom, a crunch of noise whose low-pass closes fast, and debris ticks.
Buffer AvatarKill() {
  Noise noise(111), pick(113);
  Oscillator boom;
  Biquad crunch;
  Buffer out = Render(0.7f, [&](float t) {
    crunch.LowPass(Sweep(5000.0f, 300.0f, t, 0.3f), 1.0f, kRate);
    return std::tanh(1.6f * boom.Next(Sweep(110.0f, 38.0f, t, 0.25f), kRate) * Percussive(t, 0.002f, 0.18f)) +
           0.9f * crunch.Process(noise.White()) * Percussive(t, 0.001f, 0.12f);
  });
  for (int i = 0; i < 6; ++i) {
    Biquad bp;
    bp.BandPass(pick.Range(1000.0f, 3000.0f), 5.0f, kRate);
    out.Mix(Render(0.06f, [&](float t) { return bp.Process(noise.White()) * Percussive(t, 0.0003f, 0.01f); }),
            pick.Range(0.05f, 0.35f), 0.6f);
  }
  return out;
}

}  // namespace game::recipes
