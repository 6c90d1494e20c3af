/*
 * Gathers the registration of the free-roam components and the 3D physics components in a single
 * call.
 */
#include "game/freeroam/FreeRoamComponents.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "engine/physics3d/Physics3DComponents.hpp"
#include "game/freeroam/Buoyancy.hpp"
#include "game/freeroam/CharacterJoystick.hpp"
#include "game/freeroam/FreeRoamBumper.hpp"
#include "game/freeroam/FreeRoamControls.hpp"
#include "game/freeroam/QorAvatarPose.hpp"
#include "game/freeroam/QorCharacter.hpp"
#include "game/freeroam/QorCharacterInputMarker.hpp"
#include "game/freeroam/WaterBody.hpp"

namespace game {

void RegisterFreeRoamComponents() {
  // Buoyancy, the bumper and QorCharacter work with physics types such as Collider and
  // CharacterController, so a caller gets both groups together.
  engine::RegisterPhysics3DComponents();
  ENGINE_REGISTER_COMPONENTS(QorCharacter, CharacterJoystick, QorCharacterInputMarker, WaterBody, Buoyancy,
                             FreeRoamBumper, FreeRoamControls, QorAvatarPose);
}

}  // namespace game
