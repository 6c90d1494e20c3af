#pragma once
// The engine: owns time, scenes, routines, tweens and systems, and runs the frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/EngineSystem.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/TweenManager.hpp"

namespace engine {

class Component;
class SceneObject;
class Scene;

struct EngineOptions {
  float fixedDeltaTime = 0.02f;
  uint32_t seed = 1;
};

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The engine of this run (the last one constructed and still alive).
  static Engine& Get();
  static bool Exists();

  /// Runs one frame of realDt seconds (see the order in Engine.cpp).
  void Frame(float realDt);

  SceneManager& scenes() { return scenes_; }
  RoutineScheduler& routines() { return routines_; }
  TweenManager& tweens() { return tweens_; }
  Scene& ActiveScene();

  /// Systems are driven in the order added; the engine does not own them.
  void AddSystem(EngineSystem* system);
  void RemoveSystem(EngineSystem* system);

  /// Deferred to the end of the frame.
  void Destroy(SceneObject* obj);
  void Destroy(Component* c);
  /// Immediate; for scene teardown and tests.
  void DestroyImmediate(SceneObject* obj);

  /// Runs queued destroys now when no frame and no hook is running (the object model calls it
  /// when its outermost hook returns).
  void FlushDestroysOutsideFrame();
  /// Tears down every object of a scene at once (scene switches).
  void DestroySceneObjects(Scene& scene);
  void NotifySceneUnloading(Scene& scene);

  /// Runs once, after the current frame's destroys (or at once when no frame is running).
  void AfterFrame(std::function<void()> fn) { afterFrame_.push_back(std::move(fn)); }

  size_t componentCount() const { return liveComponents_; }
  /// Live components whose class overrides this hook (one Component::k...Hook bit).
  size_t ComponentsWithHook(unsigned hook) const {
    for (unsigned b = 0; b < kHookBits; ++b)
      if (hook == (1u << b)) return hookUsers_[b];
    return 0;
  }
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (Component* c : components_)
      if (auto* t = dynamic_cast<T*>(c); t && Visible(c, includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Component* c : components_)
      if (auto* t = dynamic_cast<T*>(c); t && Visible(c, includeInactive)) out.push_back(t);
    return out;
  }

 private:
  friend class SceneObject;
  friend class SceneManager;
  void Register(Component* c);
  void Unregister(Component* c);
  bool Visible(const Component* c, bool includeInactive) const;
  void RunPendingStarts();
  void FlushDestroys();
  void TearDown(SceneObject* obj);
  /// OnDisable, routines stopped, OnDestroy, tweens killed, unregistered.
  void EndComponent(Component* c);
  void ForEachLive(std::vector<Component*>& list, void (Component::*hook)());
  void CompactComponents();

  SceneManager scenes_;
  RoutineScheduler routines_;
  TweenManager tweens_;
  std::vector<EngineSystem*> systems_;
  std::vector<Component*> components_;  // creation order; null where destroyed until compacted
  // Per frame hook (FixedUpdate, Update, LateUpdate): the components whose class overrides it,
  // in the same order and nulled alike.
  std::vector<Component*> hookLists_[3];
  static constexpr unsigned kHookBits = 9;
  size_t hookUsers_[kHookBits] = {};
  size_t liveComponents_ = 0;
  bool needsCompact_ = false;
  std::vector<Ref<Component>> pendingStarts_;
  std::vector<Ref<SceneObject>> destroyObjects_;
  std::vector<Ref<Component>> destroyComponents_;
  static constexpr std::size_t kDestroyRoom = 16;
  std::vector<std::function<void()>> afterFrame_;
  double accumulator_ = 0;
  bool inFrame_ = false;
};

}  // namespace engine
