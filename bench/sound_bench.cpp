// The whole sound bank, made as the game makes it before the menu (SoundBank::Prepare on two
// workers, then WaitUntilReady), with the process held to two cores: its wall time. Then, for
// reference, the bank made clip by clip on one thread, and the slowest sound effect on its own.
// Prints one JSON object (scripts/bench-goals reads it). The bank is made once per process:
// run it again for another sample.
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "game/audio/SoundBank.hpp"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The first two cores this process may run on; false if it cannot be held to them.
bool HoldToTwoCores() {
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof(allowed), &allowed) != 0) return false;
  cpu_set_t two;
  CPU_ZERO(&two);
  int n = 0;
  for (int c = 0; c < CPU_SETSIZE && n < 2; ++c)
    if (CPU_ISSET(c, &allowed)) CPU_SET(c, &two), ++n;
  return n == 2 && sched_setaffinity(0, sizeof(two), &two) == 0;
}

}  // namespace

int main() {
  const bool twoCores = HoldToTwoCores();
  const auto t0 = Clock::now();
  game::SoundBank::Prepare(2);
  game::SoundBank::WaitUntilReady();
  const double bankMs = Ms(Clock::now() - t0);

  const auto s0 = Clock::now();
  std::string slowest;
  double slowestMs = 0;
  for (const game::SoundInfo& info : game::SoundBank::All()) {
    const auto c0 = Clock::now();
    game::SoundBank::Synthesize(info.id);
    const double ms = Ms(Clock::now() - c0);
    if (!info.loop && ms > slowestMs) slowestMs = ms, slowest = info.name;
  }
  const double serialMs = Ms(Clock::now() - s0);
  std::printf("{\"bank_wall_ms\": %.2f, \"two_cores\": %s, \"clips\": %d, \"serial_ms\": %.2f, \"slowest_cue\": \"%s\", "
              "\"slowest_cue_ms\": %.2f}\n",
              bankMs, twoCores ? "true" : "false", game::SoundBank::CachedCount(), serialMs, slowest.c_str(), slowestMs);
  return 0;
}
