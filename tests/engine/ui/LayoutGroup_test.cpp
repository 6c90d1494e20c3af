// Horizontal and grid layouts placing and sizing their children.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Input.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/GridLayoutGroup.hpp"
#include "engine/ui/HorizontalLayoutGroup.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiSystem.hpp"
#include "support/TestWorld.hpp"

namespace engine {
namespace {

class Layouts : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetSize(800, 600);
    w.engine().AddSystem(&ui);
    SceneObject* c = w.Create("Canvas");
    // Keeps the canvas scale from being worked out from the 800 x 600 window, so expected values
    // need no conversion.
    c->AddComponent<Canvas>()->scaleMode = CanvasScaleMode::ConstantPixelSize;
    // The group's rect: lower-left corner at (0, 0) of the canvas, so child rects read easily.
    group = RectTransform::Create(w.scene(), "Group", &c->transform());
    // With both anchors on one point, the size delta is the size itself: {400, 100} gives a group
    // of 400 x 100.
    group->SetAnchors({0, 0}, {0, 0});
    group->SetPivot({0, 0});
  }
  // Appends to kids, so index i means the i-th child of this call only if the list was empty
  // before.
  void Children(int n, Vector2 size) {
    for (int i = 0; i < n; ++i) {
      RectTransform* k = RectTransform::Create(w.scene(), "Child" + std::to_string(i), &group->transform());
      k->SetSizeDelta(size);
      k->SetPivot({0.3f, 0.8f});  // placement must not depend on the child's pivot
      kids.push_back(k);
    }
  }
  // Child rect relative to the group's upper-left corner, y down: {x, y, width, height}.
  RectF Placed(int i) {
    // Canvas rects have y up, so the distance down is the group's top minus the child's top: with
    // the group's top at 100 and the child's at 95, y is 5.
    RectF r = kids[static_cast<size_t>(i)]->CanvasRect();
    float top = group->CanvasRect().yMax();
    return {r.x, top - r.yMax(), r.width, r.height};
  }
  ::testing::AssertionResult At(int i, RectF want) {
    RectF got = Placed(i);
    // The tolerance absorbs rounding in expected values such as 370 / 3. Returning an
    // AssertionResult lets a failure print both rects.
    if (std::fabs(got.x - want.x) < 0.01f && std::fabs(got.y - want.y) < 0.01f &&
        std::fabs(got.width - want.width) < 0.01f && std::fabs(got.height - want.height) < 0.01f)
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "child " << i << " at (" << got.x << ", " << got.y << ", " << got.width
                                         << ", " << got.height << ") not (" << want.x << ", " << want.y << ", "
                                         << want.width << ", " << want.height << ")";
  }

  testing_support::TestWorld w;
  UiSystem ui;
  RectTransform* group = nullptr;
  std::vector<RectTransform*> kids;
};

TEST_F(Layouts, HorizontalRowFromItsFlags) {
  // The group is 400 x 100 with padding 5, so 390 x 90 is left inside. Three children of 50 and
  // two gaps of 10 take 170. Centring halves the remaining 220, so the first child starts at 5 +
  // 110 = 115, and at 5 + (90 - 30) / 2 = 35 down. Aligned lower right, the row starts at 395 -
  // 170 = 225 and 95 - 30 = 65.
  struct Case {
    const char* name;
    TextAnchor align;
    bool controlW, controlH, expandW, expandH, reverse;
    // Listed by child index, not by place: in the reversed case child 0 is the rightmost, at 125.
    std::vector<RectF> want;  // children 0, 1, 2
  } cases[] = {
      {"upper left", TextAnchor::UpperLeft, false, false, false, false, false,
       {{5, 5, 50, 30}, {65, 5, 50, 30}, {125, 5, 50, 30}}},
      {"centred", TextAnchor::MiddleCenter, false, false, false, false, false,
       {{115, 35, 50, 30}, {175, 35, 50, 30}, {235, 35, 50, 30}}},
      {"lower right", TextAnchor::LowerRight, false, false, false, false, false,
       {{225, 65, 50, 30}, {285, 65, 50, 30}, {345, 65, 50, 30}}},
      {"control and expand both", TextAnchor::UpperLeft, true, true, true, true, false,
       {{5, 5, 370.f / 3, 90}, {15 + 370.f / 3, 5, 370.f / 3, 90}, {25 + 740.f / 3, 5, 370.f / 3, 90}}},
      {"expand without control: equal slots", TextAnchor::UpperCenter, false, false, true, false, false,
       {{5 + (370.f / 3 - 50) / 2, 5, 50, 30},
        {15 + 370.f / 3 + (370.f / 3 - 50) / 2, 5, 50, 30},
        {25 + 740.f / 3 + (370.f / 3 - 50) / 2, 5, 50, 30}}},
      {"reversed", TextAnchor::UpperLeft, false, false, false, false, true,
       {{125, 5, 50, 30}, {65, 5, 50, 30}, {5, 5, 50, 30}}},
  };
  // Expanding splits the 390 less two gaps into slots of 370 / 3. With control a child fills its
  // slot; without it, the child keeps its width of 50 and is centred in the slot.
  group->SetSizeDelta({400, 100});
  auto* h = group->gameObject().AddComponent<HorizontalLayoutGroup>();
  h->padding = {5, 5, 5, 5};
  h->spacing = 10;
  for (const Case& c : cases) {
    // The old children must be gone before the next frame, or the group would place six. The list
    // is cleared as well, since its pointers now refer to destroyed objects.
    for (RectTransform* k : kids) w.engine().DestroyImmediate(&k->gameObject());
    kids.clear();
    Children(3, {50, 30});
    h->childAlignment = c.align;
    h->childControlWidth = c.controlW;
    h->childControlHeight = c.controlH;
    h->childForceExpandWidth = c.expandW;
    h->childForceExpandHeight = c.expandH;
    h->reverseArrangement = c.reverse;
    // The settings are plain fields, so it takes a frame for the group to act on them.
    w.Frames(1);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(At(i, c.want[static_cast<size_t>(i)])) << c.name;
  }
}

TEST_F(Layouts, HorizontalSkipsInactiveChildrenAndFollowsResizes) {
  group->SetSizeDelta({300, 50});
  auto* h = group->gameObject().AddComponent<HorizontalLayoutGroup>();
  // Height is not controlled here, so the children keep their own height of 10 in a group 50 high.
  h->childControlWidth = h->childForceExpandWidth = true;
  Children(3, {10, 10});
  // The middle child gives up its slot, so the other two share the 300 units as 150 each.
  kids[1]->gameObject().SetActive(false);
  w.Frames(1);
  EXPECT_TRUE(At(0, {0, 0, 150, 10}));
  EXPECT_TRUE(At(2, {150, 0, 150, 10}));
  // Nothing but the group's size changes, which must be enough to place the children again: 200 /
  // 2 puts the last one at 100.
  group->SetSizeDelta({200, 50});
  w.Frames(1);
  EXPECT_TRUE(At(2, {100, 0, 100, 10}));
}

TEST_F(Layouts, GridCellsFromTheConstraint) {
  group->SetSizeDelta({400, 300});
  auto* g = group->gameObject().AddComponent<GridLayoutGroup>();
  g->cellSize = {100, 50};
  g->spacing = {10, 10};
  // The size differs from the cell size on purpose, as the grid must override it.
  Children(5, {7, 7});

  // Cells repeat every 110 across and 60 down. In 400 units three columns take 320 and a fourth
  // would need 430, so the flexible grid has three. The centred block of two columns and three
  // rows is 210 x 170, which leaves (400 - 210) / 2 = 95 at the left and (300 - 170) / 2 = 65 at
  // the top.
  struct Case {
    const char* name;
    GridConstraint constraint;
    int count;
    GridAxis axis;
    TextAnchor align;
    int columns, rows;
    std::vector<Vector2> corners;  // upper-left corner of each child, from the group's
  } cases[] = {
      {"three columns", GridConstraint::FixedColumnCount, 3, GridAxis::Horizontal, TextAnchor::UpperLeft, 3, 2,
       {{0, 0}, {110, 0}, {220, 0}, {0, 60}, {110, 60}}},
      {"as many as fit", GridConstraint::Flexible, 0, GridAxis::Horizontal, TextAnchor::UpperLeft, 3, 2,
       {{0, 0}, {110, 0}, {220, 0}, {0, 60}, {110, 60}}},
      {"two rows, columns first", GridConstraint::FixedRowCount, 2, GridAxis::Vertical, TextAnchor::UpperLeft, 3, 2,
       {{0, 0}, {0, 60}, {110, 0}, {110, 60}, {220, 0}}},
      {"centred block", GridConstraint::FixedColumnCount, 2, GridAxis::Horizontal, TextAnchor::MiddleCenter, 2, 3,
       {{95, 65}, {205, 65}, {95, 125}, {205, 125}, {95, 185}}},
  };
  for (const Case& c : cases) {
    g->constraint = c.constraint;
    g->constraintCount = c.count;
    g->startAxis = c.axis;
    g->childAlignment = c.align;
    w.Frames(1);
    int cols = 0, rows = 0;
    // Five children in three columns need two rows, the second one partly filled.
    g->GridSize(5, cols, rows);
    EXPECT_EQ(cols, c.columns) << c.name;
    EXPECT_EQ(rows, c.rows) << c.name;
    for (int i = 0; i < 5; ++i) {
      Vector2 p = c.corners[static_cast<size_t>(i)];
      EXPECT_TRUE(At(i, {p.x, p.y, 100, 50})) << c.name;
    }
  }
  g->constraintCount = 0;  // nonsense count: one column, not a division by zero
  g->constraint = GridConstraint::FixedColumnCount;
  g->childAlignment = TextAnchor::UpperLeft;
  w.Frames(1);
  // In one column the fifth child lies four steps of 60 down, at 240. The start axis is still
  // horizontal from the last case.
  EXPECT_TRUE(At(4, {0, 240, 100, 50}));
}

}  // namespace
}  // namespace engine
