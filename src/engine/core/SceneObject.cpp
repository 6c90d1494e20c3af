#include "engine/core/SceneObject.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/ScratchList.hpp"

namespace engine {

namespace detail {
// > 0 while a template or staged scene is being built: new objects wait for Awaken().
int g_buildDepth = 0;
// > 0 while hooks run outside a frame (waking, activating): a Destroy called from such a hook
// waits until the outermost one returns, so no caller up the stack touches a freed object.
int g_hookDepth = 0;
}  // namespace detail

namespace {
struct HookScope {
  HookScope() { ++detail::g_hookDepth; }
  ~HookScope() {
    if (--detail::g_hookDepth == 0 && Engine::Exists()) Engine::Get().FlushDestroysOutsideFrame();
  }
};
}  // namespace

SceneObject::SceneObject(std::string objectName) : name(std::move(objectName)), transform_(*this) {
  awakenPending_ = detail::g_buildDepth > 0;
}

SceneObject::~SceneObject() = default;

void SceneObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->owner_ = this;
  components_.push_back(std::move(c));
  if (Engine::Exists()) Engine::Get().Register(raw);
  if (!awakenPending_ && activeInHierarchy()) {
    HookScope scope;
    WakeComponent(*raw);
  }
}

Component* SceneObject::AttachDeferred(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->owner_ = this;
  components_.push_back(std::move(c));
  if (Engine::Exists()) Engine::Get().Register(raw);
  awakenPending_ = true;
  return raw;
}

void SceneObject::WakeComponent(Component& c) {
  if (c.destroyed_) return;
  if (!c.awoken_) {
    c.awoken_ = true;
    c.Awake();
  }
  // Awake may have deactivated the object or disabled the component.
  if (c.enabled_ && !c.enableCalled_ && activeInHierarchy() && !c.destroyed_) {
    c.enableCalled_ = true;
    c.OnEnable();
    if (!c.started_ && Engine::Exists()) Engine::Get().pendingStarts_.push_back(&c);
  }
}

void SceneObject::Awaken() {
  HookScope scope;
  awakenPending_ = false;
  if (activeInHierarchy()) {
    // Index loop: a hook may add components.
    for (size_t i = 0; i < components_.size(); ++i) WakeComponent(*components_[i]);
  }
  // A snapshot: hooks may reparent children.
  ScratchList<Transform*> scratch;
  std::vector<Transform*>& kids = scratch.get();
  kids.assign(transform_.children().begin(), transform_.children().end());
  for (Transform* ch : kids) ch->gameObject().Awaken();
}

void SceneObject::PrepareDormant() {
  for (auto& c : components_)
    if (!c->destroyed_) c->PrepareDormant();
  for (Transform* ch : transform_.children()) ch->gameObject().PrepareDormant();
}

void SceneObject::CollectSubtree(std::vector<SceneObject*>& out) {
  ScratchList<SceneObject*> scratch;
  std::vector<SceneObject*>& stack = scratch.get();
  stack.push_back(this);
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    out.push_back(o);
    const auto& kids = o->transform_.children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->gameObject());
  }
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  HookScope scope;
  Transform* p = transform_.parent();
  RefreshActive(p ? p->gameObject().activeInHierarchy() : true);
}

void SceneObject::OnParentChanged() {
  HookScope scope;
  Transform* p = transform_.parent();
  if (p && p->gameObject().scene_ != scene_ && p->gameObject().scene_ && scene_) {
    // The subtree moves to the parent's scene with its ownership.
    Scene* to = p->gameObject().scene_;
    ScratchList<SceneObject*> scratch;
    std::vector<SceneObject*>& subtree = scratch.get();
    CollectSubtree(subtree);
    for (SceneObject* o : subtree) to->Adopt(o->scene_->Release(o));
  }
  RefreshActive(p ? p->gameObject().activeInHierarchy() : true);
}

void SceneObject::RefreshActive(bool parentActive) {
  bool now = parentActive && activeSelf_;
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  if (!destroyed_ && !awakenPending_) {
    for (size_t i = 0; i < components_.size(); ++i) {
      Component& c = *components_[i];
      if (c.destroyed_) continue;
      if (now) {
        WakeComponent(c);
      } else {
        if (c.enableCalled_) {
          c.enableCalled_ = false;
          c.OnDisable();
        }
        c.StopAllRoutines();
      }
    }
  }
  ScratchList<Transform*> scratch;
  std::vector<Transform*>& kids = scratch.get();
  kids.assign(transform_.children().begin(), transform_.children().end());
  for (Transform* ch : kids) ch->gameObject().RefreshActive(activeInHierarchy_);
}

}  // namespace engine
