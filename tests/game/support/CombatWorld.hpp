/*
 * Sets up a small combat scene for tests and offers helpers to place boxes, loose arrows and step
 * frames. The constructor empties the static template, pool, effect and counter stores before it
 * registers its own templates, because those stores outlive a single fixture. An EffectsManager is
 * then created and given the names of the effect templates, while arrows are spawned from the pool
 * by name. Since the stores are shared, two of these worlds must not be in use at the same time.
 */
#pragma once
// A headless world with 2D physics and the combat templates built in code: "arrow", the
// "health_blue" bar, the "spark" hit particle and "arrow_hit". Effects count their spawns.
#include <map>
#include <memory>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/ObjectPool.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Template.hpp"
#include "engine/core/TweenManager.hpp"
#include "engine/physics2d/BoxCollider2D.hpp"
#include "engine/physics2d/Physics2DWorld.hpp"
#include "engine/physics2d/Rigidbody2D.hpp"
#include "engine/render/WorldText.hpp"
#include "game/combat/Arrow.hpp"
#include "game/combat/Avatar.hpp"
#include "game/combat/EventDispatcher.hpp"
#include "game/combat/HealthBarVisual.hpp"
#include "game/effects/EffectObject.hpp"
#include "game/effects/EffectsManager.hpp"
#include "support/TestWorld.hpp"

namespace testing_support {

/// Counts how often each effect template was taken from the pool.
class SpawnCounter : public engine::Component {
 public:
  ENGINE_COMPONENT(SpawnCounter)
  static std::map<std::string, int>& Counts() {
    // One map serves every instance and every world in the process, so the CombatWorld constructor
    // has to clear it.
    static std::map<std::string, int> counts;
    return counts;
  }
  // The key is the object's name, which the template sets to its own name, so a test can look up
  // Counts()["spark"].
  void OnSpawned() override { ++Counts()[gameObject().name]; }
};

class CombatWorld {
 public:
  explicit CombatWorld(engine::Vector2 gravity = {0.0f, -9.81f})
      : physics(w.engine(), engine::Physics2DSettings{.gravity = gravity}) {
    engine::Templates::Clear();
    engine::ObjectPool::Clear();
    game::EffectsManager::ClearCache();
    SpawnCounter::Counts().clear();
    using engine::Scene;
    using engine::Transform;
    for (const char* name : {"spark", "arrow_hit"}) {
      // The lambda copies the pointer, not the text; this is sound because the names are string
      // literals, which live as long as the program.
      engine::Templates::Register(name, [name](Scene& s, Transform* parent, std::string&) {
        engine::SceneObject* o = s.CreateObject(name, parent);
        o->AttachDeferred(std::make_unique<game::EffectObject>());
        o->AttachDeferred(std::make_unique<SpawnCounter>());
        return o;
      });
    }
    engine::Templates::Register("health_blue", [](Scene& s, Transform* parent, std::string&) {
      engine::SceneObject* o = s.CreateObject("health_blue", parent);
      // The bar's parts are wired by hand here, since no asset file fills the fields.
      auto* bar = static_cast<game::HealthBarVisual*>(o->AttachDeferred(std::make_unique<game::HealthBarVisual>()));
      bar->sliderMid = &s.CreateObject("Mid", &o->transform())->transform();
      bar->sliderTop = &s.CreateObject("Top", &o->transform())->transform();
      engine::SceneObject* text = s.CreateObject("Text", &o->transform());
      bar->healthText = static_cast<engine::WorldText*>(text->AttachDeferred(std::make_unique<engine::WorldText>()));
      return o;
    });
    engine::Templates::Register("arrow", [](Scene& s, Transform* parent, std::string&) {
      engine::SceneObject* o = s.CreateObject("arrow", parent);
      o->AttachDeferred(std::make_unique<game::Arrow>());
      return o;
    });
    auto* m = w.Create("Effects")->AddComponent<game::EffectsManager>();
    for (const char* n : {"spark", "arrow_hit", "health_blue"}) m->effectPrefabs.push_back({n});
  }
  // This body runs before the members are destroyed, so the templates are gone while the engine
  // still exists.
  ~CombatWorld() {
    engine::Templates::Clear();
    game::EffectsManager::ClearCache();
  }

  /// A static box, or a dynamic one when mass > 0.
  engine::SceneObject* Box(const std::string& name, engine::Vector2 pos, engine::Vector2 size, float mass = 0.0f,
                           engine::Transform* parent = nullptr) {
    engine::SceneObject* o = w.Create(name, parent);
    o->transform().SetPosition(engine::Vector3(pos.x, pos.y, 0.0f));
    if (mass > 0.0f) {
      auto* rb = o->AddComponent<engine::Rigidbody2D>();
      rb->SetMass(mass);
    }
    o->AddComponent<engine::BoxCollider2D>()->SetSize(size);
    return o;
  }

  /// An arrow from the pool, loosed from pos with vel.
  game::Arrow* Shoot(engine::Vector2 pos, engine::Vector2 vel, game::Avatar* owner = nullptr,
                     float travelSpeedModifier = 1.0f) {
    engine::SceneObject* o = engine::ObjectPool::Spawn("arrow", engine::Vector3(pos.x, pos.y, 0.0f));
    auto* a = o->GetComponent<game::Arrow>();
    // Written on each call, even at the default 1, so a reused arrow does not keep the modifier of
    // an earlier shot. Shoot comes last, once place and velocity are set.
    a->travelSpeedModifier = travelSpeedModifier;
    a->SetPositionAndVelocity(pos, vel);
    a->Shoot(owner);
    return a;
  }

  /// Runs frames until pred holds or `maxFrames` ran; the frames run.
  template <class Pred>
  int FramesUntil(Pred pred, int maxFrames = 600) {
    // The condition is tested before each frame, so 0 means it held at once. A result of maxFrames
    // can mean a timeout or success on the last frame; test the condition again to tell them
    // apart.
    int n = 0;
    while (!pred() && n < maxFrames) w.Frames(1), ++n;
    return n;
  }

  // Must stay declared before physics, which is constructed from this world's engine and destroyed
  // before it.
  TestWorld w;
  engine::Physics2DWorld physics;
};

}  // namespace testing_support
