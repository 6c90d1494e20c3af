/*
 * Defines RegisterEffectsComponents through the engine's macro for the six listed types. A new
 * effect component has to join the list before this function will register it.
 */
#include "game/effects/EffectsComponents.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "game/effects/AttachableEffectObject.hpp"
#include "game/effects/EffectObject.hpp"
#include "game/effects/EffectsManager.hpp"
#include "game/effects/EffectsShowcase.hpp"
#include "game/effects/SimplePool.hpp"
#include "game/effects/TextFadeEffectObject.hpp"

namespace game {

ENGINE_DEFINE_COMPONENT_REGISTRATION(RegisterEffectsComponents, EffectsManager, EffectObject, AttachableEffectObject,
                                     TextFadeEffectObject, SimplePool, EffectsShowcase)

}  // namespace game
