// Whole-level frame costs, headless, at a fixed 1/60 s frame.
//
// For every level of assets/config/GameConfig.json (tutorial levels, then levels) and for a
// stress level built here (20 enemy archers, 200 arrows stuck in the geometry and in bodies), the
// real game boots as the scenario tests boot it (GameInstall, settings in memory, the game
// controller's debug entry into the level), the player is driven by the built-in autoplayer and
// kept alive (its health raised out of reach) so that archers can shoot at it for the whole run,
// and each Engine::Frame is timed with steady_clock. Two passes per level:
//   update + physics   a UI system without a backend (pointer routing only), nothing drawn;
//   + rendering        a render system and a UI system on the offscreen SDL backend, 1280x720.
// The frame's physics share is bracketed by two probe systems around the physics world, its
// drawing by two around the render and UI systems; "update" is the rest of the frame.
//
// Raw Box2D: during the first pass every body, fixture and hinge of the level's b2World is
// copied into a fresh b2World (same gravity, iterations, layer collision rules, masses, awake
// flags, velocities), and the copy is stepped along with the game, outside the timed frame. The
// first step after a copy finds every pair anew and builds the warm-start impulses, so it is not
// timed; the second is, and then the world is copied again. Copies kept for longer drift: no
// balancer holds the figures up, so their joints strain and Box2D's position solver and
// time-of-impact pass work harder than in the game (a copy kept for 10 steps costs 14-23 % more
// per step than the game's own b2World::Step; one step after a copy the two agree within a few
// per cent).
//
// Every scene is first played once untimed: templates, once loaded, stay for the process, so the
// timed runs start warm; the longest frame of that cold play is reported on its own.
//
// Figures only: nothing here fails on a slow machine. Run from anywhere; the assets are found as
// the game finds them.
//   level_bench [--seconds 20] [--seed 1] [--level NAME]... [--no-render] [--no-stress]
//               [--warm-up S] [--csv FILE] [--screenshots DIR] [--trace-allocations FILE]
#include <box2d/box2d.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "AllocationCounter.hpp"
#include "app/lib/AppOptions.hpp"
#include "app/lib/Autoplay.hpp"
#include "app/lib/GameInstall.hpp"
#include "engine/assets/AssetPaths.hpp"
#include "engine/assets/ObjectBuilder.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/ObjectPool.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Settings.hpp"
#include "engine/core/Template.hpp"
#include "engine/physics2d/Collider2D.hpp"
#include "engine/physics2d/Physics2DWorld.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/SdlOffscreenBackend.hpp"
#include "engine/ui/UiSystem.hpp"
#include "game/audio/SoundBank.hpp"
#include "game/bots/Bot.hpp"
#include "game/combat/Arrow.hpp"
#include "game/combat/Avatar.hpp"
#include "game/combat/AvatarArcher.hpp"
#include "game/flow/GameConfig.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/profile/PlayerData.hpp"
#include "platform/Analytics.hpp"
#include "platform/RecordingAnalytics.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using engine::Vector2;
using engine::Vector3;

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kBudgetMs = 1000.0 / 60.0;
constexpr int kWidth = 1280, kHeight = 720;
constexpr const char* kStressScene = "Stress";
constexpr int kStressArchers = 20;
constexpr int kStressArrows = 200;
// Out of reach of any number of hits in a run: the player (and the stress archers) stay up.
constexpr int kUndying = 1000000;
// Steps per copy of the level's world; only the last of them is timed (see the top of the file).
constexpr int kRecloneSteps = 2;

// Clips of the sound bank ready when the process first reached the menu (-1: not yet).
int g_clipsAtFirstMenu = -1;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Series {
  std::vector<double> v;
  void Add(double x) { v.push_back(x); }
  bool empty() const { return v.empty(); }
  double Mean() const {
    double s = 0;
    for (double x : v) s += x;
    return v.empty() ? 0.0 : s / static_cast<double>(v.size());
  }
  /// Nearest rank.
  double Percentile(double p) const {
    if (v.empty()) return 0.0;
    std::vector<double> s = v;
    std::sort(s.begin(), s.end());
    size_t rank = static_cast<size_t>(std::ceil(p / 100.0 * static_cast<double>(s.size())));
    return s[std::clamp<size_t>(rank, 1, s.size()) - 1];
  }
  double Max() const { return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()); }
  int Over(double limit) const {
    return static_cast<int>(std::count_if(v.begin(), v.end(), [limit](double x) { return x > limit; }));
  }
};

// --- phase probes ------------------------------------------------------------------------------

struct PhaseTimes {
  double physicsMs = 0, renderMs = 0, layerB2StepMs = 0;
  int steps = 0;
  std::vector<double> stepMs;  // each physics step of the frame
  void Clear() {
    physicsMs = renderMs = layerB2StepMs = 0;
    steps = 0;
    stepMs.clear();
  }
};

// A pair of these brackets systems added between them: the engine drives systems in the order
// added, so an opening probe's hook runs right before theirs and the closing probe's right after.
class Probe final : public engine::EngineSystem {
 public:
  enum class Phase { Physics, Render };
  Probe(PhaseTimes& times, Phase phase, bool opens, Clock::time_point& mark)
      : times_(times), phase_(phase), opens_(opens), mark_(mark) {}

  void FixedStep(float) override {
    if (phase_ != Phase::Physics) return;
    if (opens_) {
      mark_ = Clock::now();
      return;
    }
    const double ms = Ms(Clock::now() - mark_);
    times_.physicsMs += ms;
    times_.stepMs.push_back(ms);
    ++times_.steps;
    if (engine::Physics2DWorld* w = engine::Physics2DWorld::Current())
      times_.layerB2StepMs += static_cast<double>(w->b2world().GetProfile().step);
  }
  void Render(float) override { Stamp(); }
  void EndFrame() override { Stamp(); }

 private:
  void Stamp() {
    if (phase_ != Phase::Render) return;
    if (opens_)
      mark_ = Clock::now();
    else
      times_.renderMs += Ms(Clock::now() - mark_);
  }
  PhaseTimes& times_;
  Phase phase_;
  bool opens_;
  Clock::time_point& mark_;
};

// --- raw Box2D copy of the level's world -------------------------------------------------------

// The game's layer rules without the game: each copied fixture carries its collider's layer + 1
// in its user data (0: no collider, collides with everything, as in the game's own filter).
class LayerFilter final : public b2ContactFilter {
 public:
  engine::LayerCollisionMatrix matrix;
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    const uintptr_t la = a->GetUserData().pointer, lb = b->GetUserData().pointer;
    if (la == 0 || lb == 0) return true;
    return matrix.Collide(static_cast<int>(la) - 1, static_cast<int>(lb) - 1);
  }
};

class RawWorld {
 public:
  int skippedJoints = 0;

  void CopyFrom(const engine::Physics2DWorld& layer) {
    const b2World& src = layer.b2world();
    world_ = std::make_unique<b2World>(src.GetGravity());
    filter_.matrix = layer.layerMatrix();
    world_->SetContactFilter(&filter_);
    world_->SetAllowSleeping(src.GetAllowSleeping());
    world_->SetWarmStarting(src.GetWarmStarting());
    world_->SetContinuousPhysics(src.GetContinuousPhysics());
    world_->SetSubStepping(src.GetSubStepping());
    std::unordered_map<const b2Body*, b2Body*> copies;
    skippedJoints = 0;
    // Lists run newest first; copying them backwards keeps creation order (and so solver order).
    std::vector<const b2Body*> bodies;
    for (const b2Body* b = src.GetBodyList(); b; b = b->GetNext()) bodies.push_back(b);
    for (auto it = bodies.rbegin(); it != bodies.rend(); ++it) copies[*it] = CopyBody(**it);
    std::vector<const b2Joint*> joints;
    for (const b2Joint* j = src.GetJointList(); j; j = j->GetNext()) joints.push_back(j);
    for (auto it = joints.rbegin(); it != joints.rend(); ++it) CopyJoint(**it, copies);
    steps_ = 0;
  }
  bool needsCopy() const { return !world_ || steps_ >= kRecloneSteps; }
  /// Milliseconds of b2World::Step, or a negative value for the step after a copy (not counted).
  double Step() {
    const bool fresh = steps_ == 0;
    ++steps_;
    const engine::Physics2DSettings s;
    const auto t0 = Clock::now();
    world_->Step(0.02f, s.velocityIterations, s.positionIterations);
    const double ms = Ms(Clock::now() - t0);
    return fresh ? -1.0 : ms;
  }

 private:
  b2Body* CopyBody(const b2Body& b) {
    b2BodyDef d;
    d.type = b.GetType();
    d.position = b.GetPosition();
    d.angle = b.GetAngle();
    d.linearVelocity = b.GetLinearVelocity();
    d.angularVelocity = b.GetAngularVelocity();
    d.linearDamping = b.GetLinearDamping();
    d.angularDamping = b.GetAngularDamping();
    d.allowSleep = b.IsSleepingAllowed();
    d.awake = b.IsAwake();
    d.fixedRotation = b.IsFixedRotation();
    d.bullet = b.IsBullet();
    d.enabled = b.IsEnabled();
    d.gravityScale = b.GetGravityScale();
    b2Body* copy = world_->CreateBody(&d);
    std::vector<const b2Fixture*> fixtures;
    for (const b2Fixture* f = b.GetFixtureList(); f; f = f->GetNext()) fixtures.push_back(f);
    for (auto it = fixtures.rbegin(); it != fixtures.rend(); ++it) {
      const b2Fixture& f = **it;
      b2FixtureDef fd;
      fd.shape = f.GetShape();  // CreateFixture clones it
      fd.friction = f.GetFriction();
      fd.restitution = f.GetRestitution();
      fd.restitutionThreshold = f.GetRestitutionThreshold();
      fd.density = f.GetDensity();
      fd.isSensor = f.IsSensor();
      fd.filter = f.GetFilterData();
      if (auto* c = reinterpret_cast<const engine::Collider2D*>(const_cast<b2Fixture&>(f).GetUserData().pointer))
        fd.userData.pointer = static_cast<uintptr_t>(c->gameObject().layer + 1);
      copy->CreateFixture(&fd);
    }
    // The layer sets masses of its own (a capsule's pieces overlap); take them as they are.
    if (b.GetType() == b2_dynamicBody) {
      b2MassData md;
      b.GetMassData(&md);
      copy->SetMassData(&md);
    }
    return copy;
  }
  void CopyJoint(const b2Joint& j, const std::unordered_map<const b2Body*, b2Body*>& copies) {
    if (j.GetType() != e_revoluteJoint) {
      ++skippedJoints;
      return;
    }
    const auto& r = static_cast<const b2RevoluteJoint&>(j);
    b2RevoluteJointDef d;
    d.bodyA = copies.at(const_cast<b2RevoluteJoint&>(r).GetBodyA());
    d.bodyB = copies.at(const_cast<b2RevoluteJoint&>(r).GetBodyB());
    d.localAnchorA = r.GetLocalAnchorA();
    d.localAnchorB = r.GetLocalAnchorB();
    d.referenceAngle = r.GetReferenceAngle();
    d.enableLimit = r.IsLimitEnabled();
    d.lowerAngle = r.GetLowerLimit();
    d.upperAngle = r.GetUpperLimit();
    d.enableMotor = r.IsMotorEnabled();
    d.motorSpeed = r.GetMotorSpeed();
    d.maxMotorTorque = r.GetMaxMotorTorque();
    d.collideConnected = r.GetCollideConnected();
    world_->CreateJoint(&d);
  }

  LayerFilter filter_;
  std::unique_ptr<b2World> world_;
  int steps_ = 0;
};

// --- the stress level --------------------------------------------------------------------------

nlohmann::json Box(const char* name, Vector2 at, Vector2 size, const char* color, int order) {
  return {{"name", name},
          {"position", {at.x, at.y}},
          {"components",
           {{{"type", "BoxCollider2D"}, {"size", {size.x, size.y}}, {"friction", 0.8}},
            {{"type", "ShapeRenderer"}, {"shape", "Box"}, {"size", {size.x, size.y}}, {"color", color},
             {"outlineColor", "#2E3B22"}, {"outlineWidth", 0.06}, {"sortingOrder", order}}}}};
}

// One field in view: the player on the left, ten archers on the ground and ten on a long ledge
// above them, all in sight of the player (enemies do not block each other's sight). The camera
// stands back and its boundary pins it, so every archer and arrow is drawn in every frame.
nlohmann::json StressLevel() {
  using nlohmann::json;
  json objects = json::array();
  objects.push_back({{"template", "level_camera"},
                     {"position", {6, 6, -26}},
                     {"components", {{{"type", "GameCamera"}, {"boundary", {{"center", {6, 6}}, {"extend", {0.5, 0.5}}}}}}}});
  objects.push_back({{"template", "Effects"}});
  objects.push_back(Box("Ground", {6, -3}, {52, 6}, "#6FAF5B", 2));
  objects.push_back(Box("WallLeft", {-19.5f, 9}, {1, 24}, "#5B4636", 2));
  objects.push_back(Box("WallRight", {31.5f, 9}, {1, 24}, "#5B4636", 2));
  objects.push_back(Box("Ledge", {13.2f, 4.2f}, {23, 0.6f}, "#8B6B4A", 2));
  objects.push_back({{"template", "door"}, {"name", "Door"}, {"position", {-16, 0}}});
  objects.push_back({{"template", "player_archer"}, {"name", "Player"}, {"position", {-10, 0}}});
  json enemies = json::array();
  for (int i = 0; i < kStressArchers; ++i) {
    const bool ledge = i % 2 == 1;
    const float x = 3.0f + 2.2f * static_cast<float>(i / 2) + (ledge ? 1.1f : 0.0f);
    char name[16];
    std::snprintf(name, sizeof(name), "Archer%02d", i);
    objects.push_back({{"template", "figure_enemy_archer"},
                       {"name", name},
                       {"position", {x, ledge ? 4.5f : 0.0f}},
                       {"components", {{{"type", "BotArcher"}, {"aimAccuracy", 0.8}, {"avatar", "."}}}}});
    enemies.push_back(std::string("/") + name);
  }
  objects.push_back({{"name", "LevelController"},
                     {"components",
                      {{{"type", "LevelManager"}, {"gameCamera", "/Camera"}, {"playerAvatar", "/Player"},
                        {"enemies", enemies}, {"tapPlayerInput", "."}, {"dragPlayerInput", "."},
                        {"door", "/Door"}, {"coinPrefab", "coin"}},
                       {{"type", "PlayerInput_Tap"}},
                       {{"type", "PlayerInput_Drag"}}}}});
  return objects;
}

void RegisterStressScene(engine::Engine& e) {
  e.scenes().Register(kStressScene, [](engine::Scene& scene) {
    const nlohmann::json objects = StressLevel();
    engine::ObjectBuilder builder(kStressScene, scene, true);
    try {
      for (size_t i = 0; i < objects.size(); ++i)
        builder.BuildTree(objects[i], nullptr, "Object", "objects[" + std::to_string(i) + "]");
      builder.ResolveRefs();
    } catch (const std::exception& ex) {
      std::fprintf(stderr, "level_bench: stress scene: %s\n", ex.what());
      builder.DestroyBuilt();
    }
  });
}

// --- one booted game ---------------------------------------------------------------------------

struct Options {
  float seconds = 20.0f;
  /// Each scene is first played this long untimed (negative: as long as the timed runs), so every
  /// template it spawns is loaded (loaded templates stay for the process) and the runs that count
  /// start warm.
  float warmSeconds = -1.0f;
  uint32_t seed = 1;
  bool render = true, stress = true;
  std::vector<std::string> levels;
  std::string csv, screenshots, json;
  int allocationTrace = -1;  ///< file for the call stacks of blocks allocated in steady play
};

struct RunResult {
  std::string level;
  bool rendered = false;
  std::string error;
  Series frame, update, physics, render;
  double allocationsPerFrame = 0;
  // Steady play: from the second second to the level's end (or the run's), the frames that load
  // and the result screen left out. Operator new and the malloc hook, in total over those frames.
  long long playNews = 0, playMallocs = 0;
  int playFrames = 0;
  int steps = 0;
  float endingAt = -1;  // seconds into the run when the level's end began
  size_t bodies = 0;
  int joints = 0, stuckArrows = 0, stuckAtStart = 0;
  int enemyShots = 0, playerShots = 0;
  double coldMaxMs = 0;  // the longest frame of the untimed first play
  // Geometry the renderers submitted per timed frame (rendered pass only).
  double meshesPerFrame = 0, trianglesPerFrame = 0, verticesPerFrame = 0;
  // Raw Box2D against the layer, per physics step (first pass only).
  Series layerStep, rawStep;
  double layerB2StepMs = 0;
  int skippedJoints = 0;
};

class GameRun {
 public:
  GameRun(const Options& o, bool render) {
    engine::Application::SetHeadless(!render);
    engine::Settings::Bind(&settings_);
    platform::Analytics::Bind(&analytics_);
    engine::EngineOptions eo;
    eo.seed = o.seed;
    engine_ = std::make_unique<engine::Engine>(eo);
    engine_->AddSystem(&physicsOpen_);
    install_ = std::make_unique<app::GameInstall>(*engine_, appOptions_);
    engine_->AddSystem(&physicsClose_);
    RegisterStressScene(*engine_);
    if (render) {
      std::string why;
      backend_ = engine::SdlOffscreenBackend::Create(kWidth, kHeight, &why);
      if (!backend_) {
        error_ = "no offscreen backend: " + why;
        return;
      }
      engine_->AddSystem(&renderOpen_);
      render_ = std::make_unique<engine::RenderSystem>(backend_.get());
      ui_ = std::make_unique<engine::UiSystem>(backend_.get());
      engine_->AddSystem(render_.get());
      engine_->AddSystem(ui_.get());
      engine_->AddSystem(&renderClose_);
    } else {
      ui_ = std::make_unique<engine::UiSystem>(nullptr);
      engine_->AddSystem(ui_.get());
    }
    engine::Screen::SetSize(kWidth, kHeight, 1.0f);
  }
  ~GameRun() {
    // Game objects go before the devices whose textures they hold.
    install_.reset();
    engine_.reset();
    ui_.reset();
    render_.reset();
    backend_.reset();
    platform::Analytics::Bind(nullptr);
    engine::Settings::Bind(nullptr);
  }
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  const std::string& error() const { return error_; }
  std::string SceneName() { return engine_->scenes().ActiveScene().name(); }
  void Frame() { engine_->Frame(kFrame); }
  template <class Pred>
  bool RunUntil(Pred pred, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
      if (pred()) return true;
      Frame();
    }
    return pred();
  }

  /// A returning player (notice accepted, tutorial done) goes from the menu into `scene`.
  game::LevelManager* EnterLevel(const std::string& scene) {
    settings_.SetInt("GDPR", 1);
    game::PlayerData seed = game::PlayerData::LoadPlayerData(0);
    seed.SetLevelProgress_Command(1);
    std::string why;
    if (!engine_->scenes().LoadSceneNow("Main", &why)) return Fail("cannot load Main: " + why);
    if (!RunUntil([&] { return SceneName() == "Menu"; }, 10.0f)) return Fail("no menu, stuck in " + SceneName());
    if (g_clipsAtFirstMenu < 0) g_clipsAtFirstMenu = game::SoundBank::CachedCount();
    game::GameManager* gm = game::GameManager::Instance;
    if (!gm) return Fail("no game controller");
    gm->PlayDebugLevel(scene);
    if (!RunUntil([&] { return SceneName() == scene; }, 10.0f)) return Fail("level did not load, in " + SceneName());
    if (!RunUntil([] { return game::LevelManager::Instance != nullptr; }, 2.0f)) return Fail("no level controller");
    for (int i = 0; i < 2; ++i) Frame();
    return game::LevelManager::Instance;
  }

  PhaseTimes& phases() { return phases_; }
  const engine::RenderBackend* backend() const { return backend_.get(); }
  bool WriteScreenshot(const std::string& path, std::string* why) {
    return backend_ && backend_->SavePng(path, why);
  }

 private:
  game::LevelManager* Fail(std::string why) {
    error_ = std::move(why);
    return nullptr;
  }

  std::string error_;
  engine::MemorySettings settings_;
  platform::RecordingAnalytics analytics_;
  app::AppOptions appOptions_;
  PhaseTimes phases_;
  Clock::time_point physicsMark_, renderMark_;
  Probe physicsOpen_{phases_, Probe::Phase::Physics, true, physicsMark_};
  Probe physicsClose_{phases_, Probe::Phase::Physics, false, physicsMark_};
  Probe renderOpen_{phases_, Probe::Phase::Render, true, renderMark_};
  Probe renderClose_{phases_, Probe::Phase::Render, false, renderMark_};
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<app::GameInstall> install_;
  std::unique_ptr<engine::SdlOffscreenBackend> backend_;
  std::unique_ptr<engine::RenderSystem> render_;
  std::unique_ptr<engine::UiSystem> ui_;
};

// Counts loosed arrows by looking at each archer's current arrow every few frames: a loosed arrow
// stays current until it lands, and flights last far longer than the sampling gap.
class ShotCounter {
 public:
  static constexpr int kEvery = 5;
  void Sample(const game::LevelManager& level, RunResult& r) {
    if (game::AvatarArcher* player = level.playerAvatar.get()) r.playerShots += Count(player);
    for (const engine::Ref<game::Bot>& bot : level.enemies)
      if (bot) r.enemyShots += Count(dynamic_cast<game::AvatarArcher*>(bot->avatar.get()));
  }

 private:
  int Count(game::AvatarArcher* archer) {
    if (!archer) return 0;
    game::Arrow* a = archer->CurrentArrow();
    if (!a || !a->IsFlying()) return 0;
    game::Arrow*& last = lastFlying_[archer];
    if (last == a) return 0;
    last = a;
    return 1;
  }
  std::unordered_map<const game::AvatarArcher*, game::Arrow*> lastFlying_;
};

int StuckArrows() {
  int n = 0;
  for (game::Arrow* a : engine::Engine::Get().FindObjectsOfType<game::Arrow>())
    n += a->attachedTransform() != nullptr;
  return n;
}

// Looses arrows from just outside their targets, so each lands where a real shot would stick:
// the ground, the walls, the ledge and the archers' bodies. They never shrink away nor fly back.
void ShootStuckArrows(GameRun& run, game::LevelManager& level) {
  game::AvatarArcher* owner = level.playerAvatar.get();
  std::vector<engine::Collider2D*> parts;
  for (const engine::Ref<game::Bot>& bot : level.enemies)
    if (bot && bot->avatar)
      for (engine::Collider2D* c : bot->avatar->gameObject().GetComponentsInChildren<engine::Collider2D>())
        if (!c->isTrigger()) parts.push_back(c);
  std::mt19937 rng(7);
  auto uniform = [&rng](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
  struct Shot {
    Vector2 target, from;
  };
  std::vector<Shot> shots;
  for (int i = 0; i < kStressArrows; ++i) {
    Vector2 target, from;
    switch (i % 5) {
      case 0:
      case 1: {  // the ground, from above and the left
        target = {uniform(-5.0f, 28.0f), 0.0f};
        from = target + Vector2(-0.8f, 1.2f);
        break;
      }
      case 2: {  // a wall or the ledge's top
        if (i % 2 == 0) {
          target = {31.0f, uniform(1.0f, 18.0f)};
          from = target + Vector2(-1.4f, 0.3f);
        } else {
          target = {uniform(2.0f, 24.5f), 4.5f};
          from = target + Vector2(-0.6f, 1.3f);
        }
        break;
      }
      default: {  // a body part
        if (parts.empty()) continue;
        const engine::Collider2D* part = parts[static_cast<size_t>(rng() % parts.size())];
        const Vector3 p = part->transform().position();
        target = {p.x, p.y};
        const float a = uniform(100.0f, 170.0f) * engine::Mathf::Deg2Rad;
        from = target + Vector2(std::cos(a), std::sin(a)) * 1.2f;
        break;
      }
    }
    shots.push_back({target, from});
  }
  // The setup brings its own arrows: taken out of the player's reserve, they would leave the
  // player building arrows inside the timed frames, which no real level does.
  if (const engine::Template* arrowTemplate = engine::Templates::Find("arrow"))
    engine::ObjectPool::Reserve(*arrowTemplate, shots.size());
  // A few per frame, as a volley would arrive.
  for (size_t i = 0; i < shots.size(); ++i) {
    engine::SceneObject* o = engine::ObjectPool::Spawn("arrow", {shots[i].from.x, shots[i].from.y, 0.0f});
    game::Arrow* arrow = o ? o->GetComponent<game::Arrow>() : nullptr;
    if (!arrow) break;
    arrow->despawnTime = game::LevelManager::kForever;
    arrow->pickupDistance = 0.0f;
    arrow->OnSpawned();  // takes the despawn time just set
    arrow->SetPositionAndVelocity(shots[i].from, (shots[i].target - shots[i].from).normalized() * 20.0f);
    arrow->Shoot(owner);
    if (i % 20 == 19) run.Frame();
  }
  for (int i = 0; i < 30; ++i) run.Frame();
}

struct Pass {
  bool render = false;
  bool compareRaw = false;
  float seconds = 20.0f;
  bool timed = false;  ///< a run that counts (not the warm-up): its allocations may be traced
};

RunResult RunLevel(const Options& o, const std::string& scene, Pass pass, std::FILE* csv) {
  const bool render = pass.render;
  RunResult r;
  r.level = scene;
  r.rendered = render;
  GameRun run(o, render);
  if (!run.error().empty()) {
    r.error = run.error();
    return r;
  }
  game::LevelManager* level = run.EnterLevel(scene);
  if (!level) {
    r.error = run.error();
    return r;
  }
  engine::Ref<game::LevelManager> levelRef(level);
  if (game::AvatarArcher* player = level->playerAvatar.get()) player->SetHealth(kUndying, kUndying);
  const bool stress = scene == kStressScene;
  if (stress) {
    for (const engine::Ref<game::Bot>& bot : level->enemies)
      if (bot && bot->avatar) bot->avatar->SetHealth(kUndying, kUndying);
    ShootStuckArrows(run, *level);
    r.stuckAtStart = StuckArrows();
  }

  app::AutoplayOptions play;
  play.skipMenus = true;
  app::Autoplay autoplay(play);
  ShotCounter shots;
  RawWorld raw;
  engine::Physics2DWorld* physics = engine::Physics2DWorld::Current();
  const int frames = static_cast<int>(std::lround(pass.seconds * 60.0f));
  const engine::RenderBackend::GeometryCount geometry0 =
      run.backend() ? run.backend()->Geometry() : engine::RenderBackend::GeometryCount{};
  for (int f = 0; f < frames; ++f) {
    game::LevelManager* lm = levelRef.get();
    // Once the level ends the autoplayer would press on into the next one; the run stays.
    if (lm && !lm->ending()) autoplay.BeforeFrame();
    else if (r.endingAt < 0) r.endingAt = static_cast<float>(f) / 60.0f;
    run.phases().Clear();
    const long long allocs0 = g_allocations.load(std::memory_order_relaxed);
    const long long mallocs0 = g_mallocs.load(std::memory_order_relaxed);
    const bool steady = f >= 60 && r.endingAt < 0;  // the frames counted below
    if (steady && pass.timed) g_traceFd = o.allocationTrace;
    const auto t0 = Clock::now();
    run.Frame();
    g_traceFd = -1;
    const double ms = Ms(Clock::now() - t0);
    const long long news = g_allocations.load(std::memory_order_relaxed) - allocs0;
    r.allocationsPerFrame += static_cast<double>(news);
    if (steady) {
      r.playNews += news;
      r.playMallocs += g_mallocs.load(std::memory_order_relaxed) - mallocs0;
      ++r.playFrames;
    }
    const PhaseTimes& p = run.phases();
    r.frame.Add(ms);
    r.physics.Add(p.physicsMs);
    if (render) r.render.Add(p.renderMs);
    r.update.Add(ms - p.physicsMs - p.renderMs);
    r.steps += p.steps;
    if (f % ShotCounter::kEvery == 0)
      if (game::LevelManager* now = levelRef.get()) shots.Sample(*now, r);
    if (csv)
      std::fprintf(csv, "%s,%s,%d,%.4f,%.4f,%.4f,%.4f,%d\n", scene.c_str(), render ? "rendered" : "headless", f, ms,
                   ms - p.physicsMs - p.renderMs, p.physicsMs, p.renderMs, p.steps);

    if (!pass.compareRaw || !physics) continue;
    r.layerB2StepMs += p.layerB2StepMs;
    for (int s = 0; s < p.steps; ++s) {
      r.layerStep.Add(p.stepMs[static_cast<size_t>(s)]);
      if (raw.needsCopy()) raw.CopyFrom(*physics);
      const double rawMs = raw.Step();
      if (rawMs >= 0) r.rawStep.Add(rawMs);
    }
    r.skippedJoints = raw.skippedJoints;
  }
  r.allocationsPerFrame /= frames > 0 ? frames : 1;
  if (run.backend() && frames > 0) {
    const engine::RenderBackend::GeometryCount& g = run.backend()->Geometry();
    r.meshesPerFrame = static_cast<double>(g.meshes - geometry0.meshes) / frames;
    r.trianglesPerFrame = static_cast<double>(g.triangles - geometry0.triangles) / frames;
    r.verticesPerFrame = static_cast<double>(g.vertices - geometry0.vertices) / frames;
  }
  if (physics) {
    r.bodies = physics->bodyCount();
    r.joints = physics->b2world().GetJointCount();
  }
  r.stuckArrows = StuckArrows();
  if (!autoplay.error().empty()) r.error = "autoplay: " + autoplay.error();
  if (render && !o.screenshots.empty()) {
    std::string why;
    const std::string path = o.screenshots + "/" + scene + ".png";
    if (!run.WriteScreenshot(path, &why)) std::fprintf(stderr, "level_bench: %s: %s\n", path.c_str(), why.c_str());
  }
  return r;
}

// --- report ------------------------------------------------------------------------------------

std::string CpuModel() {
  std::ifstream in("/proc/cpuinfo");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("model name", 0) == 0) {
      auto colon = line.find(':');
      return colon == std::string::npos ? line : line.substr(colon + 2);
    }
  return "unknown";
}

std::string LoadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string a, b, c;
  in >> a >> b >> c;
  return a + " " + b + " " + c;
}

std::string When(float seconds) {
  if (seconds < 0) return "-";
  char buf[16];
  std::snprintf(buf, sizeof(buf), "%.1f s", static_cast<double>(seconds));
  return buf;
}

void PrintFrameTable(const std::vector<RunResult>& results, bool rendered) {
  if (rendered)
    std::printf("\n| level | frame mean | frame p99 | max | > 16.6 ms | update mean | physics mean | render mean | render p99 | end began |\n"
                "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
  else
    std::printf("\n| level | frame mean | frame p99 | max | > 16.6 ms | update mean | physics mean | physics p99 | allocs/frame | bodies | joints | shots player / enemies | stuck arrows start / end | end began | cold max |\n"
                "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
  for (const RunResult& r : results) {
    if (r.rendered != rendered) continue;
    if (!r.error.empty() && r.frame.empty()) {
      std::printf("| %s | %s |\n", r.level.c_str(), r.error.c_str());
      continue;
    }
    if (rendered)
      std::printf("| %s | %.3f | %.3f | %.2f | %d | %.3f | %.3f | %.3f | %.3f | %s |\n", r.level.c_str(),
                  r.frame.Mean(), r.frame.Percentile(99), r.frame.Max(), r.frame.Over(kBudgetMs), r.update.Mean(),
                  r.physics.Mean(), r.render.Mean(), r.render.Percentile(99), When(r.endingAt).c_str());
    else
      std::printf("| %s | %.3f | %.3f | %.2f | %d | %.3f | %.3f | %.3f | %.0f | %zu | %d | %d / %d | %d / %d | %s | %.2f |\n",
                  r.level.c_str(), r.frame.Mean(), r.frame.Percentile(99), r.frame.Max(), r.frame.Over(kBudgetMs),
                  r.update.Mean(), r.physics.Mean(), r.physics.Percentile(99), r.allocationsPerFrame, r.bodies, r.joints,
                  r.playerShots, r.enemyShots, r.stuckAtStart, r.stuckArrows, When(r.endingAt).c_str(), r.coldMaxMs);
  }
}

void PrintGeometryTable(const std::vector<RunResult>& results) {
  std::printf("\n| level | meshes | triangles | vertices |\n|---|---:|---:|---:|\n");
  for (const RunResult& r : results)
    if (r.rendered && r.error.empty())
      std::printf("| %s | %.0f | %.0f | %.0f |\n", r.level.c_str(), r.meshesPerFrame, r.trianglesPerFrame,
                  r.verticesPerFrame);
}

void PrintRawTable(const std::vector<RunResult>& results) {
  std::printf("\n| level | bodies | layer steps | layer FixedStep mean | layer p99 | its own b2World::Step | raw steps timed | raw b2World::Step mean | raw p99 | layer / raw | layer / own Step |\n"
              "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
  for (const RunResult& r : results) {
    if (r.rendered || r.rawStep.empty()) continue;
    const double layerMean = r.layerStep.Mean(), rawMean = r.rawStep.Mean();
    const double own = r.steps > 0 ? r.layerB2StepMs / r.steps : 0.0;
    std::printf("| %s | %zu | %zu | %.3f | %.3f | %.3f | %zu | %.3f | %.3f | %.2f | %.2f |\n", r.level.c_str(), r.bodies,
                r.layerStep.v.size(), layerMean, r.layerStep.Percentile(99), own, r.rawStep.v.size(), rawMean,
                r.rawStep.Percentile(99), rawMean > 0 ? layerMean / rawMean : 0.0, own > 0 ? layerMean / own : 0.0);
    if (r.skippedJoints > 0) std::printf("(%s: %d joints of other kinds not copied)\n", r.level.c_str(), r.skippedJoints);
  }
}

bool WriteJson(const std::string& path, const std::vector<RunResult>& results) {
  std::ofstream out(path);
  for (const RunResult& r : results) {
    const double layer = r.layerStep.Mean(), raw = r.rawStep.Mean();
    nlohmann::json j = {{"level", r.level},
                        {"stress", r.level == kStressScene},
                        {"rendered", r.rendered},
                        {"error", r.error},
                        {"frames", r.frame.v.size()},
                        {"frame_mean_ms", r.frame.Mean()},
                        {"frame_p99_ms", r.frame.Percentile(99)},
                        {"frame_max_ms", r.frame.Max()},
                        {"play_frames", r.playFrames},
                        {"play_news", r.playNews},
                        {"play_mallocs", r.playMallocs},
                        {"layer_over_raw", raw > 0 ? layer / raw : 0.0},
                        {"triangles_per_frame", r.trianglesPerFrame},
                        {"vertices_per_frame", r.verticesPerFrame}};
    out << j.dump() << "\n";
  }
  out << nlohmann::json{{"sound_clips_at_menu", g_clipsAtFirstMenu}, {"sound_clips", game::SoundBank::All().size()}}.dump()
      << "\n";
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  CLI::App cli{"Blinkbow level frame costs, headless, 1/60 s frames"};
  cli.add_option("--seconds", o.seconds, "seconds of play timed per level and pass")->check(CLI::Range(1.0f, 600.0f));
  cli.add_option("--seed", o.seed, "the engine's random seed");
  cli.add_option("--warm-up", o.warmSeconds, "untimed seconds of play per scene before the timed runs (default: --seconds)")
      ->check(CLI::Range(-1.0f, 600.0f));
  cli.add_option("--csv", o.csv, "write every timed frame here (level,pass,frame,total,update,physics,render,steps)");
  cli.add_option("--json", o.json, "write one JSON object per run here (scripts/bench-goals reads it)");
  cli.add_option("--screenshots", o.screenshots, "folder for a PNG of each level's last rendered frame");
  cli.add_option("--level", o.levels, "only these scenes (repeatable; 'Stress' for the stress level)");
  bool noRender = false, noStress = false;
  cli.add_flag("--no-render", noRender, "skip the offscreen rendering pass");
  cli.add_flag("--no-stress", noStress, "skip the stress level");
  std::string tracePath;
  cli.add_option("--trace-allocations", tracePath,
                 "write the call stack of every block allocated in steady play here (scripts/alloc-trace reads it)");
  CLI11_PARSE(cli, argc, argv);
  o.render = !noRender;
  o.stress = !noStress;
  if (!tracePath.empty() && (o.allocationTrace = OpenAllocationTrace(tracePath.c_str())) < 0) {
    std::fprintf(stderr, "level_bench: cannot write %s\n", tracePath.c_str());
    return 2;
  }

  std::vector<std::string> scenes = o.levels;
  if (scenes.empty()) {
    std::string error;
    const auto config = game::GameConfig::LoadFile((engine::AssetPaths::Root() / game::GameConfig::kAssetPath).string(), &error);
    if (!config) {
      std::fprintf(stderr, "level_bench: %s\n", error.c_str());
      return 2;
    }
    for (const auto* list : {&config->tutorialLevels, &config->levels})
      for (const game::SceneReference& ref : *list) scenes.push_back(game::GameManager::SceneNameOf(ref.path));
    if (o.stress) scenes.push_back(kStressScene);
  }

  std::printf("level_bench: %u hardware threads, %s; load average %s; %.0f s per level and pass, seed %u\n",
              std::thread::hardware_concurrency(), CpuModel().c_str(), LoadAverage().c_str(),
              static_cast<double>(o.seconds), o.seed);
  std::FILE* csv = nullptr;
  if (!o.csv.empty()) {
    csv = std::fopen(o.csv.c_str(), "w");
    if (!csv) {
      std::fprintf(stderr, "level_bench: cannot write %s\n", o.csv.c_str());
      return 2;
    }
    std::fprintf(csv, "level,pass,frame,total_ms,update_ms,physics_ms,render_ms,steps\n");
  }
  std::unordered_map<std::string, double> coldMax;
  if (o.warmSeconds < 0) o.warmSeconds = o.seconds;
  if (o.warmSeconds > 0)
    for (const std::string& scene : scenes) {
      std::fprintf(stderr, "level_bench: %s (warm-up)...\n", scene.c_str());
      coldMax[scene] = RunLevel(o, scene, {.seconds = o.warmSeconds}, nullptr).frame.Max();
    }
  std::vector<RunResult> results;
  for (bool render : {false, true}) {
    if (render && !o.render) continue;
    for (const std::string& scene : scenes) {
      std::fprintf(stderr, "level_bench: %s%s...\n", scene.c_str(), render ? " (rendered)" : "");
      results.push_back(RunLevel(o, scene, {.render = render, .compareRaw = !render, .seconds = o.seconds, .timed = true}, csv));
      results.back().coldMaxMs = coldMax.count(scene) ? coldMax[scene] : 0.0;
      if (!results.back().error.empty()) std::fprintf(stderr, "level_bench: %s: %s\n", scene.c_str(), results.back().error.c_str());
    }
  }
  if (csv) std::fclose(csv);
  if (!o.json.empty() && !WriteJson(o.json, results)) {
    std::fprintf(stderr, "level_bench: cannot write %s\n", o.json.c_str());
    return 2;
  }
  std::printf("\nUpdate + physics (ms per frame; budget %.1f ms):\n", kBudgetMs);
  PrintFrameTable(results, false);
  if (o.render) {
    std::printf("\nWith offscreen rendering at %dx%d (ms per frame):\n", kWidth, kHeight);
    PrintFrameTable(results, true);
    std::printf("\nGeometry submitted per rendered frame (mean):\n");
    PrintGeometryTable(results);
  }
  std::printf("\nPhysics per step (ms), our layer against the same bodies on raw Box2D:\n");
  PrintRawTable(results);
  std::printf("\nload average after the run: %s\n", LoadAverage().c_str());
  return 0;
}
