#pragma once
// An item's icon as we draw it: flat shapes painted back to front on a 64 x 64 square (origin at
// the bottom-left, y up, like the rest of the game). Item files hold the shapes; the UI paints
// them into the sprite "item_<id>" (ItemIcons).
//   {"shape": "Circle",  "at": [32, 30], "radius": 20, "color": "#E8505B"}
//   {"shape": "Box",     "at": [32, 12], "size": [50, 8], "radius": 3, "rotation": 10}
//   {"shape": "Capsule", "from": [10, 10], "to": [50, 40], "radius": 4}
//   {"shape": "Polygon", "points": [[8, 8], [56, 8], [32, 56]]}
//   {"shape": "Ring",    "at": [32, 32], "radius": 20, "width": 4}
//   {"shape": "Arc",     "at": [32, 32], "radius": 20, "width": 4, "angles": [-60, 60]}
#include <string_view>
#include <vector>

#include "engine/core/Fields.hpp"
#include "engine/core/Vector.hpp"

namespace game {

enum class IconShapeKind { Circle, Box, Capsule, Polygon, Ring, Arc };

struct IconShape {
  IconShapeKind shape = IconShapeKind::Circle;
  engine::Color color = engine::Color::white();
  engine::Vector2 at{};     // centre (Circle, Box, Ring, Arc)
  engine::Vector2 size{};   // Box: full width and height
  float radius = 0.0f;      // Circle, Ring, Arc, Capsule; Box: corner rounding
  float width = 0.0f;       // Ring, Arc: line width
  float rotation = 0.0f;    // Box: degrees, counter-clockwise
  engine::Vector2 from{}, to{};  // Capsule ends
  engine::Vector2 angles{}; // Arc: start and end, degrees counter-clockwise from +x
  std::vector<engine::Vector2> points{};  // Polygon, in order (either winding)

  void Fields(engine::FieldVisitor& v) {
    v("shape", shape);
    v("color", color);
    v("at", at);
    v("size", size);
    v("radius", radius);
    v("width", width);
    v("rotation", rotation);
    v("from", from);
    v("to", to);
    v("angles", angles);
    v("points", points);
  }
};

}  // namespace game

template <>
struct engine::EnumNames<game::IconShapeKind> {
  static constexpr std::string_view names[] = {"Circle", "Box", "Capsule", "Polygon", "Ring", "Arc"};
};
