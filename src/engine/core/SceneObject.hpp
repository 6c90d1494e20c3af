#pragma once
// A named object in a scene: active flag, layer, a Transform and components.
// Objects are owned by their Scene; hold Ref<SceneObject> across frames, never raw pointers.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Transform.hpp"

namespace engine {

class Scene;

class SceneObject : public Trackable {
 public:
  explicit SceneObject(std::string objectName = "Object");
  ~SceneObject() override;

  std::string name;
  std::string tag = "Untagged";
  // Beside the transform: the physics step reads both for every collider.
  int layer = 0;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene* scene() const { return scene_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_ && !destroyed_; }
  /// Enables/disables the object; components get OnEnable/OnDisable and routines stop on deactivation.
  void SetActive(bool active);
  bool destroyed() const { return destroyed_; }
  bool CompareTag(const std::string& t) const { return tag == t; }

  /// Adds a component; it is awoken (and enabled) at once when the object is active.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = MakeComponent<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  /// A component made now, for Attach later (room made before play): attached, it joins the
  /// engine's lists then, exactly as AddComponent at that moment would.
  template <class T, class... Args>
  static std::unique_ptr<T> MakeComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    c->hooks_ = Component::HooksOf<T>();  // the exact class: no virtual guess needed
    return c;
  }
  /// Room for `extra` more components than the object has, so attaching them allocates nothing.
  void ReserveComponents(std::size_t extra) { components_.reserve(components_.size() + extra); }
  /// Adds a component without waking it; the builder calls Awaken() once the tree is complete.
  Component* AttachDeferred(std::unique_ptr<Component> c);
  void Attach(std::unique_ptr<Component> c);

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
    return nullptr;
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
  }
  /// Depth-first, pre-order, own object first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* ch : transform_.children())
      if (T* t = ch->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  /// The same, into a vector the caller keeps (no allocation once it has grown).
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    out.clear();
    CollectInChildren(out, includeInactive);
  }
  /// Visits what GetComponentsInChildren lists, in the same order, without making a list (for
  /// walks in play). fn(T&) must not add or remove components or objects in the subtree.
  template <class T, class Fn>
  void ForEachComponentInChildren(Fn&& fn, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) fn(*t);
    for (Transform* ch : transform_.children()) ch->gameObject().ForEachComponentInChildren<T>(fn, includeInactive);
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
      if (T* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  /// Runs Awake (and OnEnable when active) on components not yet awoken, in this subtree.
  void Awaken();
  /// Component::PrepareDormant on this subtree (InstantiateDormant calls it once).
  void PrepareDormant();
  /// Built but not yet through Awaken() (hooks wait until then).
  bool awaitingAwaken() const { return awakenPending_; }
  /// Appends this object and its descendants, pre-order (parents first, siblings in order).
  void CollectSubtree(std::vector<SceneObject*>& out);

 private:
  friend class Transform;
  friend class Scene;
  friend class Engine;
  friend class Component;
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    GetComponents(out);
    for (Transform* ch : transform_.children()) ch->gameObject().CollectInChildren(out, includeInactive);
  }
  void OnParentChanged();
  void RefreshActive(bool parentActive);
  void WakeComponent(Component& c);

  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  Scene* scene_ = nullptr;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  bool awakenPending_ = false;
};

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return owner_->GetComponentInParent<T>();
}

namespace detail {
template <class T>
bool TypedRefSlot<T>::Bind(SceneObject* obj) {
  if (!obj) {
    ref_.Reset();
    return true;
  }
  if constexpr (std::is_same_v<T, SceneObject>) {
    ref_.Reset(obj);
    return true;
  } else if constexpr (std::is_same_v<T, Transform>) {
    ref_.Reset(&obj->transform());
    return true;
  } else {
    T* c = obj->GetComponent<T>();
    ref_.Reset(c);
    return c != nullptr;
  }
}
template <class T>
SceneObject* TypedRefSlot<T>::Target() const {
  T* t = ref_.get();
  if (!t) return nullptr;
  if constexpr (std::is_same_v<T, SceneObject>)
    return t;
  else
    return &t->gameObject();  // components and transforms both know their object
}
template <class T>
const char* TypedRefSlot<T>::ExpectedType() const {
  if constexpr (std::is_same_v<T, SceneObject>)
    return "SceneObject";
  else if constexpr (std::is_same_v<T, Transform>)
    return "Transform";
  else if constexpr (requires { T::kTypeName; })
    return T::kTypeName;
  else
    return "Component";
}
}  // namespace detail

inline Transform& Component::transform() const { return owner_->transform(); }

}  // namespace engine
