#pragma once
// Conversions between screen pixels, UI rects and canvas positions.
#include <functional>

#include "engine/core/Vector.hpp"

namespace engine {

class RectTransform;
class Transform;
struct RectF;

namespace RectTransformUtility {

/// The screen point in `rect`'s local units (relative to its pivot), through its rotation and
/// scale. False, and localPoint unchanged, when the rect's transform is degenerate (zero scale).
bool ScreenPointToLocalPointInRectangle(RectTransform& rect, Vector2 screenPoint, Vector2& localPoint);
/// True when the screen point lies inside the rect (edges included).
bool RectangleContainsScreenPoint(RectTransform& rect, Vector2 screenPoint);
/// The same for a given local rect of a transform, with no refresh.
bool ScreenPointToLocalPoint(const Transform& t, Vector2 screenPoint, Vector2& localPoint);
bool LocalRectContainsScreenPoint(const Transform& t, const RectF& localRect, Vector2 screenPoint);
/// A viewport point (0..1 from the lower-left) in units of `canvasRect`, measured from its centre.
Vector2 ViewportToCanvas(RectTransform& canvasRect, Vector2 viewportPoint);
/// A screen point in units of `canvasRect`, measured from its centre.
Vector2 ScreenToCanvas(RectTransform& canvasRect, Vector2 screenPoint);
/// A world point through `worldToViewport` (a camera's projection) into canvas units from the
/// canvas centre; the view's centre gives (0, 0).
Vector2 WorldToCanvas(RectTransform& canvasRect, const Vector3& worldPoint,
                      const std::function<Vector2(const Vector3&)>& worldToViewport);

}  // namespace RectTransformUtility
}  // namespace engine
