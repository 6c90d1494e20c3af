#pragma once
// The aim line's end markers, one per look, generated at start-up as world sprites:
//   "aim_marker_arrow"      a gold ring with a dot: where the arrow lands
//   "aim_marker_jump"       a cyan ring with a chevron: where a jump lands
//   "aim_marker_cant_jump"  a red crossed ring: the jump is not ready
// Their colours are baked in, so a marker drawn white shows them as they are.
namespace game {

inline constexpr const char* kAimMarkerArrow = "aim_marker_arrow";
inline constexpr const char* kAimMarkerJump = "aim_marker_jump";
inline constexpr const char* kAimMarkerCantJump = "aim_marker_cant_jump";

/// Adds the makers once; they run on every render backend.
void RegisterAimMarkerSprites();

}  // namespace game
