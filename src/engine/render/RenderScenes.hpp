#pragma once
// Which scenes are drawn: the active one and the keep-alive one (not a scene still being built
// in the background).
#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"

namespace engine {

inline bool InDrawnScene(const SceneObject& obj) {
  if (!Engine::Exists()) return false;
  Scene* s = obj.scene();
  Engine& e = Engine::Get();
  return s == &e.ActiveScene() || s == &e.scenes().KeepAliveScene();
}

}  // namespace engine
