/*
 * Arranges children in a grid of equal cells. Arrange collects the children, gets the column and
 * row counts from GridSizeIn, aligns the whole block inside the padding and then places the
 * children one by one. GridSize answers the same question for callers outside a layout, using the
 * object's own rect and the same arithmetic.
 */
#include "engine/ui/GridLayoutGroup.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

void GridLayoutGroup::GridSize(int n, int& columns, int& rows) {
  RectTransform* self = GetComponent<RectTransform>();
  GridSizeIn(n, self ? self->rect() : RectF{}, columns, rows);
}

void GridLayoutGroup::GridSizeIn(int n, const RectF& r, int& columns, int& rows) const {
  columns = rows = 0;
  if (n <= 0) return;
  const int count = std::max(1, constraintCount);
  // k cells need k * cell + (k - 1) * gap, so adding one gap to the inner length lets it divide by
  // cell + gap: 320 with cells of 100 and gaps of 10 gives 330 / 110 = 3. The 0.001 keeps rounding
  // from losing a cell that fits exactly.
  auto fit = [](float inner, float cell, float gap) {
    float per = cell + gap;
    // Written as a negated test so that NaN also falls back to one cell.
    if (!(per > 0.0f) || !std::isfinite(inner)) return 1;
    float k = std::floor((inner + gap + 0.001f) / per);
    // Capped before the cast, because converting a float beyond the range of int is undefined.
    return k >= 1.0f ? static_cast<int>(std::min(k, 1e6f)) : 1;
  };
  if (constraint == GridConstraint::FixedColumnCount) {
    columns = std::min(count, n);
    // Rounds up, so a part-filled last row counts: 7 children in 3 columns give (7 + 2) / 3 = 3
    // rows.
    rows = (n + columns - 1) / columns;
  } else if (constraint == GridConstraint::FixedRowCount) {
    rows = std::min(count, n);
    columns = (n + rows - 1) / rows;
  } else if (startAxis == GridAxis::Horizontal) {
    columns = std::min(n, fit(r.width - static_cast<float>(padding.horizontal()), cellSize.x, spacing.x));
    rows = (n + columns - 1) / columns;
  } else {
    rows = std::min(n, fit(r.height - static_cast<float>(padding.vertical()), cellSize.y, spacing.y));
    columns = (n + rows - 1) / rows;
  }
}

void GridLayoutGroup::Arrange(const RectF& r) {
  const std::vector<RectTransform*>& kids = LayoutChildren(r);
  int n = static_cast<int>(kids.size());
  if (n == 0) return;
  int columns = 1, rows = 1;
  GridSizeIn(n, r, columns, rows);
  const Vector2 a = AnchorFraction(childAlignment);
  Vector2 block{static_cast<float>(columns) * cellSize.x + static_cast<float>(columns - 1) * spacing.x,
                static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y};
  float innerW = r.width - static_cast<float>(padding.horizontal());
  float innerH = r.height - static_cast<float>(padding.vertical());
  // Offsets run down from the top while the anchor fraction runs up, hence 1 - a.y. A block larger
  // than the inner area makes the leftover negative and sticks out of it.
  Vector2 start{static_cast<float>(padding.left) + (innerW - block.x) * a.x,
                static_cast<float>(padding.top) + (innerH - block.y) * (1.0f - a.y)};
  for (int i = 0; i < n; ++i) {
    // With 3 columns, child 4 lands in column 1, row 1; on the vertical axis with 2 rows it lands
    // in column 2, row 0.
    int col = startAxis == GridAxis::Horizontal ? i % columns : i / rows;
    int row = startAxis == GridAxis::Horizontal ? i / columns : i % rows;
    Vector2 offset{start.x + static_cast<float>(col) * (cellSize.x + spacing.x),
                   start.y + static_cast<float>(row) * (cellSize.y + spacing.y)};
    PlaceChild(*kids[static_cast<size_t>(i)], r, offset, cellSize);
  }
}

void GridLayoutGroup::Fields(FieldVisitor& v) {
  LayoutGroup::Fields(v);
  v("cellSize", cellSize);
  v("spacing", spacing);
  v("startAxis", startAxis);
  v("constraint", constraint);
  v("constraintCount", constraintCount);
}

}  // namespace engine
