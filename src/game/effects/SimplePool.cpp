/*
 * Hands out deactivated instances from a stack, newest first, and builds from the template once no
 * live one is left.
 */
#include "game/effects/SimplePool.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/core/Template.hpp"

namespace game {

engine::SceneObject* SimplePool::Instantiate() {
  while (!stack.empty()) {
    engine::SceneObject* obj = stack.back().get();
    stack.pop_back();
    if (obj) {  // instances destroyed meanwhile are skipped
      obj->SetActive(true);
      return obj;
    }
  }
  const engine::Template* t = prefab.get();
  return t ? engine::Instantiate(*t) : nullptr;
}

void SimplePool::AddToPool(engine::SceneObject* obj) {
  if (!obj) return;
  obj->SetActive(false);
  stack.emplace_back(obj);
}

void SimplePool::AddToPoolIn(engine::SceneObject* obj, float time) {
  StartRoutine(IAddToPoolIn(engine::Ref<engine::SceneObject>(obj), time));
}

engine::Routine SimplePool::IAddToPoolIn(engine::Ref<engine::SceneObject> obj, float time) {
  // The Ref is held across the wait, so an object destroyed meanwhile comes back null and
  // AddToPool ignores it.
  co_await engine::WaitSeconds(time);
  AddToPool(obj.get());
}

}  // namespace game
