/*
 * Defines the audio registration function through the engine's macro, with AudioManager as its
 * type.
 */
#include "game/audio/AudioComponents.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "game/audio/AudioManager.hpp"

namespace game {

ENGINE_DEFINE_COMPONENT_REGISTRATION(RegisterAudioComponents, AudioManager)

}  // namespace game
