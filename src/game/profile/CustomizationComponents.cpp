/*
 * Gathers the four component types under one registration function, so that a single call makes
 * them known to the engine's component registry.
 */
#include "game/profile/CustomizationComponents.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "game/decor/OutlineEffect.hpp"
#include "game/profile/AvatarCustomizationPlacer.hpp"
#include "game/profile/CustomizationManager.hpp"
#include "game/profile/EquipmentLook.hpp"

namespace game {

ENGINE_DEFINE_COMPONENT_REGISTRATION(RegisterCustomizationComponents, AvatarCustomizationPlacer, CustomizationManager, EquipmentLook, OutlineEffect)

}  // namespace game
