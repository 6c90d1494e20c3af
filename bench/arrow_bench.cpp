// Arrow flight costs.
//  - 500 arrows in flight over a level of 200 colliders: one engine frame per iteration (each
//    arrow measures its velocity, evaluates the closed form and casts one ray). Reports the
//    heap allocations per frame, counted by a global operator new hook (goal: none).
//  - EvaluateBalisticPositionByTime2D: time per call.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/ObjectPool.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Template.hpp"
#include "engine/physics2d/BoxCollider2D.hpp"
#include "engine/physics2d/Physics2DWorld.hpp"
#include "game/combat/Arrow.hpp"
#include "game/combat/HandyMaths.hpp"

#include "AllocationCounter.hpp"


using namespace engine;

namespace {

constexpr int kArrows = 500;
constexpr int kColliders = 200;

void BM_ArrowsInFlight(benchmark::State& state) {
  Engine eng;
  // No gravity: the arrows fly level for the whole run, so none of them lands.
  Physics2DWorld physics(eng, Physics2DSettings{.gravity = {0.0f, 0.0f}});
  Templates::Clear();
  Templates::Register("arrow", [](Scene& s, Transform* parent, std::string&) {
    SceneObject* o = s.CreateObject("arrow", parent);
    o->AttachDeferred(std::make_unique<game::Arrow>());
    return o;
  });
  Scene& scene = eng.ActiveScene();
  // The level: 200 boxes in rows below the lanes the arrows fly in.
  for (int i = 0; i < kColliders; ++i) {
    SceneObject* o = scene.CreateObject("Block");
    o->transform().SetPosition(Vector3(static_cast<float>(i % 40) * 3.0f, -5.0f - static_cast<float>(i / 40) * 3.0f, 0));
    o->AddComponent<BoxCollider2D>()->SetSize(Vector2(2.0f, 1.0f));
  }
  std::vector<game::Arrow*> arrows;
  for (int i = 0; i < kArrows; ++i) {
    Vector2 p(0.0f, static_cast<float>(i) * 0.05f);
    auto* a = ObjectPool::Spawn("arrow", Vector3(p.x, p.y, 0))->GetComponent<game::Arrow>();
    a->SetPositionAndVelocity(p, Vector2(1.0f, 0.0f));
    a->Shoot(nullptr);
    arrows.push_back(a);
  }
  for (int i = 0; i < 10; ++i) eng.Frame(1.0f / 60.0f);  // warm up buffers

  long long before = g_allocations.load();
  long long frames = 0;
  for (auto _ : state) {
    eng.Frame(1.0f / 60.0f);
    ++frames;
  }
  long long allocs = g_allocations.load() - before;
  int flying = 0;
  for (auto* a : arrows) flying += a->IsFlying();
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
  state.counters["arrows_flying"] = flying;
  state.counters["us_per_arrow"] =
      benchmark::Counter(static_cast<double>(frames) * kArrows, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  Templates::Clear();
}
BENCHMARK(BM_ArrowsInFlight)->Unit(benchmark::kMicrosecond)->Iterations(600);

void BM_EvaluateBallistic(benchmark::State& state) {
  Vector2 pos(1.0f, 2.0f), vel(7.5f, 9.25f);
  for (auto _ : state) {
    float t = 0.0f;
    Vector2 sum;
    for (int i = 0; i < 10'000'000; ++i) {
      t += 1e-7f;
      sum = sum + game::HandyMaths::EvaluateBalisticPositionByTime2D(pos, vel, t);
    }
    benchmark::DoNotOptimize(sum);
  }
  state.counters["ns_per_call"] = benchmark::Counter(1e7 * static_cast<double>(state.iterations()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EvaluateBallistic)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
