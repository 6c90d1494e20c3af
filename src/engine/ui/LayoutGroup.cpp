/*
 * Supplies the steps shared by layout groups. SetLayout refreshes the group's own rect and passes
 * it to the subclass's Arrange, which fetches the children with LayoutChildren and positions them
 * with PlaceChild. The child list is a reused member, so a returned reference holds only until the
 * next LayoutChildren call.
 */
#include "engine/ui/LayoutGroup.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

void LayoutGroup::SetLayout() {
  RectTransform* self = GetComponent<RectTransform>();
  if (!self) return;
  self->Refresh();
  Arrange(self->lastRect());
}

std::vector<RectTransform*>& LayoutGroup::LayoutChildren(const RectF& rect) {
  std::vector<RectTransform*>& out = children_;
  out.clear();
  for (Transform* t : transform().children()) {
    SceneObject& o = t->gameObject();
    if (!o.activeInHierarchy()) continue;
    if (auto* rt = o.GetComponent<RectTransform>()) {
      // Placed before being listed, so that Arrange can read the child's current size from
      // lastRect.
      rt->Place(rect);
      out.push_back(rt);
    }
  }
  return out;
}

void LayoutGroup::PlaceChild(RectTransform& child, const RectF& rect, Vector2 offset, Vector2 size) {
  // Anchored at the upper-left corner: the pivot's place follows from the corner offset.
  Vector2 p = child.pivot_;
  child.Sync();
  child.anchorMin_ = child.anchorMax_ = {0.0f, 1.0f};
  child.sizeDelta_ = size;
  // Offsets run down but anchored y runs up, hence the minus signs. Offset (10, 20) with size
  // 100x50 and a central pivot gives (60, -45).
  child.anchoredPosition_ = {offset.x + size.x * p.x, -offset.y - size.y * (1.0f - p.y)};
  child.Place(rect);
}

}  // namespace engine
