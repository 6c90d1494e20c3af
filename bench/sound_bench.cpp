// The whole sound bank, made as the game makes it before the menu: wall time of every clip,
// and each clip's own cost on one core. Prints one JSON object (scripts/bench-goals reads it).
//   sound_bench [runs]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/audio/SoundBank.hpp"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The game makes the bank clip by clip on first use, so its wall time is the sum.
double BankWallMs() {
  const auto t0 = Clock::now();
  for (const game::SoundInfo& info : game::SoundBank::All()) game::SoundBank::Synthesize(info.id);
  return Ms(Clock::now() - t0);
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  double best = 1e30, worst = 0;
  for (int i = 0; i < runs; ++i) {
    const double ms = BankWallMs();
    best = std::min(best, ms);
    worst = std::max(worst, ms);
  }
  std::string slowest;
  double slowestMs = 0;
  for (const game::SoundInfo& info : game::SoundBank::All()) {
    if (info.loop) continue;  // music starts with its screen, not inside a play frame
    const auto t0 = Clock::now();
    game::SoundBank::Synthesize(info.id);
    const double ms = Ms(Clock::now() - t0);
    if (ms > slowestMs) slowestMs = ms, slowest = info.name;
  }
  std::printf("{\"bank_wall_ms_min\": %.2f, \"bank_wall_ms_max\": %.2f, \"runs\": %d, \"slowest_cue\": \"%s\", \"slowest_cue_ms\": %.2f}\n",
              best, worst, runs, slowest.c_str(), slowestMs);
  return 0;
}
