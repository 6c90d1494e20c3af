/*
 * Counts how many corners of a UI rectangle lie on the screen, borders included, for the header's
 * full and partial visibility tests.
 */
#include "game/decor/RendererExtensions.hpp"

#include "engine/core/Input.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/RectTransform.hpp"

namespace game::RendererExtensions {

int CountCornersVisibleFrom(engine::RectTransform& rectTransform, const engine::Camera* camera) {
  std::array<engine::Vector2, 4> corners = rectTransform.ScreenCorners();
  // Projection needs a camera; without one, the corners from ScreenCorners stand. Under a canvas
  // the camera is ignored.
  if (camera && !rectTransform.rootCanvas()) {
    const engine::RectF r = rectTransform.rect();
    const engine::Transform& t = rectTransform.transform();
    const engine::Vector2 local[4] = {{r.x, r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}};
    for (int i = 0; i < 4; ++i) {
      const engine::Vector3 s = camera->WorldToScreenPoint(t.TransformPoint({local[i].x, local[i].y, 0.0f}));
      corners[static_cast<size_t>(i)] = {s.x, s.y};
    }
  }
  const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
  int n = 0;
  // Each test adds 0 or 1: on an 800 by 600 screen (800, 600) counts and (801, 600) does not.
  for (const engine::Vector2& c : corners) n += c.x >= 0.0f && c.x <= w && c.y >= 0.0f && c.y <= h;
  return n;
}

}  // namespace game::RendererExtensions
