#pragma once
// A screen-space canvas: the root of a tree of UI objects, drawn over the world.
//
// The canvas sizes its own RectTransform to the window and places its object so that world units
// below it are screen pixels: its object sits at the window centre with scale = pixels per canvas
// unit and no rotation (the canvas overrides whatever its Transform held). Canvas units are
// "layout points": with ConstantPixelSize one unit is pixelScale * scaleFactor pixels; with
// ScaleWithScreenSize the scale follows the window against a reference resolution, blending the
// width and height ratios logarithmically by matchWidthOrHeight (0 width, 1 height), so a layout
// made for the reference looks the same on any window.
//
// A Canvas under another Canvas is only a container: the outermost one scales and sorts.
#include <string_view>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Vector.hpp"

namespace engine {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

template <>
struct EnumNames<CanvasScaleMode> {
  static constexpr std::string_view names[] = {"ConstantPixelSize", "ScaleWithScreenSize"};
};

class Canvas : public Component {
 public:
  ENGINE_COMPONENT(Canvas)

  CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  /// ConstantPixelSize: canvas units per layout point (1 = one point).
  float scaleFactor = 1.0f;
  /// ScaleWithScreenSize: the window size the layouts are made for, pixels.
  Vector2 referenceResolution{1280.0f, 720.0f};
  /// ScaleWithScreenSize: 0 follows the width, 1 the height, between blends them.
  float matchWidthOrHeight = 0.5f;
  /// Canvases draw in ascending order (equal orders: in creation order); the highest takes
  /// pointers first.
  int sortingOrder = 0;

  /// True when no ancestor carries a Canvas.
  bool isRootCanvas() const;
  /// Screen pixels per canvas unit (as of the last update).
  float scale() const { return scale_; }
  /// Canvas size in its own units (as of the last update).
  Vector2 size() const { return size_; }
  /// Pixels per canvas unit for a window of `screen` pixels.
  float ScaleFor(Vector2 screen, float pixelScale) const;

  /// Resizes and places the canvas for the current window (Screen::width/height). Idempotent.
  void UpdateRoot();
  /// Every live canvas, in the order they were created (awoken).
  static std::vector<Canvas*> All();
  /// The same, appended to `out` (no allocation once `out` has grown).
  static void AppendAll(std::vector<Canvas*>& out);

  void Awake() override;
  void Fields(FieldVisitor& v) override;

 private:
  float scale_ = 1.0f;
  Vector2 size_;
};

}  // namespace engine
