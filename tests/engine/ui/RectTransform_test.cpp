// Rect layout from anchors, pivot and size under a scaled canvas; conversions between screen and
// UI rects.
#include "engine/ui/RectTransform.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Input.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransformUtility.hpp"
#include "support/TestWorld.hpp"

namespace engine {
namespace {

::testing::AssertionResult RectNear(const RectF& got, const RectF& want, float tol = 0.01f) {
  // The default tolerance serves rects in canvas units; comparisons in screen pixels pass a wider
  // one of 0.05, as scaling enlarges rounding errors.
  if (std::fabs(got.x - want.x) <= tol && std::fabs(got.y - want.y) <= tol &&
      std::fabs(got.width - want.width) <= tol && std::fabs(got.height - want.height) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "rect (" << got.x << ", " << got.y << ", " << got.width << ", "
                                       << got.height << ") not (" << want.x << ", " << want.y << ", "
                                       << want.width << ", " << want.height << ")";
}

class RectLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetSize(1280, 720);
    canvasObj = w.Create("Canvas");
    canvas = canvasObj->AddComponent<Canvas>();
    // Equal to the window size, so the scale is 1 and units equal pixels until a test resizes the
    // window.
    canvas->referenceResolution = {1280, 720};
  }
  // The screen size is static and outlives the fixture, so it is put back for the next test.
  void TearDown() override { Screen::SetSize(1280, 720); }
  // Without a parent, the new rect goes directly under the canvas.
  RectTransform* Make(const char* name, Transform* parent = nullptr) {
    return RectTransform::Create(w.scene(), name, parent ? parent : &canvasObj->transform());
  }
  testing_support::TestWorld w;
  SceneObject* canvasObj = nullptr;
  Canvas* canvas = nullptr;
};

TEST_F(RectLayout, CanvasFollowsTheWindow) {
  struct Case {
    int width, height;
    float pixelScale;
    CanvasScaleMode mode;
    float scale;
  } cases[] = {
      {1280, 720, 1, CanvasScaleMode::ScaleWithScreenSize, 1.0f},
      {2560, 1440, 1, CanvasScaleMode::ScaleWithScreenSize, 2.0f},
      // Other aspect: width ratio 1, height ratio 1024/720, blended half way in log space.
      {1280, 1024, 1, CanvasScaleMode::ScaleWithScreenSize, std::sqrt(1024.0f / 720.0f)},
      {1280, 720, 2, CanvasScaleMode::ConstantPixelSize, 2.0f},  // layout points on a dense display
      {1280, 720, 1, CanvasScaleMode::ConstantPixelSize, 1.0f},
  };
  // No frame runs in this loop, so the scale and the root rect must be current when read after a
  // change of size or mode.
  for (const Case& c : cases) {
    Screen::SetSize(c.width, c.height, c.pixelScale);
    canvas->scaleMode = c.mode;
    RectTransform& root = *canvasObj->GetComponent<RectTransform>();
    // The root's size in units is the window's divided by the scale: 2560 x 1440 at scale 2 is
    // 1280 x 720. Its screen rect must still cover the whole window.
    RectF r = root.rect();
    EXPECT_NEAR(canvas->scale(), c.scale, 1e-4f) << c.width << "x" << c.height;
    EXPECT_NEAR(r.width, static_cast<float>(c.width) / c.scale, 0.01f);
    EXPECT_NEAR(r.height, static_cast<float>(c.height) / c.scale, 0.01f);
    EXPECT_TRUE(RectNear(root.ScreenRect(), {0, 0, static_cast<float>(c.width), static_cast<float>(c.height)}, 0.05f));
  }
}

TEST_F(RectLayout, AnchorsPivotAndSizeAtTwoWindowSizes) {
  // The size is the anchor span plus sizeDelta, and the pivot sits at anchoredPosition from the
  // anchors. For the bottom bar the width is 1280 - 20 = 1260, centred so that x is 10. For the
  // offset box the pivot is at (640 + 30, 360 - 20), and taking off half the size gives (620,
  // 315). For the left column the height is 720 - 100 = 620, centred on 360, so y is 50.
  struct Case {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    RectF canvasRect;  // canvas units, origin lower-left; the same at both window sizes
  } cases[] = {
      {"centred box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {590, 335, 100, 50}},
      {"offset from centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {30, -20}, {100, 50}, {620, 315, 100, 50}},
      {"corner pivot", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 40}, {1220, 670, 50, 40}},
      {"full stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1280, 720}},
      {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {-20, 80}, {10, 10, 1260, 80}},
      {"left column", {0, 0}, {0, 1}, {0, 0.5f}, {5, 0}, {60, -100}, {5, 50, 60, 620}},
  };
  // Both windows have the reference's aspect, so the width and height ratios agree. The second
  // scale is plainly 1.5, and one expected rect in units serves both.
  const int sizes[][2] = {{1280, 720}, {1920, 1080}};
  for (const auto& size : sizes) {
    Screen::SetSize(size[0], size[1]);
    float scale = static_cast<float>(size[0]) / 1280.0f;
    for (const Case& c : cases) {
      RectTransform* rt = Make(c.name);
      rt->SetAnchors(c.anchorMin, c.anchorMax);
      rt->SetPivot(c.pivot);
      rt->SetSizeDelta(c.sizeDelta);
      rt->SetAnchoredPosition(c.anchoredPosition);
      EXPECT_TRUE(RectNear(rt->CanvasRect(), c.canvasRect)) << c.name << " at " << size[0];
      RectF px{c.canvasRect.x * scale, c.canvasRect.y * scale, c.canvasRect.width * scale,
               c.canvasRect.height * scale};
      EXPECT_TRUE(RectNear(rt->ScreenRect(), px, 0.05f)) << c.name << " at " << size[0];
      // The Transform's position is the pivot point, not the rect's corner. For the corner pivot
      // at scale 1.5, that is 1830 + 75 = 1905 pixels.
      Vector3 pivotPx = rt->transform().position();
      EXPECT_NEAR(pivotPx.x, px.x + px.width * c.pivot.x, 0.05f) << "world units are pixels: " << c.name;
    }
  }
}

TEST_F(RectLayout, NestedRectsFollowTheirParentWhenTheWindowChanges) {
  RectTransform* panel = Make("Panel");
  panel->Stretch(100);  // 100 units in from every edge
  RectTransform* badge = Make("Badge", &panel->transform());
  // Anchor and pivot are both the upper-left corner, so the badge hangs from the panel's top at
  // 620 and its lower edge is at 620 - 20 = 600.
  badge->SetAnchors({0, 1}, {0, 1});
  badge->SetPivot({0, 1});
  badge->SetSizeDelta({50, 20});
  RectTransform* fill = Make("Fill", &badge->transform());
  // The anchors span the left half of the badge, and a zero size delta adds nothing, so the width
  // is 25.
  fill->SetAnchors({0, 0}, {0.5f, 1});
  fill->SetSizeDelta({0, 0});

  EXPECT_TRUE(RectNear(panel->CanvasRect(), {100, 100, 1080, 520}));
  EXPECT_TRUE(RectNear(badge->CanvasRect(), {100, 600, 50, 20}));
  EXPECT_TRUE(RectNear(fill->CanvasRect(), {100, 600, 25, 20}));

  // A wider window at the same height: the canvas grows wider in units, the badge follows the
  // panel's corner.
  Screen::SetSize(1600, 720);
  // The width ratio is 1.25 and the height ratio 1, so the scale is the square root of 1.25, about
  // 1.118. The canvas is then about 1431 x 644 units, which also lowers its height and so moves
  // the badge's corner down.
  float s = canvas->ScaleFor({1600, 720}, 1);
  float width = 1600.0f / s, height = 720.0f / s;
  EXPECT_TRUE(RectNear(badge->CanvasRect(), {100, height - 120, 50, 20}));
  EXPECT_TRUE(RectNear(panel->CanvasRect(), {100, 100, width - 200, height - 200}));
  EXPECT_TRUE(RectNear(fill->ScreenRect(), {100 * s, (height - 120) * s, 25 * s, 20 * s}, 0.05f));
}

TEST_F(RectLayout, OffsetsAndTransformMovesAreViewsOfOneState) {
  RectTransform* rt = Make("Box");
  rt->SetAnchors({0.25f, 0.5f}, {0.75f, 0.5f});
  // An uneven pivot, because the offsets describe the corners and must give the same rect whatever
  // the pivot is.
  rt->SetPivot({0.2f, 0.7f});
  // The anchors have no height, so the offsets alone make it: 20 - (-30) = 50. Across, the edges
  // are 320 + 10 = 330 and 960 - 40 = 920, which makes 590.
  rt->SetOffsetMin({10, -30});
  rt->SetOffsetMax({-40, 20});
  // Anchor rect is x 320..960 at y 360; the offsets move the corners from it.
  EXPECT_TRUE(RectNear(rt->CanvasRect(), {330, 330, 590, 50}));
  EXPECT_NEAR(rt->offsetMin().x, 10, 1e-3f);
  EXPECT_NEAR(rt->offsetMax().y, 20, 1e-3f);

  // Moving the Transform (as a tween does) moves the anchored position with it.
  Vector2 before = rt->anchoredPosition();
  Screen::SetSize(2560, 1440);  // 2 pixels per unit
  // Brings the Transform to the new scale before its position is read, so that the move below
  // starts from the current layout.
  rt->Refresh();
  Vector3 p = rt->transform().position();
  // At 2 pixels per unit, a move of (20, -10) pixels is (10, -5) units of anchored position.
  rt->transform().SetPosition(p + Vector3{20, -10, 0});
  Vector2 after = rt->anchoredPosition();
  EXPECT_NEAR(after.x - before.x, 10, 1e-3f);
  EXPECT_NEAR(after.y - before.y, -5, 1e-3f);
  // A layout pass after the move must not put the old position back.
  rt->Refresh();
  EXPECT_NEAR(rt->transform().position().x, p.x + 20, 1e-2f) << "layout keeps the moved place";
}

TEST_F(RectLayout, ScreenPointsThroughRotationAndScale) {
  Screen::SetSize(1280, 720);
  RectTransform* bar = Make("Bar");
  bar->SetSizeDelta({200, 20});
  // After the turn the bar's local x axis points up and its local y axis points left. Hence a
  // point 10 right and 30 up of the centre has local y -10, and local x 30 divided by the scale of
  // 1.5.
  bar->transform().SetLocalEulerAngles({0, 0, 90});  // now upright on screen
  bar->transform().SetLocalScale({1.5f, 1, 1});
  Vector2 centre{640, 360};

  Vector2 local;
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*bar, centre + Vector2{10, 30}, local));
  EXPECT_NEAR(local.x, 30.0f / 1.5f, 1e-3f) << "the bar's x axis points up";
  EXPECT_NEAR(local.y, -10.0f, 1e-3f);

  // Upright, the bar reaches 200 * 1.5 / 2 = 150 pixels above its centre, so 140 is inside and 160
  // outside. It is 10 pixels wide to each side, so 50 is outside.
  EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*bar, centre + Vector2{0, 140}));
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*bar, centre + Vector2{0, 160}));
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*bar, centre + Vector2{50, 0}));

  // A zero scale flattens the bar to a line and cannot be inverted, so the conversion reports
  // failure and even the centre does not count as inside.
  bar->transform().SetLocalScale({0, 1, 1});
  EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*bar, centre, local)) << "degenerate";
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*bar, centre));
}

TEST_F(RectLayout, WorldToCanvasMeasuresFromTheCanvasCentre) {
  RectTransform& root = *canvasObj->GetComponent<RectTransform>();
  // Stands in for a camera: the world origin maps to the middle of the view, (0.5, 0.5), and (5,
  // 5) to its upper-right corner, (1, 1). Measured from the centre of a 1280 x 720 canvas, that
  // corner is (640, 360).
  auto viewport = [](const Vector3& p) { return Vector2{p.x / 10.0f + 0.5f, p.y / 10.0f + 0.5f}; };
  Vector2 c = RectTransformUtility::WorldToCanvas(root, {0, 0, 0}, viewport);
  EXPECT_NEAR(c.x, 0, 1e-4f);
  EXPECT_NEAR(c.y, 0, 1e-4f);
  Vector2 corner = RectTransformUtility::WorldToCanvas(root, {5, 5, 0}, viewport);
  EXPECT_NEAR(corner.x, 640, 1e-3f);
  EXPECT_NEAR(corner.y, 360, 1e-3f);
  // Without a projection the result is zero. The point is off centre, so a real projection could
  // not give the same answer.
  EXPECT_EQ(RectTransformUtility::WorldToCanvas(root, {1, 1, 1}, nullptr), Vector2{});
}

}  // namespace
}  // namespace engine
