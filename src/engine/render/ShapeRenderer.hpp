#pragma once
// A flat shape in the object's local xy plane: circle, capsule, box or polygon, with an optional
// outline around it. Sizes are local units, scaled by the object's world scale. The stick figures
// and the level's slabs are drawn this way.
#include <vector>

#include "engine/render/Renderer.hpp"

namespace engine {

enum class ShapeKind { Circle, Capsule, Box, Polygon };
template <>
struct EnumNames<ShapeKind> {
  static constexpr std::string_view names[] = {"Circle", "Capsule", "Box", "Polygon"};
};
enum class CapsuleDirection { Vertical, Horizontal };
template <>
struct EnumNames<CapsuleDirection> {
  static constexpr std::string_view names[] = {"Vertical", "Horizontal"};
};

class ShapeRenderer final : public Renderer {
 public:
  ENGINE_COMPONENT(ShapeRenderer)

  ShapeKind shape = ShapeKind::Circle;
  /// Local centre of a circle, capsule or box (polygon points are used as they are).
  Vector2 offset;
  float radius = 0.5f;            ///< circle
  /// Box: width and height. Capsule: width (its diameter) and full length, ends included.
  Vector2 size{1.0f, 1.0f};
  CapsuleDirection direction = CapsuleDirection::Vertical;
  std::vector<Vector2> points;    ///< polygon outline, either winding; concave is fine
  Color outlineColor = Color::black();
  float outlineWidth = 0.0f;      ///< local units outside the shape; 0 draws none
  /// Box only: the lower band of a solid two-colour fill, up to the material's "_Position"
  /// (0..1 of the height; bandPosition until something sets it). A clear colour draws no band.
  Color bandColor = Color::clear();
  float bandPosition = 0.5f;

  void Fields(FieldVisitor& v) override;
  void Draw(RenderContext& context) override;

 private:
  void DrawRound(RenderContext& ctx, const Pose& pose, const Vector3& scale);
  void DrawCorners(RenderContext& ctx, const Pose& pose, const Vector3& scale);
};

}  // namespace engine
