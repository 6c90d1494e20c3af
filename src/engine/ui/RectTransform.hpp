#pragma once
// The box of a UI object: anchors in its parent's rect, pivot, size and position.
//
// A RectTransform is a component beside the object's Transform; it does not replace it. Each time
// it is brought up to date it computes its rect from the parent's RectTransform and writes the
// pivot's place into Transform::localPosition (x, y; z is left alone). Rotation and scale stay
// the Transform's own. Under a screen-space Canvas, world units are screen pixels (the canvas
// places and scales its own object so), so Transform::position() of any UI object is its pivot in
// pixels and the ordinary Transform conversions and tweens work on UI objects.
//
// Moving the Transform directly (SetPosition, a tween) is folded into anchoredPosition at the
// next update: both stay views of one state. Before its first update the Transform's x, y are
// not read: anchoredPosition alone places the object.
#include <array>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Vector.hpp"
#include "engine/render/RectF.hpp"

namespace engine {

class Scene;
class Canvas;

class RectTransform : public Component {
 public:
  ENGINE_COMPONENT(RectTransform)

  /// A new object with a RectTransform under parent (nullptr: a root of the scene).
  static RectTransform* Create(Scene& scene, std::string name, Transform* parent);
  /// obj's RectTransform, added when it has none.
  static RectTransform& Ensure(SceneObject& obj);

  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  Vector2 pivot() const { return pivot_; }
  Vector2 sizeDelta() const { return sizeDelta_; }
  /// Pivot offset from the anchor reference point, canvas units; reflects Transform moves.
  Vector2 anchoredPosition();
  /// Lower-left and upper-right corners relative to the anchors.
  Vector2 offsetMin();
  Vector2 offsetMax();

  void SetAnchorMin(Vector2 v);
  void SetAnchorMax(Vector2 v);
  void SetAnchors(Vector2 min, Vector2 max);
  void SetPivot(Vector2 v);
  void SetSizeDelta(Vector2 v);
  void SetAnchoredPosition(Vector2 v);
  void SetOffsetMin(Vector2 v);
  void SetOffsetMax(Vector2 v);
  /// Anchors on the parent's corners with the given inset on every side (0: fill the parent).
  void Stretch(float inset = 0.0f);

  /// Own rect in local units, relative to the pivot ((x, y) is the lower-left corner).
  RectF rect();
  /// The rect as of the last update, without refreshing (drawing and raycasts inside the UI
  /// system's pass, which has just run the update).
  const RectF& lastRect() const { return rect_; }
  Vector2 size() {
    RectF r = rect();
    return {r.width, r.height};
  }
  /// Corners in screen pixels: lower-left, upper-left, upper-right, lower-right (rotation and
  /// scale included).
  std::array<Vector2, 4> ScreenCorners();
  /// Bounding box of the corners, pixels.
  RectF ScreenRect();
  /// Bounding box in the root canvas's units, origin at the canvas's lower-left corner.
  RectF CanvasRect();

  /// Brings the rect and the Transform up to date with anchors, parents and canvas. Every query
  /// above calls it; the UI system runs one pass over each canvas per frame as well.
  void Refresh();

  /// The parent object's RectTransform, or null.
  RectTransform* parentRect() const;
  /// The outermost Canvas this object is under (its own included), or null.
  Canvas* rootCanvas() const;

  void Fields(FieldVisitor& v) override;

 private:
  friend class Canvas;
  friend class UiSystem;
  friend class LayoutGroup;
  // Folds a Transform move made since the last write into anchoredPosition_.
  void Sync();
  // Computes rect_ inside parentRect (the parent's rect, relative to its pivot) and writes the
  // Transform.
  void Place(const RectF& parentRect);
  Canvas* ownCanvas() const;

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchoredPosition_;
  Vector2 sizeDelta_{100.0f, 100.0f};
  RectF rect_;
  Vector2 lastWritten_;  // localPosition x, y as last written
  bool written_ = false;
  Ref<Canvas> canvas_;  // the Canvas on this object, set by the canvas
};

}  // namespace engine
