/*
 * Turns a list of vector shapes into RGBA pixels by way of signed distances. ShapeDistance picks
 * the formula for a shape in a 64-unit drawing space with y up, and PaintItemIcon samples it at
 * pixel centres, first for the outline and then for the shapes. Registration paints nothing
 * itself: it hands over a maker, which creates the sprites once it is called with a render
 * backend.
 */
#include "game/ui/ItemIcons.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/TextureLibrary.hpp"
#include "engine/ui/Sprite.hpp"
#include "game/profile/ItemLibrary.hpp"
#include "game/ui/IconCanvas.hpp"

namespace game {
namespace {

using engine::Vector2;

constexpr float kUnits = 64.0f;      // the drawing's square
constexpr float kOutline = 2.0f;     // drawing units of dark edge round the whole drawing
constexpr engine::Color kOutlineColor = engine::Color::FromHex(0x10131C);

float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
  const Vector2 ab = b - a, ap = p - a;
  const float len2 = ab.sqrMagnitude();
  // A segment of zero length keeps t at 0, which measures to the point a and avoids dividing by
  // zero.
  const float t = len2 > 0.0f ? std::clamp(Vector2::Dot(ap, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return (ap - ab * t).magnitude();
}

float PolygonDistance(const std::vector<Vector2>& pts, Vector2 p) {
  // Fewer than three points enclose no area; the huge distance leaves the shape unpainted.
  if (pts.size() < 3) return std::numeric_limits<float>::max();
  float d = std::numeric_limits<float>::max();
  bool inside = false;
  for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
    d = std::min(d, SegmentDistance(p, pts[j], pts[i]));
    // Even-odd crossing test along +x.
    const Vector2 a = pts[j], b = pts[i];
    // The two strict comparisons differ only when the edge crosses p's height, so a horizontal
    // edge is skipped before its zero height could divide. A vertex shared by two edges is not
    // counted twice on the way through.
    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) inside = !inside;
  }
  return inside ? -d : d;
}

float ArcDistance(const IconShape& s, Vector2 p) {
  const Vector2 d = p - s.at;
  const float span = s.angles.y - s.angles.x;
  float a = std::atan2(d.y, d.x) * engine::Mathf::Rad2Deg - s.angles.x;
  // Wraps into 0 to 360, as fmod keeps the sign. With a start of 300, a point at 20 degrees gives
  // -280 and then 80, which a span of 120 includes.
  a = std::fmod(std::fmod(a, 360.0f) + 360.0f, 360.0f);
  const float half = s.width * 0.5f;
  if (span >= 360.0f || a <= span) return std::abs(d.magnitude() - s.radius) - half;
  // Outside the sweep: the distance to the nearer flat end.
  auto end = [&](float deg) {
    const float rad = deg * engine::Mathf::Deg2Rad;
    const Vector2 dir{std::cos(rad), std::sin(rad)};
    return SegmentDistance(p, s.at + dir * (s.radius - half), s.at + dir * (s.radius + half));
  };
  return std::min(end(s.angles.x), end(s.angles.y));
}

}  // namespace

float ShapeDistance(const IconShape& s, Vector2 p) {
  switch (s.shape) {
    case IconShapeKind::Circle:
      return (p - s.at).magnitude() - s.radius;
    case IconShapeKind::Box: {
      // The point is turned by the opposite angle, so the box can be measured as axis-aligned.
      const float rad = -s.rotation * engine::Mathf::Deg2Rad;
      const Vector2 d = p - s.at;
      const Vector2 local{d.x * std::cos(rad) - d.y * std::sin(rad), d.x * std::sin(rad) + d.y * std::cos(rad)};
      const float r = std::clamp(s.radius, 0.0f, std::min(s.size.x, s.size.y) * 0.5f);
      // Shrinking by r and then subtracting r rounds the corners without changing the outer size:
      // 20 x 10 with radius 3 uses half sizes 7 and 2, and its edges still lie at 10 and 5.
      return sdf::Box(local.x, local.y, 0.0f, 0.0f, s.size.x * 0.5f - r, s.size.y * 0.5f - r) - r;
    }
    case IconShapeKind::Capsule:
      return SegmentDistance(p, s.from, s.to) - s.radius;
    case IconShapeKind::Polygon:
      return PolygonDistance(s.points, p);
    case IconShapeKind::Ring:
      return std::abs((p - s.at).magnitude() - s.radius) - s.width * 0.5f;
    case IconShapeKind::Arc:
      return ArcDistance(s, p);
  }
  return std::numeric_limits<float>::max();
}

std::vector<std::uint8_t> PaintItemIcon(const std::vector<IconShape>& drawing, int side) {
  IconCanvas canvas(std::max(side, 1));
  const float scale = static_cast<float>(canvas.side()) / kUnits;
  // Pixel (x, row) to drawing units, y up; distances back to pixels for the smooth edge.
  auto at = [scale, side = static_cast<float>(canvas.side())](float x, float row) {
    return Vector2{x / scale, (side - row) / scale};
  };
  canvas.Fill(
      [&](float x, float row) {
        float d = std::numeric_limits<float>::max();
        for (const IconShape& s : drawing) d = std::min(d, ShapeDistance(s, at(x, row)));
        // The smallest distance joins the shapes into one silhouette, so no outline appears
        // between touching shapes. At side 128 the scale is 2 and the edge is 4 pixels wide.
        return (d - kOutline) * scale;
      },
      kOutlineColor);
  // List order is paint order: a later shape covers an earlier one, and all lie over the outline.
  for (const IconShape& s : drawing)
    canvas.Fill([&](float x, float row) { return ShapeDistance(s, at(x, row)) * scale; }, s.color);
  return canvas.pixels();
}

void RegisterItemIcons() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::TextureLibrary::AddMaker([](engine::RenderBackend& backend) {
    for (const ItemData* item : ItemLibrary::All())
      engine::SpriteLibrary::CreateFromPixels(backend, item->icon.name, kItemIconSide, kItemIconSide,
                                              PaintItemIcon(item->iconDrawing));
  });
}

}  // namespace game
