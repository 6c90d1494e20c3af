#include "engine/core/Engine.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/BlockPool.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/ObjectPool.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/ScratchList.hpp"
#include "engine/core/Time.hpp"

namespace engine {

namespace {
Engine* g_engine = nullptr;
}

Engine::Engine(EngineOptions options) {
  g_engine = this;
  Time::s_ = Time::State{};
  Time::SetFixedDeltaTime(options.fixedDeltaTime);
  Random::InitState(options.seed);
  Input::Reset();
  ObjectPool::Clear();
  RoutineScheduler::Bind(&routines_);
  TweenManager::Bind(&tweens_);
  // A level's play keeps 10-30 routine frames and tween cores of each size alive at once: the
  // pool starts with room for more, so their first highs in play take no heap block.
  for (std::size_t size = 64; size <= 512; size += 64) BlockPool::Reserve(size, 64);
  // The destroy queues and the lists they are swapped with have room from the start: the
  // first destroys of play (a tracker at a death, a controls change) grow nothing.
  destroyObjects_.reserve(kDestroyRoom);
  destroyComponents_.reserve(kDestroyRoom);
  ScratchList<Ref<SceneObject>> swappedObjects;
  swappedObjects.get().reserve(kDestroyRoom);
  ScratchList<Ref<Component>> swappedComponents;
  swappedComponents.get().reserve(kDestroyRoom);
}

Engine::~Engine() {
  inFrame_ = false;
  DestroySceneObjects(scenes_.ActiveScene());
  DestroySceneObjects(scenes_.KeepAliveScene());
  if (scenes_.background_) DestroySceneObjects(*scenes_.background_->staging);
  RoutineScheduler::Bind(nullptr);
  TweenManager::Bind(nullptr);
  if (g_engine == this) g_engine = nullptr;
}

Engine& Engine::Get() { return *g_engine; }
bool Engine::Exists() { return g_engine != nullptr; }
Scene& Engine::ActiveScene() { return scenes_.ActiveScene(); }

void Engine::AddSystem(EngineSystem* s) {
  if (std::find(systems_.begin(), systems_.end(), s) == systems_.end()) systems_.push_back(s);
}
void Engine::RemoveSystem(EngineSystem* s) { systems_.erase(std::remove(systems_.begin(), systems_.end(), s), systems_.end()); }

void Engine::Register(Component* c) {
  components_.push_back(c);
  if (c->hooks_ == Component::kUnknownHooks) c->hooks_ = c->FrameHooks() | c->ContactHooks();
  const unsigned hooks = c->hooks_;
  for (unsigned h = 0; h < 3; ++h)
    if (hooks & (1u << h)) hookLists_[h].push_back(c);
  for (unsigned b = 0; b < kHookBits; ++b)
    if (hooks & (1u << b)) ++hookUsers_[b];
  ++liveComponents_;
}

void Engine::Unregister(Component* c) {
  // Destroyed components are nulled in place; the list is compacted after the frame's destroys.
  auto it = std::find(components_.begin(), components_.end(), c);
  if (it != components_.end()) {
    *it = nullptr;
    --liveComponents_;
    needsCompact_ = true;
    const unsigned hooks = c->hooks_;
    for (unsigned b = 0; b < kHookBits; ++b)
      if (hooks & (1u << b)) --hookUsers_[b];
    for (unsigned h = 0; h < 3; ++h) {
      if (!(hooks & (1u << h))) continue;
      auto& list = hookLists_[h];
      if (auto at = std::find(list.begin(), list.end(), c); at != list.end()) *at = nullptr;
    }
  }
}

bool Engine::Visible(const Component* c, bool includeInactive) const {
  if (!c || c->destroyed_ || !c->owner_ || c->owner_->destroyed() || c->owner_->awakenPending_) return false;
  return includeInactive || c->owner_->activeInHierarchy();
}

void Engine::RunPendingStarts() {
  // Start runs once, before a component's first fixed update or update, in enable order.
  for (size_t i = 0; i < pendingStarts_.size(); ++i) {
    Component* c = pendingStarts_[i].get();
    if (!c || c->started_ || !c->enableCalled_) continue;
    c->started_ = true;
    c->Start();
  }
  pendingStarts_.clear();
}

void Engine::ForEachLive(std::vector<Component*>& list, void (Component::*hook)()) {
  // Components added during the pass wait for the next one.
  size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (c && c->started_ && c->enableCalled_ && !c->destroyed_) (c->*hook)();
  }
}

// The frame, in order:
//  1. time advances; queued input events become input state; systems route pointers;
//     a background scene build takes its step;
//  2. fixed steps while the scaled-time accumulator holds one (at most maximumDeltaTime of
//     steps): components' FixedUpdate, routines waiting for a fixed step, then the systems'
//     fixed step (physics, then its queued contact callbacks);
//  3. Start for newly enabled components, Update, routines (frame, seconds, until), tweens;
//  4. LateUpdate (arm solvers, followers), systems' late update;
//  5. systems render, with the fraction of a step since the last physics step;
//  6. deferred destroys, pool despawns, a pending scene switch, after-frame calls, systems' end
//     of frame.
void Engine::Frame(float realDt) {
  inFrame_ = true;
  auto& t = Time::s_;
  if (!(realDt >= 0.0f) || !std::isfinite(realDt)) realDt = 0.0f;
  t.unscaledDeltaTime = realDt;
  t.unscaledTime += realDt;
  t.deltaTime = std::min(realDt, t.maximumDeltaTime) * t.timeScale;
  t.time += t.deltaTime;
  ++t.frameCount;

  Input::BeginFrame();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->ProcessInput();
  scenes_.StepBackgroundLoad();

  RunPendingStarts();
  accumulator_ = std::min<double>(accumulator_ + t.deltaTime, t.maximumDeltaTime);
  const double step = t.fixedDeltaTime;
  while (accumulator_ + 1e-9 >= step) {
    accumulator_ -= step;
    t.inFixedStep = true;
    t.fixedTime += step;
    ++t.fixedStepCount;
    ForEachLive(hookLists_[0], &Component::FixedUpdate);
    routines_.RunFixedPhase(t.fixedStepCount);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep(t.fixedDeltaTime);
    t.inFixedStep = false;
    RunPendingStarts();
  }
  if (accumulator_ < 0) accumulator_ = 0;

  RunPendingStarts();
  ForEachLive(hookLists_[1], &Component::Update);
  routines_.RunFramePhase(t.frameCount, t.time, t.unscaledTime);
  tweens_.Update(t.deltaTime, t.unscaledDeltaTime);

  ForEachLive(hookLists_[2], &Component::LateUpdate);
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->LateUpdate();

  t.fixedStepFraction = static_cast<float>(std::clamp(accumulator_ / step, 0.0, 1.0));
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Render(t.fixedStepFraction);

  FlushDestroys();
  ObjectPool::Flush();
  scenes_.ApplyPendingSwitch();
  FlushDestroys();
  auto calls = std::move(afterFrame_);
  afterFrame_.clear();
  for (auto& fn : calls) fn();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->EndFrame();
  inFrame_ = false;
}

namespace detail {
extern int g_hookDepth;
}

void Engine::FlushDestroysOutsideFrame() {
  if (!inFrame_ && detail::g_hookDepth == 0) FlushDestroys();
}

void Engine::Destroy(SceneObject* obj) {
  if (!obj || obj->destroyed()) return;
  destroyObjects_.emplace_back(obj);
  FlushDestroysOutsideFrame();
}

void Engine::Destroy(Component* c) {
  if (!c || c->destroyed_) return;
  destroyComponents_.emplace_back(c);
  FlushDestroysOutsideFrame();
}

void Engine::DestroyImmediate(SceneObject* obj) {
  if (!obj || obj->destroyed()) return;
  TearDown(obj);
}

void Engine::FlushDestroys() {
  // Hooks may destroy more; keep going until the queues are empty.
  for (int guard = 0; guard < 64 && (!destroyObjects_.empty() || !destroyComponents_.empty()); ++guard) {
    // Swapped with reused lists, so neither the queue nor its copy gives up its room.
    ScratchList<Ref<Component>> compsScratch;
    auto& comps = compsScratch.get();
    comps.swap(destroyComponents_);
    for (auto& r : comps) {
      Component* c = r.get();
      if (!c || c->destroyed_) continue;
      EndComponent(c);
      auto& list = c->owner_->components_;
      list.erase(std::remove_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; }), list.end());
    }
    ScratchList<Ref<SceneObject>> objsScratch;
    auto& objs = objsScratch.get();
    objs.swap(destroyObjects_);
    for (auto& r : objs)
      if (SceneObject* o = r.get(); o && !o->destroyed()) TearDown(o);
  }
  CompactComponents();
}

void Engine::CompactComponents() {
  if (!needsCompact_) return;
  components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
  for (auto& list : hookLists_) list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
  needsCompact_ = false;
}

void Engine::EndComponent(Component* c) {
  if (c->enableCalled_) {
    c->enableCalled_ = false;
    c->OnDisable();
  }
  routines_.StopAll(c);
  if (c->awoken_) c->OnDestroy();
  c->destroyed_ = true;
  tweens_.Kill(c);  // tweens aimed at a destroyed target must never write to it
  Unregister(c);
}

void Engine::TearDown(SceneObject* root) {
  ScratchList<SceneObject*> scratch;
  std::vector<SceneObject*>& subtree = scratch.get();
  root->CollectSubtree(subtree);
  for (SceneObject* o : subtree) {
    o->destroyed_ = true;
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (!c->destroyed_) EndComponent(c);
    }
    tweens_.Kill(&o->transform());
    tweens_.Kill(o);
  }
  root->transform().DetachFromParent();
  // Delete children before parents; each object leaves its scene's list.
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    SceneObject* o = *it;
    if (Scene* s = o->scene()) s->Release(o).reset();
    else delete o;  // not owned by a scene: cannot happen for scene-created objects
  }
}

void Engine::DestroySceneObjects(Scene& scene) {
  for (SceneObject* root : scene.RootObjects())
    if (!root->destroyed()) TearDown(root);
  CompactComponents();
}

void Engine::NotifySceneUnloading(Scene& scene) {
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnSceneUnloading(scene);
}

}  // namespace engine
