#pragma once
// Times two steppers in one loop, alternating, so machine noise hits them alike. Sets the
// counters raw_us and layer_us (per step) and returns layer time / raw time.
#include <benchmark/benchmark.h>

#include <chrono>

template <class Raw, class Layer>
double TimeAlternately(benchmark::State& state, Raw& raw, Layer& layer) {
  using Clock = std::chrono::steady_clock;
  double rawSeconds = 0, layerSeconds = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    raw.Step();
    auto t1 = Clock::now();
    layer.Step();
    auto t2 = Clock::now();
    rawSeconds += std::chrono::duration<double>(t1 - t0).count();
    layerSeconds += std::chrono::duration<double>(t2 - t1).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["raw_us"] = rawSeconds / n * 1e6;
  state.counters["layer_us"] = layerSeconds / n * 1e6;
  return layerSeconds / rawSeconds;
}
