/*
 * Defines RegisterProfileComponents through the registry macro, which is given the three item
 * manager types to register.
 */
#include "game/profile/ProfileComponents.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "game/profile/EquipmentItemManager.hpp"
#include "game/profile/ExampleItemManager.hpp"
#include "game/profile/ItemsManagerTemplate.hpp"

namespace game {

ENGINE_DEFINE_COMPONENT_REGISTRATION(RegisterProfileComponents, ItemsManagerTemplate, EquipmentItemManager,
                                     ExampleItemManager)

}  // namespace game
