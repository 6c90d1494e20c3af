#pragma once
// Lays the children out in equal cells, row by row from the upper-left (or column by column with
// startAxis Vertical). The column count is fixed, follows from a fixed row count, or (Flexible)
// is as many cells as fit the inner width (at least one). The block of cells is placed inside
// the padding by childAlignment. Children are sized to the cell.
#include <string_view>

#include "engine/ui/LayoutGroup.hpp"

namespace engine {

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };
enum class GridAxis { Horizontal, Vertical };

template <>
struct EnumNames<GridConstraint> {
  static constexpr std::string_view names[] = {"Flexible", "FixedColumnCount", "FixedRowCount"};
};
template <>
struct EnumNames<GridAxis> {
  static constexpr std::string_view names[] = {"Horizontal", "Vertical"};
};

class GridLayoutGroup : public LayoutGroup {
 public:
  ENGINE_COMPONENT(GridLayoutGroup)

  Vector2 cellSize{100.0f, 100.0f};
  Vector2 spacing;
  GridAxis startAxis = GridAxis::Horizontal;
  GridConstraint constraint = GridConstraint::Flexible;
  /// Columns (FixedColumnCount) or rows (FixedRowCount); at least 1.
  int constraintCount = 2;

  /// Columns and rows the current children take.
  void GridSize(int childCount, int& columns, int& rows);
  void Fields(FieldVisitor& v) override;

 protected:
  void Arrange(const RectF& rect) override;

 private:
  void GridSizeIn(int childCount, const RectF& rect, int& columns, int& rows) const;
};

}  // namespace engine
