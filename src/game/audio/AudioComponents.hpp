#pragma once

namespace game {

/// Registers the audio component types with the scene loader.
void RegisterAudioComponents();

}  // namespace game
