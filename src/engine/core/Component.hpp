#pragma once
// Base of every behaviour. Hooks are called by the engine in the order written in Engine.cpp;
// a component only overrides what it needs.
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Fields.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"

namespace engine {

class SceneObject;
class Transform;
class Collider2D;
struct Collision2D;
class Collider;
struct PointerEventData;

class Component : public Trackable {
 public:
  Component() = default;
  ~Component() override;

  SceneObject& gameObject() const { return *owner_; }
  inline Transform& transform() const;  // defined with SceneObject
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  /// Enabled, and its object active in the hierarchy, and not destroyed.
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  /// Starts a routine owned by this component; it runs at once up to its first wait.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  /// Authorable fields (see Fields.hpp).
  virtual void Fields(FieldVisitor&) {}
  /// The name this component's type is registered under (for files and errors).
  virtual const char* TypeName() const { return "Component"; }
  /// Which of the per-frame hooks (kFixedUpdateHook, ...) this class overrides; the engine calls a
  /// hook only on components that have it. Classes without ENGINE_COMPONENT get every hook.
  virtual unsigned FrameHooks() const { return kAllFrameHooks; }
  /// The same for the 2D trigger and collision hooks (kTriggerEnter2DHook, ...): contacts are only
  /// measured and delivered where some component listens.
  virtual unsigned ContactHooks() const { return kContact2DHooks; }
  static constexpr unsigned kFixedUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4, kAllFrameHooks = 7;
  static constexpr unsigned kTriggerEnter2DHook = 8, kTriggerStay2DHook = 16, kTriggerExit2DHook = 32,
                            kCollisionEnter2DHook = 64, kCollisionStay2DHook = 128, kCollisionExit2DHook = 256,
                            kContact2DHooks = 0x1f8, kAllHooks = kAllFrameHooks | kContact2DHooks;
  /// Every hook above that `T` (or a base between it and Component) declares. A hook `T` hides
  /// from Component (a private override) counts as declared.
  template <class T>
  static constexpr unsigned HooksOf() {
    using Self = void (Component::*)();
    using OnCollider = void (Component::*)(Collider2D&);
    using OnCollision = void (Component::*)(const Collision2D&);
    unsigned h = 0;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::FixedUpdate), Self>; }) h |= kFixedUpdateHook;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::Update), Self>; }) h |= kUpdateHook;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::LateUpdate), Self>; }) h |= kLateUpdateHook;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::OnTriggerEnter2D), OnCollider>; }) h |= kTriggerEnter2DHook;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::OnTriggerStay2D), OnCollider>; }) h |= kTriggerStay2DHook;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::OnTriggerExit2D), OnCollider>; }) h |= kTriggerExit2DHook;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::OnCollisionEnter2D), OnCollision>; }) h |= kCollisionEnter2DHook;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::OnCollisionStay2D), OnCollision>; }) h |= kCollisionStay2DHook;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::OnCollisionExit2D), OnCollision>; }) h |= kCollisionExit2DHook;
    return h;
  }
  template <class T>
  static constexpr unsigned FrameHooksOf() { return HooksOf<T>() & kAllFrameHooks; }
  /// The hooks the engine calls on this component (fixed when it is added: from its class when
  /// added as AddComponent<T>, else from FrameHooks and ContactHooks).
  unsigned hooks() const { return hooks_; }

  // Lifetime hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // 2D physics, delivered after the physics step.
  virtual void OnTriggerEnter2D(Collider2D&) {}
  virtual void OnTriggerStay2D(Collider2D&) {}
  virtual void OnTriggerExit2D(Collider2D&) {}
  virtual void OnCollisionEnter2D(const Collision2D&) {}
  virtual void OnCollisionStay2D(const Collision2D&) {}
  virtual void OnCollisionExit2D(const Collision2D&) {}
  // 3D physics.
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  // Pointer pressed or released on this object's collider.
  virtual void OnPointerDown(const PointerEventData&) {}
  virtual void OnPointerUp(const PointerEventData&) {}
  // Object pool.
  virtual void OnSpawned() {}
  virtual void OnDespawned() {}
  /// Built ahead of use (a pool's reserve), before any other hook: make room for what waking
  /// will need so the first wake in play allocates nothing. Must not change behaviour.
  virtual void PrepareDormant() {}

 private:
  friend class SceneObject;
  friend class Engine;
  SceneObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableCalled_ = false;  // OnEnable ran without a matching OnDisable
  bool destroyed_ = false;
  static constexpr unsigned kUnknownHooks = ~0u;
  unsigned hooks_ = kUnknownHooks;
};

/// Declares the registered type name of a component class.
#define ENGINE_COMPONENT(Type) \
  static constexpr const char* kTypeName = #Type; \
  const char* TypeName() const override { return kTypeName; } \
  /* a subclass that does not declare itself may override any hook: it gets them all */ \
  unsigned FrameHooks() const override { \
    return typeid(*this) == typeid(Type) ? ::engine::Component::FrameHooksOf<Type>() : kAllFrameHooks; \
  } \
  unsigned ContactHooks() const override { \
    return typeid(*this) == typeid(Type) ? ::engine::Component::HooksOf<Type>() & kContact2DHooks : kContact2DHooks; \
  }

}  // namespace engine

// Component's templates and Ref field slots need the complete SceneObject; any file that can
// declare a component's fields gets it too.
#include "engine/core/SceneObject.hpp"  // IWYU pragma: export

