// Cost of the tween step: 10,000 live float tweens advanced once per iteration (one frame).
// Reported per tween via the rate counter; the tweens loop for ever so the set never shrinks.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/TweenManager.hpp"
#include "engine/core/Tweens.hpp"

namespace {

constexpr int kTweens = 10000;
constexpr float kFrame = 1.0f / 60.0f;

void BM_TweenUpdate(benchmark::State& state) {
  engine::TweenManager tm;
  engine::TweenManager::Bind(&tm);
  tm.Reserve(kTweens);
  std::vector<float> values(kTweens, 0.0f);
  for (int i = 0; i < kTweens; ++i) {
    float* v = &values[i];
    engine::Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 1.0f + 0.0001f * static_cast<float>(i))
        .SetLoops(-1, engine::LoopType::Yoyo);
  }
  tm.Update(kFrame, kFrame);
  for (auto _ : state) {
    tm.Update(kFrame, kFrame);
    benchmark::DoNotOptimize(values.data());
  }
  state.counters["tween_updates"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kTweens, benchmark::Counter::kIsRate);
  state.counters["ns_per_tween"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kTweens,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  engine::TweenManager::Bind(nullptr);
}
BENCHMARK(BM_TweenUpdate)->Unit(benchmark::kMicrosecond);

// Create, run to the end and reclaim 10,000 short tweens: the churn of effects and UI.
void BM_TweenCreateAndFinish(benchmark::State& state) {
  engine::TweenManager tm;
  engine::TweenManager::Bind(&tm);
  std::vector<float> values(kTweens, 0.0f);
  for (auto _ : state) {
    for (int i = 0; i < kTweens; ++i) {
      float* v = &values[i];
      engine::Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.0f);
    }
    tm.Update(kFrame, kFrame);
    benchmark::DoNotOptimize(values.data());
  }
  state.SetItemsProcessed(state.iterations() * kTweens);
  engine::TweenManager::Bind(nullptr);
}
BENCHMARK(BM_TweenCreateAndFinish)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
