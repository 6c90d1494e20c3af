// Free-roam costs.
//  - BM_FreeRoamPhysicsTick: 50 crates floating in a pool and the character walking a circle
//    beside it. One tick through our layer is one engine frame of one fixed step (transforms in,
//    the Bullet step, poses back, trigger overlaps found and delivered to WaterBody / Buoyancy,
//    the buoyancy forces, the character's controller sweeps). The raw side steps the same bodies
//    on a bare btDiscreteDynamicsWorld: the same ground, water trigger, crates and a kinematic
//    capsule moved along the same circle, with the same buoyancy rule applied from the step's own
//    contact manifolds. Both run side by side; `ratio` is layer over raw. /0 leaves the
//    character out of the layer (its capsule stays, unmoved), to show what the controller costs.
//  - BM_FreeRoamFrame/0 and /1: the whole game on the FreeRoam scene (GameInstall, the scene file),
//    the character steered round, one 1/60 s frame per iteration: headless, and drawn on the
//    offscreen SDL backend at 1280x720.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "app/lib/AppOptions.hpp"
#include "app/lib/GameInstall.hpp"
#include "engine/core/Application.hpp"
#include "AlternatingTiming.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Settings.hpp"
#include "engine/physics3d/CharacterController.hpp"
#include "engine/physics3d/Collider.hpp"
#include "engine/physics3d/Physics3DWorld.hpp"
#include "engine/physics3d/Rigidbody.hpp"
#include "engine/physics3d/Scene3DRenderer.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/SdlOffscreenBackend.hpp"
#include "engine/ui/UiSystem.hpp"
#include "game/freeroam/Buoyancy.hpp"
#include "game/freeroam/QorCharacter.hpp"
#include "game/freeroam/WaterBody.hpp"
#include "platform/Analytics.hpp"
#include "platform/RecordingAnalytics.hpp"

using namespace engine;

namespace {

constexpr float kStep = 0.02f;
constexpr int kCrates = 50;
constexpr float kPool = 14.0f;  // the pool's side; its surface at y = 0

Vector3 CratePlace(int i) {
  int row = i / 7, col = i % 7;
  return {-kPool / 2 + 1.0f + col * 2.0f, 0.5f + 0.3f * static_cast<float>(i % 3), -kPool / 2 + 1.0f + row * 2.0f};
}
Vector3 WalkPlace(int step) {
  float a = static_cast<float>(step) * kStep * 0.8f;
  return {12.0f + 3.0f * std::cos(a), 0.05f, 3.0f * std::sin(a)};
}

// --- our layer ---------------------------------------------------------------------------------

class LayerPool {
 public:
  explicit LayerPool(bool withCharacter) : physics_(engine_) {
    Scene& s = engine_.ActiveScene();
    Box(s, "ground", {0, -5.5f, 0}, {60, 1, 60}, false);
    Box(s, "water", {0, -2.5f, 0}, {kPool, 5, kPool}, true)->gameObject().AddComponent<game::WaterBody>();
    for (int i = 0; i < kCrates; ++i) {
      SceneObject* o = s.CreateObject("crate");
      o->transform().SetPosition(CratePlace(i));
      auto* rb = o->AddComponent<Rigidbody>();
      rb->drag = 0.8f;
      rb->angularDrag = 0.8f;
      o->AddComponent<BoxCollider>();
      o->AddComponent<game::Buoyancy>();
    }
    SceneObject* hero = s.CreateObject("hero");
    hero->transform().SetPosition(WalkPlace(0));
    Box(s, "land", {12, -0.5f, 0}, {12, 1, 12}, false);
    auto* cc = hero->AddComponent<CharacterController>();
    cc->center = {0, 1, 0};
    cc->Rebuild();
    if (!withCharacter) return;
    character_ = hero->AddComponent<game::QorCharacter>();
    character_->controller = cc;
  }
  void Step() {
    // Walks the circle: the input turns with it.
    float a = static_cast<float>(steps_++) * kStep * 0.8f;
    if (character_) character_->SetInputDirection({-std::sin(a) * 0.1f, std::cos(a) * 0.1f});
    engine_.Frame(kStep);
  }

 private:
  static BoxCollider* Box(Scene& s, const char* name, Vector3 c, Vector3 size, bool trigger) {
    SceneObject* o = s.CreateObject(name);
    o->transform().SetPosition(c);
    auto* b = o->AddComponent<BoxCollider>();
    b->size = size;
    b->isTrigger = trigger;
    b->Rebuild();
    return b;
  }
  Engine engine_;
  Physics3DWorld physics_;
  game::QorCharacter* character_ = nullptr;
  int steps_ = 0;
};

// --- raw Bullet: the same bodies ---------------------------------------------------------------

class RawPool {
 public:
  RawPool() : dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &solver_, &config_) {
    world_.setGravity({0, -9.81f, 0});
    AddStatic(groundShape_, {0, -5.5f, 0}, false);
    water_ = AddStatic(waterShape_, {0, -2.5f, 0}, true);
    AddStatic(landShape_, {12, -0.5f, 0}, false);
    crateShape_.setMargin(0.04f);
    btVector3 inertia;
    crateShape_.calculateLocalInertia(1.0f, inertia);
    for (int i = 0; i < kCrates; ++i) {
      btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &crateShape_, inertia);
      Vector3 p = CratePlace(i);
      info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), {p.x, p.y, p.z});
      crates_.push_back(std::make_unique<btRigidBody>(info));
      crates_.back()->setDamping(0.8f / 1.8f, 0.8f / 1.8f);
      world_.addRigidBody(crates_.back().get());
    }
    hero_.setCollisionShape(&heroShape_);
    hero_.setCollisionFlags(hero_.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    hero_.setActivationState(DISABLE_DEACTIVATION);
    world_.addCollisionObject(&hero_, btBroadphaseProxy::CharacterFilter, btBroadphaseProxy::DefaultFilter);
  }
  ~RawPool() {
    for (auto& c : crates_) world_.removeRigidBody(c.get());
    world_.removeCollisionObject(&hero_);
    for (auto& o : statics_) world_.removeCollisionObject(o.get());
  }
  void Step() {
    Vector3 p = WalkPlace(steps_++);
    hero_.setWorldTransform(btTransform(btQuaternion::getIdentity(), {p.x, p.y + 1.0f, p.z}));
    // Buoyancy for the crates the water touches, by the same rule as the component.
    int n = dispatcher_.getNumManifolds();
    for (int i = 0; i < n; ++i) {
      btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
      if (m->getNumContacts() == 0) continue;
      const btCollisionObject* other = m->getBody0() == water_ ? m->getBody1() : m->getBody0();
      if (m->getBody0() != water_ && m->getBody1() != water_) continue;
      auto* rb = const_cast<btRigidBody*>(btRigidBody::upcast(other));
      if (!rb) continue;
      btVector3 mn, mx;
      rb->getAabb(mn, mx);
      float c = 0.5f * (mn.y() + mx.y());
      if (c >= 0.0f) continue;
      float f = 8.0f * (1.0f + std::min(1.0f, -c));
      rb->applyCentralForce({0, rb->getLinearVelocity().y() > 0 ? 0.85f * f : f, 0});
      rb->activate();  // as the layer's AddForce: a pushed body wakes
    }
    world_.stepSimulation(kStep, 0, kStep);
  }

 private:
  btCollisionObject* AddStatic(btCollisionShape& shape, Vector3 c, bool trigger) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(&shape);
    o->setWorldTransform(btTransform(btQuaternion::getIdentity(), {c.x, c.y, c.z}));
    if (trigger) o->setCollisionFlags(o->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    world_.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter, btBroadphaseProxy::DefaultFilter);
    statics_.push_back(std::move(o));
    return statics_.back().get();
  }
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_;
  btBoxShape groundShape_{{30, 0.5f, 30}}, waterShape_{{kPool / 2, 2.5f, kPool / 2}}, landShape_{{6, 0.5f, 6}};
  btBoxShape crateShape_{{0.5f, 0.5f, 0.5f}};
  btCapsuleShape heroShape_{0.5f, 1.0f};
  btCollisionObject hero_;
  const btCollisionObject* water_ = nullptr;
  std::vector<std::unique_ptr<btCollisionObject>> statics_;
  std::vector<std::unique_ptr<btRigidBody>> crates_;
  int steps_ = 0;
};

void BM_FreeRoamPhysicsTick(benchmark::State& state) {
  RawPool raw;
  LayerPool layer(state.range(0) != 0);
  for (int i = 0; i < 200; ++i) {  // the crates fall in and settle to bobbing
    raw.Step();
    layer.Step();
  }
  state.counters["ratio"] = TimeAlternately(state, raw, layer);
}
BENCHMARK(BM_FreeRoamPhysicsTick)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// --- the whole scene ---------------------------------------------------------------------------

void BM_FreeRoamFrame(benchmark::State& state) {
  bool render = state.range(0) != 0;
  Application::SetHeadless(!render);
  MemorySettings settings;
  Settings::Bind(&settings);
  platform::RecordingAnalytics analytics;
  platform::Analytics::Bind(&analytics);
  {
    std::unique_ptr<SdlOffscreenBackend> backend;
    std::unique_ptr<RenderSystem> renderSystem;
    std::unique_ptr<UiSystem> ui;
    auto e = std::make_unique<Engine>();
    app::AppOptions options;
    auto install = std::make_unique<app::GameInstall>(*e, options);
    if (render) {
      std::string why;
      backend = SdlOffscreenBackend::Create(1280, 720, &why);
      if (!backend) {
        state.SkipWithError(("no offscreen backend: " + why).c_str());
        return;
      }
      renderSystem = std::make_unique<RenderSystem>(backend.get());
      ui = std::make_unique<UiSystem>(backend.get());
      e->AddSystem(renderSystem.get());
    } else {
      ui = std::make_unique<UiSystem>(nullptr);
    }
    e->AddSystem(ui.get());
    std::string why;
    if (!e->scenes().LoadSceneNow("FreeRoam", &why)) {
      state.SkipWithError(("cannot load FreeRoam: " + why).c_str());
      return;
    }
    game::QorCharacter* hero = nullptr;
    for (const auto& o : e->ActiveScene().objects())
      if (auto* q = o->GetComponent<game::QorCharacter>()) hero = q;
    int frame = 0;
    for (int i = 0; i < 120; ++i) e->Frame(1.0f / 60.0f);
    for (auto _ : state) {
      float a = static_cast<float>(frame++) / 60.0f * 0.7f;
      if (hero) hero->SetInputDirection({std::cos(a) * 0.6f, std::sin(a) * 0.6f});
      e->Frame(1.0f / 60.0f);
    }
    for (const auto& o : e->ActiveScene().objects())
      if (auto* r = o->GetComponent<Scene3DRenderer>()) state.counters["faces"] = r->drawnFaces();
    install.reset();
    e.reset();
    ui.reset();
    renderSystem.reset();
    backend.reset();
  }
  platform::Analytics::Bind(nullptr);
  Settings::Bind(nullptr);
}
BENCHMARK(BM_FreeRoamFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
