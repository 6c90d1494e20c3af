#pragma once
// A scene owns its objects (roots and their descendants, in creation order).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SceneObject.hpp"

namespace engine {

class Scene {
 public:
  explicit Scene(std::string sceneName) : name_(std::move(sceneName)) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  /// Creates an empty object, under parent when given (the parent's scene owns it then).
  SceneObject* CreateObject(std::string objectName, Transform* parent = nullptr);
  std::vector<SceneObject*> RootObjects() const;
  const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }
  /// Finds a root by name, or an object by path "Root/Child/Grandchild".
  SceneObject* Find(std::string_view path) const;
  size_t objectCount() const { return objects_.size(); }

 private:
  friend class Engine;
  friend class SceneObject;
  friend class SceneManager;
  void Adopt(std::unique_ptr<SceneObject> obj);
  std::unique_ptr<SceneObject> Release(SceneObject* obj);

  std::string name_;
  std::vector<std::unique_ptr<SceneObject>> objects_;
};

}  // namespace engine
