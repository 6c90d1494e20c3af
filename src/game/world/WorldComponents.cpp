/*
 * Defines the registration function for the camera and rotator components by listing their types
 * in the engine's macro.
 */
#include "game/world/WorldComponents.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "game/world/DragObjectRotator.hpp"
#include "game/world/GameCamera.hpp"
#include "game/world/OrbitalCamera.hpp"

namespace game {

ENGINE_DEFINE_COMPONENT_REGISTRATION(RegisterWorldComponents, GameCamera, OrbitalCamera, DragObjectRotator)

}  // namespace game
