/*
 * Defines RegisterRagdollComponents through the engine's registration macro, which takes the
 * component types themselves, so a type added to the list also needs its header included above.
 */
#include "game/combat/RagdollComponents.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "game/combat/AvatarArcher.hpp"
#include "game/combat/AvatarRagdoll.hpp"
#include "game/combat/BowString.hpp"
#include "game/combat/CounterVisual.hpp"
#include "game/combat/DemoArcherDriver.hpp"
#include "game/combat/Rigidbody2DBalance.hpp"
#include "game/combat/SimpleIK.hpp"

namespace game {

ENGINE_DEFINE_COMPONENT_REGISTRATION(RegisterRagdollComponents, AvatarRagdoll, AvatarArcher, Rigidbody2DBalance, SimpleIK,
                                     CounterVisual, DemoArcherDriver, BowString)

}  // namespace game
