#pragma once
// Base of the layout groups: components that place and size the active children of their
// object (those with a RectTransform, in sibling order). The UI system runs every enabled group
// once a frame, parents before children, before routing pointers and before drawing; SetLayout()
// runs one at once.
//
// A placed child is anchored at the group's upper-left corner (its anchors are overwritten) and
// its anchoredPosition and sizeDelta are set; moving such a child by hand lasts until the next pass.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/render/RectF.hpp"
#include "engine/ui/UiTypes.hpp"

namespace engine {

class RectTransform;

class LayoutGroup : public Component {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  /// Places the children inside this object's rect now.
  void SetLayout();

  void Fields(FieldVisitor& v) override {
    v("padding", padding);
    v("childAlignment", childAlignment);
  }

 protected:
  friend class UiSystem;
  /// Places the children inside `rect`, this object's up-to-date rect.
  virtual void Arrange(const RectF& rect) = 0;
  /// The active children with a RectTransform, each placed in `rect` by its own anchors, so
  /// their sizes are current. The list is this group's buffer, refilled by the next call.
  std::vector<RectTransform*>& LayoutChildren(const RectF& rect);
  /// Puts `child` with its rect's upper-left corner at `offset` from the upper-left corner of
  /// `rect` (x right, y down), `size` big.
  static void PlaceChild(RectTransform& child, const RectF& rect, Vector2 offset, Vector2 size);

 private:
  std::vector<RectTransform*> children_;
};

}  // namespace engine
