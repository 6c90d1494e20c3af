#pragma once
// Turns shapes into triangles. Every function appends to a Mesh (it never clears it), so a caller
// can gather many shapes into one submission. Units are pixels; shapes with a non-positive or
// non-finite size, or too few points, append nothing.
#include <span>

#include "engine/render/Mesh.hpp"
#include "engine/render/SpriteDraw.hpp"

namespace engine {

enum class LineJoin { Miter, Round };
enum class LineCap { Butt, Round };

struct PolylineStyle {
  float width = 2.0f;       ///< pixels
  LineJoin join = LineJoin::Miter;
  float miterLimit = 4.0f;  ///< in half-widths; a sharper miter joins with a bevel instead
  LineCap cap = LineCap::Butt;
  bool closed = false;
};

namespace Tessellate {

/// Segments of a full circle so that no chord strays more than a quarter pixel from the arc.
int CircleSegments(float radius);

void Triangle(Mesh& out, Vector2 a, Vector2 b, Vector2 c, Rgba8 ca, Rgba8 cb, Rgba8 cc);
void Circle(Mesh& out, Vector2 center, float radius, Rgba8 color);
/// A stroke of the given width centred on the circle's rim.
void Ring(Mesh& out, Vector2 center, float radius, float width, Rgba8 color);
/// Two points joined by a bar with round ends; equal points give a circle.
void Capsule(Mesh& out, Vector2 a, Vector2 b, float radius, Rgba8 color);
/// angle: degrees counter-clockwise.
void Box(Mesh& out, Vector2 center, Vector2 size, float angle, Rgba8 color);
/// Points in either winding.
void ConvexPolygon(Mesh& out, std::span<const Vector2> points, Rgba8 color);
/// Any simple polygon, by ear clipping (O(n^2)). Returns false when the outline crosses itself or
/// is degenerate: the area is still covered as far as clipping got, then closed with a fan.
bool Polygon(Mesh& out, std::span<const Vector2> points, Rgba8 color, std::vector<int>& work);
/// colors: empty (all points use `color`) or one per point. Repeated points are skipped.
void Polyline(Mesh& out, std::span<const Vector2> points, std::span<const Rgba8> colors, Rgba8 color,
              const PolylineStyle& style, std::vector<int>& work);
/// A textured quad; `size` must already be resolved (non-zero).
void Sprite(Mesh& out, const SpriteDraw& sprite);

/// Area enclosed by the outline: positive for counter-clockwise points (y up).
float SignedArea(std::span<const Vector2> points);

}  // namespace Tessellate
}  // namespace engine
