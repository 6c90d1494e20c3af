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

/// Segments of a full circle of this on-screen radius (pixels), so that no chord strays more than
/// half a pixel from the arc: 8 for the smallest, a few hundred at most.
int CircleSegments(float radius);
/// Steps of each half-circle end of a capsule: half a circle's segments, but only 2 (a pointed
/// end) below 1.5 pixels, where no rasteriser can tell a round end from a point.
int CapSteps(float radius);
/// Where the vertices of a circle of `radius` in `segments` go: half the chord's stray outside,
/// so the outline straddles the true circle instead of lying inside it.
float VertexRadius(float radius, int segments);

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

// ---- filled shapes with an outline (TessellateOutline.cpp) ----
// A ring `outline` pixels wide around the shape, then the fill over it. The ring's inner edge
// lies `under` pixels inside the fill's edge, hidden beneath it; 0 makes the two meet exactly,
// with nothing covered twice, which needs a rasteriser whose shared edges leave no seam.

/// A capsule of `radius` (a circle for equal points); the ring takes its segments from the outer
/// radius and the fill uses the same.
void OutlinedCapsule(Mesh& out, Vector2 a, Vector2 b, float radius, float outline, float under, Rgba8 fill,
                     Rgba8 ring);
/// A convex fill `inner` and the outline's outer edge `outer`: as many points, point i of one
/// facing point i of the other, both in the same winding (either).
void OutlinedConvex(Mesh& out, std::span<const Vector2> inner, std::span<const Vector2> outer, float under,
                    Rgba8 fill, Rgba8 ring);
/// Any simple polygon (see Polygon) with the outline outside its edges, mitred at corners up to
/// `miterLimit` outline widths from the corner and bevelled beyond. Returns what Polygon returns.
bool OutlinedPolygon(Mesh& out, std::span<const Vector2> points, float outline, float under, float miterLimit,
                     Rgba8 fill, Rgba8 ring, std::vector<int>& work);

/// The outer edge of an outline `outline` pixels wide outside a simple polygon, counter-clockwise:
/// mitred corners as in OutlinedPolygon, a bevelled one as two points. Empty for bad input.
void OutlineOuterEdge(std::span<const Vector2> points, float outline, float miterLimit, std::vector<Vector2>& outer,
                      std::vector<int>& work);

/// Triangulates the n vertices from `base` already in the mesh, a convex outline in
/// counter-clockwise order, as a strip of wide triangles.
void ConvexStrip(Mesh& out, int base, int n);

}  // namespace Tessellate
}  // namespace engine
