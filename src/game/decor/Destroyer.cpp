/*
 * Waits only for a positive time; otherwise it destroys the object without waiting.
 */
#include "game/decor/Destroyer.hpp"

#include "engine/core/Engine.hpp"

namespace game {

engine::Routine Destroyer::IDestroy() {
  if (time > 0.0f) co_await engine::WaitSeconds(time);
  engine::Engine::Get().Destroy(&gameObject());
}

}  // namespace game
