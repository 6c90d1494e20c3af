/*
 * Defines the registration function through the engine's macro, passing it the three component
 * types to register.
 */
#include "game/world/DoorComponents.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "game/decor/Rotator.hpp"
#include "game/world/CoinPickup.hpp"
#include "game/world/Door.hpp"

namespace game {

ENGINE_DEFINE_COMPONENT_REGISTRATION(RegisterDoorAndCoinComponents, Door, CoinPickup, Rotator)

}  // namespace game
