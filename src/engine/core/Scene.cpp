/*
 * Keeps a scene's objects in one flat list, while the hierarchy lives in their transforms. Objects
 * enter through Adopt and leave through Release, which keep each object's scene pointer in line
 * with the list that owns it.
 */
#include "engine/core/Scene.hpp"

#include <algorithm>

namespace engine {

Scene::~Scene() {
  // Children first, so no transform outlives... nothing points down after this.
  while (!objects_.empty()) objects_.pop_back();
}

SceneObject* Scene::CreateObject(std::string objectName, Transform* parent) {
  auto obj = std::make_unique<SceneObject>(std::move(objectName));
  SceneObject* raw = obj.get();
  Adopt(std::move(obj));
  if (parent) raw->transform().SetParent(parent, false);
  return raw;
}

void Scene::Adopt(std::unique_ptr<SceneObject> obj) {
  obj->scene_ = this;
  objects_.push_back(std::move(obj));
}

// Hands ownership to the caller, or returns null if the object is not in this scene. The others
// keep their creation order.
std::unique_ptr<SceneObject> Scene::Release(SceneObject* obj) {
  auto it = std::find_if(objects_.begin(), objects_.end(), [&](auto& p) { return p.get() == obj; });
  if (it == objects_.end()) return nullptr;
  std::unique_ptr<SceneObject> out = std::move(*it);
  objects_.erase(it);
  out->scene_ = nullptr;
  return out;
}

std::vector<SceneObject*> Scene::RootObjects() const {
  std::vector<SceneObject*> out;
  for (auto& o : objects_)
    if (!o->transform().parent() && !o->destroyed()) out.push_back(o.get());
  return out;
}

SceneObject* Scene::Find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view rootName = path.substr(0, slash);
  for (auto& o : objects_) {
    if (o->transform().parent() || o->destroyed() || o->name != rootName) continue;
    if (slash == std::string_view::npos) return o.get();
    // Root names may repeat: for "A/B", a first root A without a B does not end the search, and
    // the next root A is tried.
    if (Transform* t = o->transform().Find(path.substr(slash + 1))) return &t->gameObject();
  }
  return nullptr;
}

}  // namespace engine
