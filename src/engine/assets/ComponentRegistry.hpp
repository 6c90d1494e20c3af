#pragma once
// Component types by name, so files can say {"type": "Rigidbody2D"}.
//
// Registration is explicit on purpose: each module offers one function that registers its
// component types (RegisterPhysics2DComponents(), RegisterGameComponents(), ...), and the app and
// the tests call those before loading assets. Self-registering statics are avoided: their order
// across files is unspecified, and the linker drops an object file of a static library that
// nothing references, taking its registration with it. In a module's .cpp:
//   ENGINE_DEFINE_COMPONENT_REGISTRATION(RegisterPhysics2DComponents, Rigidbody2D, BoxCollider2D)
// and in its header: void RegisterPhysics2DComponents();
// Registering again is harmless (the same name for the same type is a no-op).
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace engine {

class Component;

class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;

  /// Registers T under T::kTypeName (given by ENGINE_COMPONENT).
  template <class T>
  static void Register() {
    Register<T>(T::kTypeName);
  }
  template <class T>
  static void Register(const std::string& name) {
    static_assert(std::is_base_of_v<Component, T>, "only components can be registered");
    static_assert(std::is_default_constructible_v<T>, "a registered component needs a default constructor");
    Add(name, std::type_index(typeid(T)), [] { return std::unique_ptr<Component>(new T()); });
  }
  template <class... Ts>
  static void RegisterAll() {
    (Register<Ts>(), ...);
  }

  /// A name registered twice for different types keeps the later one (and says so on stderr).
  static void Add(const std::string& name, std::type_index type, Factory make);
  /// A new, unattached component of the named type, or nullptr when the name is unknown.
  static std::unique_ptr<Component> Create(const std::string& name);
  static bool Has(const std::string& name);
  /// True when c is exactly of the type registered under name.
  static bool IsType(const Component& c, const std::string& name);
  /// The name c's type was first registered under, or its TypeName() when unregistered.
  static std::string NameOf(const Component& c);
  /// Every registered name, sorted.
  static std::vector<std::string> Names();
  static void Clear();
};

}  // namespace engine

/// Registers each listed component type under its kTypeName.
#define ENGINE_REGISTER_COMPONENTS(...) ::engine::ComponentRegistry::RegisterAll<__VA_ARGS__>()

/// Defines `void fn()` that registers the listed component types (one per module).
#define ENGINE_DEFINE_COMPONENT_REGISTRATION(fn, ...) \
  void fn() { ENGINE_REGISTER_COMPONENTS(__VA_ARGS__); }
