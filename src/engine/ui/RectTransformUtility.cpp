/*
 * Converts points between screen pixels, the local units of a rect and canvas units measured from
 * the centre. Functions that take a RectTransform bring it up to date first, while those that take
 * a Transform use it as it stands. Hit tests move the point into local space, where even a rotated
 * rect is axis-aligned.
 */
#include "engine/ui/RectTransformUtility.hpp"

#include <cmath>

#include "engine/core/Input.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine::RectTransformUtility {

bool ScreenPointToLocalPointInRectangle(RectTransform& rect, Vector2 screenPoint, Vector2& localPoint) {
  rect.Refresh();
  return ScreenPointToLocalPoint(rect.transform(), screenPoint, localPoint);
}

bool ScreenPointToLocalPoint(const Transform& t, Vector2 screenPoint, Vector2& localPoint) {
  // The element's local plane seen on screen: origin and unit axes in pixels. Any 3D rotation is
  // seen flat, as the UI is drawn.
  Vector3 o3 = t.TransformPoint({0, 0, 0});
  Vector3 x3 = t.TransformPoint({1, 0, 0}) - o3;
  Vector3 y3 = t.TransformPoint({0, 1, 0}) - o3;
  float det = x3.x * y3.y - x3.y * y3.x;
  // det is the signed pixel area of the local unit square; it vanishes when a scale is zero or the
  // plane is seen edge-on. The negated test also catches NaN.
  if (!(std::fabs(det) > 1e-12f) || !std::isfinite(det)) return false;
  Vector2 d{screenPoint.x - o3.x, screenPoint.y - o3.y};
  // Solves d = x * xAxis + y * yAxis by Cramer's rule. With axes (2, 0) and (0, 2) and d = (10,
  // 6), det is 4 and the result is (5, 3).
  localPoint = {(d.x * y3.y - d.y * y3.x) / det, (x3.x * d.y - x3.y * d.x) / det};
  return true;
}

bool RectangleContainsScreenPoint(RectTransform& rect, Vector2 screenPoint) {
  rect.Refresh();
  return LocalRectContainsScreenPoint(rect.transform(), rect.lastRect(), screenPoint);
}

bool LocalRectContainsScreenPoint(const Transform& t, const RectF& r, Vector2 screenPoint) {
  Vector2 p;
  if (!ScreenPointToLocalPoint(t, screenPoint, p)) return false;
  if (!(r.width > 0.0f) || !(r.height > 0.0f)) return false;
  return p.x >= r.x && p.x <= r.xMax() && p.y >= r.y && p.y <= r.yMax();
}

Vector2 ViewportToCanvas(RectTransform& canvasRect, Vector2 viewportPoint) {
  Vector2 s = canvasRect.size();
  // On a canvas 800 wide, viewport x 0.75 gives 600 - 400 = 200.
  return {viewportPoint.x * s.x - s.x * 0.5f, viewportPoint.y * s.y - s.y * 0.5f};
}

Vector2 ScreenToCanvas(RectTransform& canvasRect, Vector2 screenPoint) {
  Vector2 viewport{screenPoint.x / static_cast<float>(Screen::width()),
                   screenPoint.y / static_cast<float>(Screen::height())};
  return ViewportToCanvas(canvasRect, viewport);
}

Vector2 WorldToCanvas(RectTransform& canvasRect, const Vector3& worldPoint,
                      const std::function<Vector2(const Vector3&)>& worldToViewport) {
  if (!worldToViewport) return {};
  return ViewportToCanvas(canvasRect, worldToViewport(worldPoint));
}

}  // namespace engine::RectTransformUtility
