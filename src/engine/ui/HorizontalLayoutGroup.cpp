/*
 * Arranges children in a single row. Arrange makes two passes: the first decides each child's size
 * and the slot it takes, the second places them from left to right. The passes are separate
 * because the row's total width must be known before its starting x can be aligned.
 */
#include "engine/ui/HorizontalLayoutGroup.hpp"

#include <algorithm>

#include "engine/core/SceneObject.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

void HorizontalLayoutGroup::Arrange(const RectF& r) {
  std::vector<RectTransform*>& kids = LayoutChildren(r);
  if (kids.empty()) return;
  // Reverses the group's own list in place; LayoutChildren rebuilds it on each call, so the
  // reversal does not carry over to the next layout.
  if (reverseArrangement) std::reverse(kids.begin(), kids.end());
  const Vector2 a = AnchorFraction(childAlignment);
  const float n = static_cast<float>(kids.size());
  const float innerW = r.width - static_cast<float>(padding.horizontal());
  const float innerH = r.height - static_cast<float>(padding.vertical());
  // An inner width of 320 with spacing 10 and 3 children gives (320 - 20) / 3 = 100. Gaps wider
  // than the inner width give 0, not a negative size.
  const float share = std::max(0.0f, (innerW - spacing * (n - 1.0f)) / n);

  std::vector<Slot>& slots = slots_;
  slots.clear();
  float total = 0.0f;
  for (RectTransform* k : kids) {
    Vector2 current{k->lastRect().width, k->lastRect().height};
    Slot s{current, current.x};
    if (childForceExpandWidth) {
      if (childControlWidth) s.size.x = share;
      // A child wider than its share keeps its width and widens the slot, so the row can outgrow
      // the inner width.
      s.slot = std::max(s.size.x, share);
    }
    if (childControlHeight && childForceExpandHeight) s.size.y = innerH;
    slots.push_back(s);
    total += s.slot;
  }
  total += spacing * (n - 1.0f);

  float x = static_cast<float>(padding.left) + (innerW - total) * a.x;
  for (size_t i = 0; i < kids.size(); ++i) {
    const Slot& s = slots[i];
    // Aligns the child within its slot: width 60 in a slot of 100 at fraction 0.5 moves right by
    // 20.
    float inSlot = (s.slot - s.size.x) * a.x;
    float y = static_cast<float>(padding.top) + (innerH - s.size.y) * (1.0f - a.y);
    PlaceChild(*kids[i], r, {x + inSlot, y}, s.size);
    x += s.slot + spacing;
  }
}

void HorizontalLayoutGroup::Fields(FieldVisitor& v) {
  LayoutGroup::Fields(v);
  v("spacing", spacing);
  v("childControlWidth", childControlWidth);
  v("childControlHeight", childControlHeight);
  v("childForceExpandWidth", childForceExpandWidth);
  v("childForceExpandHeight", childForceExpandHeight);
  v("reverseArrangement", reverseArrangement);
}

}  // namespace engine
