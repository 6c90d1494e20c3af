// Pooled effects under load, and the cost of synthesizing the sound bank.
//   BM_Effects1000PerSecond: 10 s of simulated play at 60 frames a second with 1,000 effects
//   created a second (every self-returning template in turn; texts:1 adds the floating texts). Reports
//   the heap allocations made after a 3 s warm-up (the pool is full by then) and the cost of one
//   CreateEffect call.
//   BM_SynthesizeSoundBank: every clip of the bank rendered once.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "app/lib/RenderComponents.hpp"
#include "engine/assets/JsonAssets.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Template.hpp"
#include "game/audio/SoundBank.hpp"
#include "game/effects/EffectObject.hpp"
#include "game/effects/EffectsComponents.hpp"
#include "game/effects/EffectsManager.hpp"

#include "AllocationCounter.hpp"


// Each pass builds a fresh engine, collects the names of usable effects, then runs a fixed-step
// loop that spawns a batch and advances one frame. Allocations are the difference in g_allocations
// around a whole frame, while spawn cost is clocked around the creation loop alone.
static void BM_Effects1000PerSecond(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  constexpr float kDt = 1.0f / 60.0f;
  constexpr int kFrames = 600, kWarmupFrames = 180;
  constexpr double kPerFrame = 1000.0 / 60.0;
  const bool withTexts = state.range(0) != 0;
  for (auto _ : state) {
    state.PauseTiming();
    app::RegisterRenderComponents();
    game::RegisterEffectsComponents();
    // Templates and the manager's cache are reached through static calls, not through the engine,
    // so they are emptied here and again at the end to keep the texts:0 run from feeding the
    // texts:1 run.
    engine::Templates::Clear();
    game::EffectsManager::ClearCache();
    engine::Engine e;
    auto assets = engine::InstallJsonAssets(e);
    engine::SceneObject* root = engine::Instantiate("Effects");
    if (!root) {
      state.SkipWithError("the Effects template does not load");
      return;
    }
    std::vector<std::string> names;
    for (const auto& ref : root->GetComponent<game::EffectsManager>()->effectPrefabs) {
      const engine::Template* t = ref.get();
      // autoDespawn is read from a live EffectObject, so each template is instantiated once as a
      // probe and destroyed before timing resumes.
      engine::SceneObject* probe = t ? engine::Instantiate(*t) : nullptr;
      auto* fx = probe ? probe->GetComponent<game::EffectObject>() : nullptr;
      bool text = ref.name.rfind("fade_text", 0) == 0;
      if (fx && fx->autoDespawn && (withTexts || !text)) names.push_back(ref.name);
      if (probe) e.DestroyImmediate(probe);
    }
    state.ResumeTiming();

    // Carries the fraction of a spawn between frames: 16.67 falls due in the first frame, 16 are
    // created and 0.67 stays, so the second has 17.33 due and creates 17.
    double due = 0.0;
    long long spawns = 0, measuredSpawns = 0, allocsAfterWarmup = 0;
    Clock::duration spawnTime{};
    size_t next = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
      bool measured = frame >= kWarmupFrames;
      // Read before the spawn loop, so the difference taken after Frame covers both creating the
      // effects and updating them.
      long long before = g_allocations.load(std::memory_order_relaxed);
      due += kPerFrame;
      auto t0 = Clock::now();
      for (; due >= 1.0; due -= 1.0, ++spawns) {
        const std::string& name = names[next++ % names.size()];
        // Cycles through 40 places half a unit apart, from x = -10 to 9.5.
        engine::Vector3 at(static_cast<float>(spawns % 40) * 0.5f - 10.0f, 0.0f, 0.0f);
        if (name.rfind("fade_text", 0) == 0)
          game::EffectsManager::CreateTextFadeEffect("15", at, name == "fade_text_super");
        else
          game::EffectsManager::CreateEffect(name, at, engine::Quaternion::identity());
        if (measured) ++measuredSpawns;
      }
      if (measured) spawnTime += Clock::now() - t0;
      e.Frame(kDt);
      if (measured) allocsAfterWarmup += g_allocations.load(std::memory_order_relaxed) - before;
    }
    state.counters["spawns"] = static_cast<double>(spawns);
    state.counters["allocs_after_warmup"] = static_cast<double>(allocsAfterWarmup);
    // Divides by the spawns of the 420 measured frames, about 7,000, not by the full count of
    // about 10,000.
    state.counters["allocs_per_spawn"] = static_cast<double>(allocsAfterWarmup) / static_cast<double>(measuredSpawns);
    state.counters["ns_per_spawn"] =
        std::chrono::duration<double, std::nano>(spawnTime).count() / static_cast<double>(measuredSpawns);
    state.PauseTiming();
    assets.reset();
    engine::Templates::Clear();
    game::EffectsManager::ClearCache();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Effects1000PerSecond)->ArgName("texts")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

static void BM_SynthesizeSoundBank(benchmark::State& state) {
  double seconds = 0.0;
  for (auto _ : state) {
    // Restarted on each iteration, so the counter gives the length of one bank and not the sum of
    // three.
    seconds = 0.0;
    for (const game::SoundInfo& info : game::SoundBank::All()) {
      engine::ClipRef clip = game::SoundBank::Synthesize(info.id);
      benchmark::DoNotOptimize(clip);
      // A null clip adds nothing to the length.
      seconds += clip ? static_cast<double>(clip->Length()) : 0.0;
    }
  }
  state.counters["audio_seconds"] = seconds;
}
BENCHMARK(BM_SynthesizeSoundBank)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
