// Ragdoll figure costs.
//  - 20 figures standing on the ground and balancing: one 0.02 s engine frame (exactly one
//    fixed step: the balancers' FixedUpdate, the Box2D step, the pose write-back) per iteration;
//    reported per figure.
//  - One archer aiming: a full 60 Hz frame (balancers and physics on the frames that hold a
//    fixed step, arm IK after the frame, the archer's update) plus the aim refresh that rebuilds
//    the 20-point preview with its casts. Averaged over frames.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/ObjectPool.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Template.hpp"
#include "engine/physics2d/BoxCollider2D.hpp"
#include "engine/physics2d/Physics2DWorld.hpp"
#include "engine/physics2d/Rigidbody2D.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/combat/Arrow.hpp"
#include "game/combat/AvatarArcher.hpp"
#include "game/combat/AvatarRagdoll.hpp"
#include "game/combat/FigureBuilder.hpp"
#include "game/combat/FigureLayers.hpp"

using namespace engine;

namespace {

constexpr int kFigures = 20;

void Ground(Scene& scene) {
  SceneObject* g = scene.CreateObject("Ground");
  g->transform().SetPosition(Vector3(0.0f, -3.0f, 0.0f));
  g->AddComponent<BoxCollider2D>()->SetSize(Vector2(400.0f, 6.0f));
}

void BM_StandingFigures(benchmark::State& state) {
  Engine eng;
  Physics2DWorld physics(eng, Physics2DSettings{});
  game::figure_layers::SetupFigureLayerCollisions();
  Scene& scene = eng.ActiveScene();
  Ground(scene);
  std::vector<Rigidbody2D*> torsos;
  for (int i = 0; i < kFigures; ++i) {
    game::Figure f = game::BuildFigure(scene, nullptr, {.layer = game::figure_layers::kEnemy});
    torsos.push_back(f.torso);
    f.root->AttachDeferred(std::make_unique<game::AvatarRagdoll>());
    f.root->transform().SetPosition(Vector3(static_cast<float>(i) * 4.0f, 0.0f, 0.0f));
    f.root->Awaken();
  }
  for (int i = 0; i < 100; ++i) eng.Frame(0.02f);  // settle on the ground

  long long steps = 0;
  for (auto _ : state) {
    eng.Frame(0.02f);
    ++steps;
  }
  state.counters["s_per_figure_step"] = benchmark::Counter(static_cast<double>(steps) * kFigures,
                                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  int standing = 0;  // a fallen figure balances nothing and would flatter the figure
  for (Rigidbody2D* torso : torsos) standing += torso->transform().position().y > 1.0f ? 1 : 0;
  state.counters["standing"] = standing;
}
BENCHMARK(BM_StandingFigures)->Unit(benchmark::kMicrosecond)->Iterations(1000);

void BM_ArcherFrame(benchmark::State& state) {
  Engine eng;
  Physics2DWorld physics(eng, Physics2DSettings{});
  game::figure_layers::SetupFigureLayerCollisions();
  Templates::Clear();
  ObjectPool::Clear();
  Templates::Register("arrow", [](Scene& s, Transform* parent, std::string&) {
    SceneObject* o = s.CreateObject("arrow", parent);
    o->AttachDeferred(std::make_unique<game::Arrow>());
    return o;
  });
  Scene& scene = eng.ActiveScene();
  Ground(scene);
  SceneObject* wall = scene.CreateObject("Wall");
  wall->transform().SetPosition(Vector3(14.0f, 3.0f, 0.0f));
  wall->AddComponent<BoxCollider2D>()->SetSize(Vector2(1.0f, 8.0f));

  game::Figure f = game::BuildFigure(scene, nullptr, {});
  auto* archer = static_cast<game::AvatarArcher*>(f.root->AttachDeferred(std::make_unique<game::AvatarArcher>()));
  archer->aimAnchor = f.aimPivot;
  archer->arrowAnchor = f.aimPivot;
  archer->maxForce = 20.0f;
  archer->aimLine = scene.CreateObject("AimLine")->AddComponent<LineRenderer>();
  archer->aimHitMarker = scene.CreateObject("Marker")->AddComponent<SpriteRenderer>();
  archer->aimLineLayerData.layerMask = 1;
  f.root->Awaken();
  for (int i = 0; i < 60; ++i) eng.Frame(1.0f / 60.0f);
  archer->CreateArrow();

  const bool aimOnly = state.range(0) == 1;
  float t = 0.0f;
  for (auto _ : state) {
    t += 0.05f;
    archer->AimAt(Vector2(1.0f, 0.6f + 0.4f * std::sin(t)), 0.8f);
    if (!aimOnly) eng.Frame(1.0f / 60.0f);
  }
  state.SetLabel(aimOnly ? "aim refresh only" : "full frame");
  Templates::Clear();
}
BENCHMARK(BM_ArcherFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace

BENCHMARK_MAIN();
