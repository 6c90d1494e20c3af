/*
 * Destroys the whole object at start when NDEBUG is defined.
 */
#include "game/decor/DebugObject.hpp"

#include "engine/core/Engine.hpp"

namespace game {

void DebugObject::Start() {
  if (!kDevelopmentBuild) engine::Engine::Get().Destroy(&gameObject());
}

}  // namespace game
