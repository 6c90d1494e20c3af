#pragma once

namespace game {

/// Registers the decorative components (idle animations, offsetters, the shadow guard, the
/// image-sequence player, removal helpers, the follower, the frame-time label, the invisible
/// UI graphic) and the stand-in video player by name for scene and template files.
void RegisterDecorComponents();

}  // namespace game
