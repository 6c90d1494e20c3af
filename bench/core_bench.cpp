// Engine core costs: routine resumes, and a frame over many idle objects.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.hpp"
#include "engine/core/Scene.hpp"

using namespace engine;

namespace {
class Ticker : public Component {
 public:
  int ticks = 0;
  Routine ITick() {
    for (;;) {
      ++ticks;
      co_await NextFrame();
    }
  }
};
class Idle : public Component {
 public:
  void Update() override {}
};
}  // namespace

// 10,000 live routines resumed once per frame: time per frame / 10,000 = cost per resume.
static void BM_RoutineResume10k(benchmark::State& state) {
  Engine e;
  auto* obj = e.ActiveScene().CreateObject("host");
  auto* t = obj->AddComponent<Ticker>();
  for (int i = 0; i < 10000; ++i) t->StartRoutine(t->ITick());
  for (auto _ : state) e.Frame(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_RoutineResume10k)->Unit(benchmark::kMicrosecond);

// A frame with 2,000 idle objects, each with one updating component, in a shallow hierarchy.
static void BM_Frame2000Idle(benchmark::State& state) {
  Engine e;
  Transform* parent = nullptr;
  for (int i = 0; i < 2000; ++i) {
    auto* o = e.ActiveScene().CreateObject("o", i % 4 ? parent : nullptr);
    o->AddComponent<Idle>();
    if (i % 4 == 0) parent = &o->transform();
  }
  for (auto _ : state) e.Frame(1.0f / 60.0f);
}
BENCHMARK(BM_Frame2000Idle)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
