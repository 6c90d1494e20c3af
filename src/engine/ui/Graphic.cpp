/*
 * Gives a graphic its RectTransform on waking and tests pointer hits against that transform's last
 * rect.
 */
#include "engine/ui/Graphic.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/RectTransformUtility.hpp"

namespace engine {

RectTransform& Graphic::rectTransform() { return RectTransform::Ensure(gameObject()); }

bool Graphic::Raycast(Vector2 screenPoint) {
  // No layout is run here, so hits follow the rect of the last layout even if its inputs have
  // changed since.
  return RectTransformUtility::LocalRectContainsScreenPoint(transform(), rectTransform().lastRect(), screenPoint);
}

void Graphic::Awake() { RectTransform::Ensure(gameObject()); }

void Graphic::Fields(FieldVisitor& v) {
  v("color", color);
  v("raycastTarget", raycastTarget);
  v("material", material);
}

}  // namespace engine
