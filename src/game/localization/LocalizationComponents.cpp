/*
 * Defines the registration function through the engine's macro, with LocalizerTMP as its
 * component.
 */
#include "game/localization/LocalizationComponents.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "game/localization/LocalizerTMP.hpp"

namespace game {

ENGINE_DEFINE_COMPONENT_REGISTRATION(RegisterLocalizationComponents, LocalizerTMP)

}  // namespace game
