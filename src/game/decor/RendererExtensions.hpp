#pragma once
// Screen-visibility tests for UI rectangles: how many of a rect's four corners fall inside the
// screen (0, 0, width, height). Rects under a canvas have their corners in screen pixels
// already; a rect outside any canvas is projected by the camera.
namespace engine {
class Camera;
class RectTransform;
}  // namespace engine

namespace game::RendererExtensions {

int CountCornersVisibleFrom(engine::RectTransform& rectTransform, const engine::Camera* camera);
inline bool IsFullyVisibleFrom(engine::RectTransform& rectTransform, const engine::Camera* camera) {
  return CountCornersVisibleFrom(rectTransform, camera) == 4;
}
inline bool IsVisibleFrom(engine::RectTransform& rectTransform, const engine::Camera* camera) {
  return CountCornersVisibleFrom(rectTransform, camera) > 0;
}

}  // namespace game::RendererExtensions
