#pragma once
// A line through a list of points (the aim trajectory, trails). Width and colour run from the
// start to the end of the line by the fraction of its length: widths are world units, lerped from
// startWidth to endWidth (or read from widthCurve when it has keys), times widthMultiplier;
// colours are lerped from startColor to endColor, times the renderer's colour.
#include <span>
#include <vector>

#include "engine/core/AnimationCurve.hpp"
#include "engine/render/CurveKeys.hpp"
#include "engine/render/Renderer.hpp"

namespace engine {

class LineRenderer final : public Renderer {
 public:
  ENGINE_COMPONENT(LineRenderer)

  /// Points in world space, or in the object's space when useWorldSpace is off.
  std::vector<Vector3> positions;
  bool useWorldSpace = true;
  bool loop = false;
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  float widthMultiplier = 1.0f;
  /// Width over the line's length (0..1); used instead of start/end widths when it has keys.
  AnimationCurve widthCurve;
  std::vector<CurveKey> widthCurveKeys;  ///< authorable form of widthCurve
  Color startColor = Color::white();
  Color endColor = Color::white();
  bool roundCaps = false;

  void Fields(FieldVisitor& v) override;
  void Awake() override;
  void Draw(RenderContext& context) override;

  int positionCount() const { return static_cast<int>(positions.size()); }
  /// New points start at the origin; negative counts read as 0.
  void SetPositionCount(int count);
  /// Out-of-range indexes are ignored.
  void SetPosition(int index, const Vector3& position);
  /// Zero for an out-of-range index.
  Vector3 GetPosition(int index) const;
  /// Replaces the points: positionCount becomes the span's size.
  void SetPositions(std::span<const Vector3> points);

  /// Width in world units at fraction t (0..1) of the line's length.
  float WidthAt(float t) const;
  /// Colour at fraction t, including the renderer's colour.
  Color ColorAt(float t) const;
};

}  // namespace engine
