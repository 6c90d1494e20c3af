#pragma once
// Reuses instances of templates. Spawn takes an inactive instance of the template (or builds a
// new one), places it and activates it, then tells its components OnSpawned. Despawn takes effect
// at the end of the frame: the object is deactivated and its components hear OnDespawned.
// Instances belong to the scene they were built in and die with it. Reserve builds instances
// ahead (while a level loads) so that play itself never builds one.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Quaternion.hpp"
#include "engine/core/Ref.hpp"

namespace engine {

class Scene;
class SceneObject;
class Template;
class Transform;

class ObjectPool {
 public:
  static SceneObject* Spawn(const std::string& templateName, const Vector3& position = {},
                            const Quaternion& rotation = {}, Transform* parent = nullptr);
  static SceneObject* Spawn(const Template& t, const Vector3& position = {}, const Quaternion& rotation = {},
                            Transform* parent = nullptr);
  /// Builds `count` more instances of the template into `scene` (the active one by default),
  /// inactive and not yet awoken, so that spawns in play take them instead of building. Each
  /// wakes on its first spawn (Awake, OnEnable, then Start), as a freshly built instance would.
  /// Returns how many were built.
  static size_t Reserve(const Template& t, size_t count, Scene* scene = nullptr);
  /// Queues the object's return to the pool (end of frame). Objects not from the pool are destroyed.
  static void Despawn(SceneObject* obj);
  /// Despawns after `seconds` of scaled time.
  static void Despawn(SceneObject* obj, float seconds);
  static bool IsSpawned(const SceneObject* obj);
  /// Despawns the queued objects (engine, end of frame) and advances delayed despawns.
  static void Flush();
  static size_t InactiveCount(const std::string& templateName);
  static void Clear();
};

}  // namespace engine
