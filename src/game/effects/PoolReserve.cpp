/*
 * Passes a spawner's prefab and count to the engine's object pool.
 */
#include "game/effects/PoolReserve.hpp"

#include "engine/core/ObjectPool.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Template.hpp"

namespace game {

void ReservePooled(const engine::TemplateRef& prefab, int count, const engine::Component& owner) {
  // A negative count would turn into a huge size_t in the cast below.
  if (count <= 0 || prefab.name.empty()) return;
  const engine::Template* t = prefab.get();
  if (!t) return;
  engine::ObjectPool::Reserve(*t, static_cast<size_t>(count), owner.gameObject().scene());
}

}  // namespace game
