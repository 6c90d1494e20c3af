// 2D physics layer costs.
//  - 20 stick-figure ragdolls (10 bodies, 9 hinges each) held upright by balancers on a floor,
//    stepped on raw Box2D and through our layer (scene objects, transforms synced both ways,
//    contact callbacks, one engine frame per step). BM_RagdollOverhead runs both side by side
//    and reports the layer's extra cost in percent.
//  - 1,000 ray casts per frame against a level of 200 colliders: time per cast.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "AlternatingTiming.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Scene.hpp"
#include "engine/physics2d/BoxCollider2D.hpp"
#include "engine/physics2d/CapsuleCollider2D.hpp"
#include "engine/physics2d/CircleCollider2D.hpp"
#include "engine/physics2d/ColliderShapes.hpp"
#include "engine/physics2d/HingeJoint2D.hpp"
#include "engine/physics2d/Physics2D.hpp"
#include "engine/physics2d/Physics2DWorld.hpp"
#include "engine/physics2d/Rigidbody2D.hpp"

using namespace engine;

namespace {

constexpr float kStep = 0.02f;
constexpr int kFigures = 20;
constexpr float kSpacing = 3.0f;

// One row per body part: the part it hangs from (-1: none), its centre in the figure, the
// capsule (or, for the head, circle) that shapes it, the hinge point and the hinge's limits.
struct Part {
  const char* name;
  int parent;
  Vector2 center;
  Vector2 size;  // capsule size; x = diameter for the head
  bool circle;
  Vector2 hinge;  // world point of the hinge, in figure space
  float lower, upper;
};
const Part kParts[] = {
    {"torso", -1, {0, 1.55f}, {0.35f, 0.9f}, false, {}, 0, 0},
    {"head", 0, {0, 2.25f}, {0.44f, 0.44f}, true, {0, 2.02f}, -30, 30},
    {"armUpperL", 0, {-0.27f, 1.72f}, {0.16f, 0.5f}, false, {-0.27f, 1.95f}, -120, 120},
    {"armLowerL", 2, {-0.27f, 1.24f}, {0.14f, 0.5f}, false, {-0.27f, 1.47f}, -120, 0},
    {"armUpperR", 0, {0.27f, 1.72f}, {0.16f, 0.5f}, false, {0.27f, 1.95f}, -120, 120},
    {"armLowerR", 4, {0.27f, 1.24f}, {0.14f, 0.5f}, false, {0.27f, 1.47f}, 0, 120},
    {"legUpperL", 0, {-0.12f, 0.85f}, {0.2f, 0.56f}, false, {-0.12f, 1.12f}, -60, 60},
    {"legLowerL", 6, {-0.12f, 0.3f}, {0.18f, 0.56f}, false, {-0.12f, 0.57f}, 0, 90},
    {"legUpperR", 0, {0.12f, 0.85f}, {0.2f, 0.56f}, false, {0.12f, 1.12f}, -60, 60},
    {"legLowerR", 8, {0.12f, 0.3f}, {0.18f, 0.56f}, false, {0.12f, 0.57f}, -90, 0},
};
constexpr int kPartCount = static_cast<int>(sizeof(kParts) / sizeof(kParts[0]));

// --- raw Box2D: the same bodies, shapes and hinges our layer makes -----------------------------

void AddRawCapsule(b2Body* body, Vector2 size, b2FixtureDef fd) {
  float r = 0.5f * size.x, half = std::max(0.0f, 0.5f * size.y - r);
  b2PolygonShape box;
  box.SetAsBox(r, half);
  fd.shape = &box;
  body->CreateFixture(&fd);
  for (float s : {-1.0f, 1.0f}) {
    b2CircleShape c;
    c.m_p.Set(0, s * half);
    c.m_radius = r;
    fd.shape = &c;
    body->CreateFixture(&fd);
  }
}

struct RawRagdolls {
  b2World world{b2Vec2(0, -9.81f)};
  std::vector<b2Body*> parts;

  explicit RawRagdolls(int figures = kFigures) {
    b2BodyDef gd;
    b2Body* ground = world.CreateBody(&gd);
    b2PolygonShape floor;
    floor.SetAsBox(100, 5, b2Vec2(0, -5), 0);
    ground->CreateFixture(&floor, 0);
    for (int f = 0; f < figures; ++f) {
      float x0 = (static_cast<float>(f) - static_cast<float>(figures) / 2.0f) * kSpacing;
      std::vector<b2Body*> made;
      for (const Part& p : kParts) {
        b2BodyDef bd;
        bd.type = b2_dynamicBody;
        bd.position.Set(x0 + p.center.x, p.center.y);
        bd.angularDamping = 0.05f;
        b2Body* b = world.CreateBody(&bd);
        b2FixtureDef fd;
        fd.density = 1.0f;
        fd.friction = 0.4f;
        fd.filter.groupIndex = -1;  // parts of figures never collide with each other
        if (p.circle) {
          b2CircleShape c;
          c.m_radius = 0.5f * p.size.x;
          fd.shape = &c;
          b->CreateFixture(&fd);
        } else {
          AddRawCapsule(b, p.size, fd);
          // The pieces overlap; give the body the true capsule's mass, as the layer does.
          ShapeSet capsule;
          float r = 0.5f * p.size.x, half = std::max(0.0f, 0.5f * p.size.y - r);
          capsule.AddCapsule(b2Vec2(0, -half), b2Vec2(0, half), r);
          b2MassData md = capsule.MassAt(1.0f);
          b->SetMassData(&md);
        }
        if (p.parent >= 0) {
          b2RevoluteJointDef jd;
          jd.Initialize(made[static_cast<size_t>(p.parent)], b, b2Vec2(x0 + p.hinge.x, p.hinge.y));
          jd.enableLimit = true;
          jd.lowerAngle = p.lower * b2_pi / 180.0f;
          jd.upperAngle = p.upper * b2_pi / 180.0f;
          world.CreateJoint(&jd);
        }
        made.push_back(b);
        parts.push_back(b);
      }
    }
  }
  void Step() {
    // Balancers: every part turned back upright at full strength, like MoveRotation.
    for (b2Body* b : parts) b->SetAngularVelocity((0.0f - b->GetAngle()) / kStep * (1.0f + kStep * 0.05f));
    world.Step(kStep, 8, 3);
  }
};

// --- through our layer ------------------------------------------------------------------------

void Balance(Rigidbody2D* body) { body->MoveRotation(body->rotation() + Mathf::DeltaAngle(body->rotation(), 0.0f)); }

class Balancer : public Component {
 public:
  Rigidbody2D* body = nullptr;
  void FixedUpdate() override { Balance(body); }
};

// withEngine: balancers are components and each step is a whole engine frame; without, the
// bench calls the balancing and the physics system's fixed step itself, as raw Box2D does.
struct LayerRagdolls {
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  std::unique_ptr<Physics2DWorld> physics = std::make_unique<Physics2DWorld>(*engine);
  std::vector<Rigidbody2D*> parts;
  bool withEngine;

  explicit LayerRagdolls(bool frames, int figures = kFigures) : withEngine(frames) {
    Scene& scene = engine->ActiveScene();
    SceneObject* floor = scene.CreateObject("floor");
    floor->transform().SetPosition({0, -5, 0});
    floor->AddComponent<BoxCollider2D>()->SetSize({200, 10});
    physics->IgnoreLayerCollision(8, 8, true);
    for (int f = 0; f < figures; ++f) {
      float x0 = (static_cast<float>(f) - static_cast<float>(figures) / 2.0f) * kSpacing;
      SceneObject* root = scene.CreateObject("figure");
      root->transform().SetPosition({x0, 0, 0});
      std::vector<SceneObject*> made;
      for (const Part& p : kParts) {
        Transform* parent = p.parent >= 0 ? &made[static_cast<size_t>(p.parent)]->transform() : &root->transform();
        SceneObject* o = scene.CreateObject(p.name, parent);
        o->layer = 8;
        o->transform().SetPosition({x0 + p.center.x, p.center.y, 0});
        if (p.circle) o->AddComponent<CircleCollider2D>()->SetRadius(0.5f * p.size.x);
        else o->AddComponent<CapsuleCollider2D>()->SetSize(p.size);
        auto* rb = o->AddComponent<Rigidbody2D>();
        if (withEngine) o->AddComponent<Balancer>()->body = rb;
        parts.push_back(rb);
        if (p.parent >= 0) {
          auto* h = o->AddComponent<HingeJoint2D>();
          h->SetAnchor(Vector2(o->transform().InverseTransformPoint({x0 + p.hinge.x, p.hinge.y, 0})));
          h->SetConnectedBody(made[static_cast<size_t>(p.parent)]->GetComponent<Rigidbody2D>());
          h->SetUseLimits(true);
          h->SetLimits(p.lower, p.upper);
        }
        made.push_back(o);
      }
    }
  }
  void Step() {
    if (withEngine) {
      engine->Frame(kStep);
      return;
    }
    for (Rigidbody2D* rb : parts) Balance(rb);
    physics->FixedStep(kStep);
  }
  ~LayerRagdolls() {
    physics.reset();
    engine.reset();
  }
};

template <class R>
void Settle(R& r) {
  for (int i = 0; i < 100; ++i) r.Step();
}

}  // namespace

static void BM_Ragdolls_RawBox2D(benchmark::State& state) {
  RawRagdolls raw;
  Settle(raw);
  for (auto _ : state) raw.Step();
  state.counters["bodies"] = static_cast<double>(raw.parts.size());
  state.counters["contacts"] = static_cast<double>(raw.world.GetContactCount());
}
BENCHMARK(BM_Ragdolls_RawBox2D)->Unit(benchmark::kMicrosecond);

static void BM_Ragdolls_Layer(benchmark::State& state) {
  LayerRagdolls layer(false);
  Settle(layer);
  for (auto _ : state) layer.Step();
  state.counters["bodies"] = static_cast<double>(layer.physics->bodyCount());
  state.counters["touching"] = static_cast<double>(layer.physics->touchingPairs());
}
BENCHMARK(BM_Ragdolls_Layer)->Unit(benchmark::kMicrosecond);

// The same through whole engine frames: balancer components, every hook pass, the frame order.
static void BM_Ragdolls_EngineFrames(benchmark::State& state) {
  LayerRagdolls layer(true);
  Settle(layer);
  for (auto _ : state) layer.Step();
}
BENCHMARK(BM_Ragdolls_EngineFrames)->Unit(benchmark::kMicrosecond);

// Both in one loop, alternating, so machine noise hits them alike.
static void BM_RagdollOverhead(benchmark::State& state) {
  RawRagdolls raw;
  LayerRagdolls layer(false);
  Settle(raw);
  Settle(layer);
  state.counters["overhead_pct"] = (TimeAlternately(state, raw, layer) - 1.0) * 100.0;
}
BENCHMARK(BM_RagdollOverhead)->Unit(benchmark::kMicrosecond);

// The goals' form of the above (scripts/bench-goals): layer / raw for N figures, as a ratio.
// Arg 1 = 0: the physics system's fixed step alone; 1: whole engine frames (a physics-only scene).
// The floor is 200 units wide: 64 figures 3 units apart just fit.
static void BM_GoalRagdollRatio(benchmark::State& state) {
  const int figures = static_cast<int>(state.range(0));
  RawRagdolls raw(figures);
  LayerRagdolls layer(state.range(1) != 0, figures);
  Settle(raw);
  Settle(layer);
  state.counters["ratio"] = TimeAlternately(state, raw, layer);
}
BENCHMARK(BM_GoalRagdollRatio)
    ->ArgNames({"figures", "frames"})
    ->Args({8, 0})
    ->Args({64, 0})
    ->Args({8, 1})
    ->Args({64, 1})
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0);

namespace {
struct RayLevel {
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  std::unique_ptr<Physics2DWorld> physics = std::make_unique<Physics2DWorld>(*engine);
  std::vector<Vector2> origins, directions;

  RayLevel() {
    Scene& scene = engine->ActiveScene();
    for (int i = 0; i < 200; ++i) {
      SceneObject* o = scene.CreateObject("piece");
      o->layer = i % 4;
      o->transform().SetPosition({Random::Range(-50.0f, 50.0f), Random::Range(0.0f, 40.0f), 0});
      o->transform().SetRotation(Quaternion::Euler(0, 0, Random::Range(0.0f, 90.0f)));
      if (i % 3 == 0) o->AddComponent<CircleCollider2D>()->SetRadius(Random::Range(0.3f, 1.5f));
      else if (i % 3 == 1) o->AddComponent<BoxCollider2D>()->SetSize({Random::Range(0.5f, 6.0f), Random::Range(0.5f, 3.0f)});
      else o->AddComponent<CapsuleCollider2D>()->SetSize({Random::Range(0.2f, 0.6f), Random::Range(0.8f, 2.0f)});
      if (i % 5 == 0) o->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    }
    for (int i = 0; i < 1000; ++i) {
      origins.emplace_back(Random::Range(-55.0f, 55.0f), Random::Range(-5.0f, 45.0f));
      float a = Random::Range(0.0f, 360.0f) * Mathf::Deg2Rad;
      directions.emplace_back(std::cos(a), std::sin(a));
    }
  }
  ~RayLevel() {
    physics.reset();
    engine.reset();
  }
};
}  // namespace

// 1,000 casts of 15 units per iteration (a frame's worth); items = casts.
static void BM_Raycast1000Against200Colliders(benchmark::State& state) {
  RayLevel level;
  const LayerMask mask = kAllLayers & ~(1u << 3);
  int hits = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < level.origins.size(); ++i)
      hits += Physics2D::Raycast(level.origins[i], level.directions[i], 15.0f, mask) ? 1 : 0;
  }
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations() * 1000);
  state.counters["hit_pct"] = 100.0 * hits / (static_cast<double>(state.iterations()) * 1000.0);
}
BENCHMARK(BM_Raycast1000Against200Colliders)->Unit(benchmark::kMicrosecond);

// The same casts on the same b2World straight through Box2D (nearest hit, no masks), for scale.
static void BM_RawRaycast1000Against200Colliders(benchmark::State& state) {
  struct Nearest final : b2RayCastCallback {
    float ReportFixture(b2Fixture*, const b2Vec2&, const b2Vec2&, float fraction) override {
      best = fraction;
      return fraction;
    }
    float best = 1.0f;
  };
  RayLevel level;
  int hits = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < level.origins.size(); ++i) {
      Nearest cb;
      b2Vec2 a(level.origins[i].x, level.origins[i].y);
      b2Vec2 b = a + 15.0f * b2Vec2(level.directions[i].x, level.directions[i].y);
      level.physics->b2world().RayCast(&cb, a, b);
      hits += cb.best < 1.0f;
    }
  }
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_RawRaycast1000Against200Colliders)->Unit(benchmark::kMicrosecond);

static void BM_CircleCast1000Against200Colliders(benchmark::State& state) {
  RayLevel level;
  int hits = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < level.origins.size(); ++i)
      hits += Physics2D::CircleCast(level.origins[i], 0.2f, level.directions[i], 15.0f) ? 1 : 0;
  }
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_CircleCast1000Against200Colliders)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
