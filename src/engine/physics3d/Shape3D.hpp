#pragma once
// A solid to draw in 3D: a box, an upright capsule, a flat plane or a water surface, in one flat
// colour. Shapes draw nothing themselves; the scene's Scene3DRenderer gathers every enabled one
// and draws their faces together, farthest first, so shapes cover each other by depth.
//
// `size` is in the object's local frame (scaled by the object): box: the edges; capsule: x the
// diameter, y the height; plane and water: x and z the extents (y ignored). Water ripples with
// `waveHeight` and is usually translucent.
#include <string_view>
#include <vector>

#include "engine/core/Component.hpp"

namespace engine {

enum class Shape3DKind { Box, Capsule, Plane, Water };

template <>
struct EnumNames<Shape3DKind> {
  static constexpr std::string_view names[] = {"Box", "Capsule", "Plane", "Water"};
};

class Shape3D final : public Component {
 public:
  ENGINE_COMPONENT(Shape3D)

  Shape3DKind shape = Shape3DKind::Box;
  Vector3 size{1, 1, 1};
  Vector3 offset;
  Color color = Color::white();
  float waveHeight = 0.05f;

  void Fields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

  /// Every enabled shape on an active object, in no particular order.
  static const std::vector<Shape3D*>& Enabled();

 private:
  int listIndex_ = -1;
};

}  // namespace engine
