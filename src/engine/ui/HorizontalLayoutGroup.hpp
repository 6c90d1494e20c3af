#pragma once
// Lays the children out in a row, left to right (or right to left with reverseArrangement).
//
// Width: with childControlWidth and childForceExpandWidth every child gets an equal share of the
// inner width (less spacing); with childForceExpandWidth alone each child keeps its width and sits
// in an equal share, placed by childAlignment; otherwise children keep their widths and the row as a
// whole is placed by childAlignment. Height: with childControlHeight and childForceExpandHeight
// children fill the inner height; otherwise they keep theirs, placed by childAlignment.
#include <vector>

#include "engine/ui/LayoutGroup.hpp"

namespace engine {

class HorizontalLayoutGroup : public LayoutGroup {
 public:
  ENGINE_COMPONENT(HorizontalLayoutGroup)

  float spacing = 0.0f;
  bool childControlWidth = false;
  bool childControlHeight = false;
  bool childForceExpandWidth = false;
  bool childForceExpandHeight = false;
  bool reverseArrangement = false;

  void Fields(FieldVisitor& v) override;

 protected:
  void Arrange(const RectF& rect) override;

 private:
  struct Slot {
    Vector2 size;
    float slot;  // width the child's slot takes in the row
  };
  std::vector<Slot> slots_;  // per Arrange, kept to reuse its storage
};

}  // namespace engine
