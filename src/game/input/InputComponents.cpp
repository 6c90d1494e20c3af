/*
 * Defines RegisterInputComponents by handing the registration macro the drag, tap and tap-teleport
 * input modes.
 */
#include "game/input/InputComponents.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "game/input/PlayerInput_Drag.hpp"
#include "game/input/PlayerInput_Tap.hpp"
#include "game/input/PlayerInput_TapTeleport.hpp"

namespace game {

ENGINE_DEFINE_COMPONENT_REGISTRATION(RegisterInputComponents, PlayerInput_Drag, PlayerInput_Tap, PlayerInput_TapTeleport)

}  // namespace game
