/*
 * Hands the combat component types to the engine's registry, after the effect types.
 */
#include "game/combat/CombatComponents.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "game/combat/Arrow.hpp"
#include "game/combat/Avatar.hpp"
#include "game/combat/AvatarDeathParticleAction.hpp"
#include "game/combat/AvatarShootArrowAction.hpp"
#include "game/combat/EventDispatcher.hpp"
#include "game/combat/HealthBarVisual.hpp"
#include "game/combat/RangeShooter.hpp"
#include "game/effects/EffectsComponents.hpp"

namespace game {

void RegisterCombatComponents() {
  // Health bars are effects; registering twice is harmless.
  RegisterEffectsComponents();
  // A type added to this list also needs its header included above. Registration has to run before
  // the loader meets objects that use these types.
  ENGINE_REGISTER_COMPONENTS(Avatar, EventDispatcher, AvatarDeathParticleAction, AvatarShootArrowAction,
                             HealthBarVisual, Arrow, RangeShooter);
}

}  // namespace game
