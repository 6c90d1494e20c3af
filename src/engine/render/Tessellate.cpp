/*
 * Computes the vertices and triangle indices of 2D shapes and appends them to the caller's mesh.
 * Each shape rejects bad input before adding its first vertex, then indexes its triangles from the
 * position where its own vertices start. Round shapes get their segment count from CircleSegments
 * and their vertex distance from VertexRadius; discs, capsules and convex polygons are then filled
 * by ConvexStrip, which relies on counter-clockwise order. Polygon and Polyline keep indices into
 * the input points in the caller's `work` vector, overwriting what it held.
 */
#include "engine/render/Tessellate.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/TessellateParts.hpp"

namespace engine::Tessellate {
using namespace parts;
namespace {

// Without anti-aliasing a pixel is either in or out, so an edge is already off by up to half a
// pixel; a chord straying that far from the arc does not show, and a small circle (up to about
// 4 pixels) comes out as a clean octagon.
constexpr float kChordTolerance = 0.5f;  // pixels
constexpr int kMinSegments = 8;
constexpr int kMaxSegments = 256;
constexpr float kSamePoint = 1e-4f;  // pixels; closer points count as one

}  // namespace

// A zig-zag strip from the topmost vertex down: every triangle spans the shape's width. Same area
// as a fan, but a rasteriser that scans each triangle's bounding box wastes far less of it on wide
// flat triangles than on the thin slivers of a fan.
void ConvexStrip(Mesh& out, int base, int n) {
  // The strip starts at the highest vertex; the strict comparison keeps the first of several
  // equally high ones.
  int top = 0;
  for (int i = 1; i < n; ++i)
    if (out.vertices[static_cast<size_t>(base + i)].position.y > out.vertices[static_cast<size_t>(base + top)].position.y)
      top = i;
  auto at = [&](int k) {  // k-th vertex of the strip order: top, top+1, top-1, top+2, ...
    int step = (k + 1) / 2;
    int i = k % 2 ? top + step : top - step;
    // top - step can be negative, and % keeps the sign in C++, so n is added before the second %.
    return base + ((i % n) + n) % n;
  };
  // Each new vertex forms a triangle with the two before it. With n = 6 and top = 0 the order is
  // 0, 1, 5, 2, 4, 3; the first triangles are (0, 1, 5) and (5, 1, 2). Swapping the first two on
  // odd k keeps them all counter-clockwise.
  for (int k = 2; k < n; ++k) {
    if (k % 2)
      AddTriangle(out, at(k - 1), at(k - 2), at(k));
    else
      AddTriangle(out, at(k - 2), at(k - 1), at(k));
  }
}

namespace {

// Gives an arc its share of the full circle's segments, rounded up and at least one: a quarter
// turn at radius 10, where a circle has 10 segments, needs 2.5 and gets 3.
int ArcSteps(float radius, float angle) {
  float perRadian = static_cast<float>(CircleSegments(radius)) / (2.0f * Mathf::PI);
  return std::max(1, static_cast<int>(std::ceil(std::fabs(angle) * perRadian)));
}

}  // namespace

int CircleSegments(float radius) {
  // Keeps the acos argument below in range, since a tiny radius would push it under -1; a NaN
  // radius also ends here.
  if (!(radius > kChordTolerance)) return kMinSegments;
  // A chord spanning twice halfStep strays radius * (1 - cos(halfStep)) from the arc; this solves
  // for the tolerance. Radius 10 gives acos(0.95) = 0.318 and pi / 0.318 = 9.9, so 10 segments.
  float halfStep = std::acos(1.0f - kChordTolerance / radius);
  int n = static_cast<int>(std::ceil(Mathf::PI / halfStep));
  return std::clamp(n, kMinSegments, kMaxSegments);
}

int CapSteps(float radius) { return radius < 1.5f ? 2 : std::max(2, CircleSegments(radius) / 2); }

// A chord's middle lies at cos(pi / segments) of the vertex distance. For radius 10 and 8 segments
// the vertices go to 10.38 and the chord middles to about 9.59, roughly 0.4 either side of the
// true circle.
float VertexRadius(float radius, int segments) {
  return radius * (1.5f - 0.5f * std::cos(Mathf::PI / static_cast<float>(std::max(3, segments))));
}

void Triangle(Mesh& out, Vector2 a, Vector2 b, Vector2 c, Rgba8 ca, Rgba8 cb, Rgba8 cc) {
  if (!Finite(a) || !Finite(b) || !Finite(c)) return;
  int i = AddVertex(out, a, ca);
  AddVertex(out, b, cb);
  AddVertex(out, c, cc);
  AddTriangle(out, i, i + 1, i + 2);
}

void Circle(Mesh& out, Vector2 center, float radius, Rgba8 color) {
  if (!(radius > 0.0f) || !Finite(radius) || !Finite(center)) return;
  int n = CircleSegments(radius);
  int base = static_cast<int>(out.vertices.size());
  float step = 2.0f * Mathf::PI / static_cast<float>(n);
  float r = VertexRadius(radius, n);
  for (int i = 0; i < n; ++i) {
    float t = step * static_cast<float>(i);
    AddVertex(out, center + Vector2{std::cos(t), std::sin(t)} * r, color);
  }
  ConvexStrip(out, base, n);
}

void Ring(Mesh& out, Vector2 center, float radius, float width, Rgba8 color) {
  // Comparisons written as !(x > 0) also reject NaN, which x <= 0 would let through.
  if (!(width > 0.0f) || !Finite(width) || !(radius > 0.0f) || !Finite(radius) || !Finite(center)) return;
  float inner = radius - width * 0.5f;
  float outer = radius + width * 0.5f;
  // A stroke at least as wide as the diameter leaves no hole: radius 3 and width 8 give an inner
  // radius of -1, so a disc of radius 7 is drawn.
  if (inner <= 0.0f) {
    Circle(out, center, outer, color);
    return;
  }
  // Both rims share the count the larger one needs, so that their vertices pair up: inner at base
  // + 2i, outer at base + 2i + 1.
  int n = CircleSegments(outer);
  int base = static_cast<int>(out.vertices.size());
  float step = 2.0f * Mathf::PI / static_cast<float>(n);
  inner = VertexRadius(inner, n);
  outer = VertexRadius(outer, n);
  for (int i = 0; i < n; ++i) {
    float t = step * static_cast<float>(i);
    Vector2 dir{std::cos(t), std::sin(t)};
    AddVertex(out, center + dir * inner, color);
    AddVertex(out, center + dir * outer, color);
  }
  for (int i = 0; i < n; ++i) {
    int j = (i + 1) % n;
    AddQuad(out, base + 2 * i, base + 2 * i + 1, base + 2 * j + 1, base + 2 * j);
  }
}

void Capsule(Mesh& out, Vector2 a, Vector2 b, float radius, Rgba8 color) {
  if (!(radius > 0.0f) || !Finite(radius) || !Finite(a) || !Finite(b)) return;
  Vector2 d = b - a;
  float len = d.magnitude();
  // Too short to give a direction; dividing by len could yield NaN.
  if (len < kSamePoint) {
    Circle(out, a, radius, color);
    return;
  }
  d = d / len;
  Vector2 n = Vector2::Perpendicular(d);
  int halfSteps = CapSteps(radius);
  // Counter-clockwise: the cap around b from -n to +n, then the cap around a from +n to -n. The
  // caps straddle their half circles; their ends stay on the straight sides.
  int base = AddArc(out, b, -n, VertexRadius(radius, 2 * halfSteps), Mathf::PI, halfSteps, color);
  AddArc(out, a, n, VertexRadius(radius, 2 * halfSteps), Mathf::PI, halfSteps, color);
  auto at = [&](int i) -> Vector2& { return out.vertices[static_cast<size_t>(base + i)].position; };
  // AddArc put the arc ends at the enlarged vertex radius, which would make the bar too wide. The
  // four ends go back to exactly `radius`; with halfSteps 5 they are vertices 0, 5, 6 and 11 of
  // 12.
  at(0) = b - n * radius;
  at(halfSteps) = b + n * radius;
  at(halfSteps + 1) = a + n * radius;
  at(2 * halfSteps + 1) = a - n * radius;
  ConvexStrip(out, base, 2 * (halfSteps + 1));
}

void Box(Mesh& out, Vector2 center, Vector2 size, float angle, Rgba8 color) {
  if (!(size.x > 0.0f) || !(size.y > 0.0f) || !Finite(size) || !Finite(center) || !Finite(angle)) return;
  float r = angle * Mathf::Deg2Rad;
  float c = std::cos(r), s = std::sin(r);
  Vector2 h = size * 0.5f;
  int i = AddVertex(out, center + Rotate({-h.x, -h.y}, c, s), color);
  AddVertex(out, center + Rotate({h.x, -h.y}, c, s), color);
  AddVertex(out, center + Rotate({h.x, h.y}, c, s), color);
  AddVertex(out, center + Rotate({-h.x, h.y}, c, s), color);
  AddQuad(out, i, i + 1, i + 2, i + 3);
}

void ConvexPolygon(Mesh& out, std::span<const Vector2> points, Rgba8 color) {
  if (points.size() < 3) return;
  for (Vector2 p : points)
    if (!Finite(p)) return;
  int base = static_cast<int>(out.vertices.size());
  // ConvexStrip needs counter-clockwise order, so a clockwise outline is added back to front.
  if (SignedArea(points) >= 0.0f)
    for (Vector2 p : points) AddVertex(out, p, color);
  else
    for (size_t i = points.size(); i-- > 0;) AddVertex(out, points[i], color);
  ConvexStrip(out, base, static_cast<int>(points.size()));
}

float SignedArea(std::span<const Vector2> points) {
  float twice = 0.0f;
  size_t n = points.size();
  // Shoelace sum, the last point wrapping to the first. The unit square from (0, 0)
  // counter-clockwise adds 0 + 1 + 1 + 0 = 2, halved to 1.
  for (size_t i = 0; i < n; ++i) twice += Cross(points[i], points[(i + 1) % n]);
  return twice * 0.5f;
}

bool Polygon(Mesh& out, std::span<const Vector2> points, Rgba8 color, std::vector<int>& work) {
  if (points.size() < 3) return false;
  for (Vector2 p : points)
    if (!Finite(p)) return false;
  int n = static_cast<int>(points.size());
  int base = static_cast<int>(out.vertices.size());
  for (Vector2 p : points) AddVertex(out, p, color);

  // `work` holds the remaining outline, always counter-clockwise.
  work.clear();
  bool ccw = SignedArea(points) >= 0.0f;
  // Vertices stay in input order and only the indices are reversed, so an entry of `work` serves
  // both `points` and, with base added, the mesh.
  for (int i = 0; i < n; ++i) work.push_back(ccw ? i : n - 1 - i);

  auto P = [&](int k) { return points[static_cast<size_t>(work[static_cast<size_t>(k)])]; };
  auto inside = [](Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    return Cross(b - a, p - a) >= 0.0f && Cross(c - b, p - b) >= 0.0f && Cross(a - c, p - c) >= 0.0f;
  };

  bool clean = true;
  int misses = 0;  // vertices tried since the last clip; a full lap without an ear means a bad outline
  int k = 0;
  while (work.size() > 3) {
    int m = static_cast<int>(work.size());
    int ip = (k + m - 1) % m, in = (k + 1) % m;
    Vector2 a = P(ip), b = P(k), c = P(in);
    float turn = Cross(b - a, c - b);
    float scale = std::max((b - a).sqrMagnitude(), (c - b).sqrMagnitude());
    // The tolerance scales with the longer edge squared, the same unit as the cross product, so
    // the test does not depend on the polygon's size. Two zero-length edges pass it too.
    if (std::fabs(turn) <= 1e-6f * scale) {
      // Collinear or repeated vertex: drop it, it encloses nothing.
      work.erase(work.begin() + k);
      k %= static_cast<int>(work.size());
      misses = 0;
      continue;
    }
    bool ear = turn > 0.0f;
    for (int j = 0; ear && j < m; ++j) {
      if (j == ip || j == k || j == in) continue;
      Vector2 p = P(j);
      // A remaining point at the same position as a corner would count as inside, because `inside`
      // includes the border, and would block the ear.
      if (p == a || p == b || p == c) continue;
      if (inside(p, a, b, c)) ear = false;
    }
    // After a full lap without an ear the corner is clipped anyway. This guarantees the loop ends,
    // because each pass either shrinks `work` or raises `misses`.
    if (ear || misses >= m) {
      if (!ear) clean = false;
      AddTriangle(out, base + work[static_cast<size_t>(ip)], base + work[static_cast<size_t>(k)],
                  base + work[static_cast<size_t>(in)]);
      work.erase(work.begin() + k);
      // After the erase k already names the following vertex; the modulo wraps it to 0 when the
      // last entry was removed.
      k %= static_cast<int>(work.size());
      misses = 0;
    } else {
      k = in;
      ++misses;
    }
  }
  if (work.size() == 3) {
    if (Cross(P(1) - P(0), P(2) - P(1)) < 0.0f) clean = false;
    AddTriangle(out, base + work[0], base + work[1], base + work[2]);
  }
  return clean;
}

void Polyline(Mesh& out, std::span<const Vector2> points, std::span<const Rgba8> colors, Rgba8 color,
              const PolylineStyle& style, std::vector<int>& work) {
  float hw = style.width * 0.5f;
  if (!(hw > 0.0f) || !Finite(hw)) return;
  // A colour list of any other length is ignored in favour of `color`. Colours are looked up by
  // original point index, so skipped points do not shift them.
  bool perPoint = !colors.empty() && colors.size() == points.size();

  // Distinct consecutive points only: a zero-length segment has no direction.
  work.clear();
  for (size_t i = 0; i < points.size(); ++i) {
    if (!Finite(points[i])) return;
    if (work.empty() || Vector2::Distance(points[static_cast<size_t>(work.back())], points[i]) > kSamePoint)
      work.push_back(static_cast<int>(i));
  }
  bool closed = style.closed;
  if (closed && work.size() > 2 &&
      Vector2::Distance(points[static_cast<size_t>(work.back())], points[static_cast<size_t>(work.front())]) <=
          kSamePoint)
    work.pop_back();
  int m = static_cast<int>(work.size());
  if (m < 2) return;
  // Two points enclose nothing, so a closed line of two is drawn as an open one with its caps.
  if (m < 3) closed = false;

  auto P = [&](int k) { return points[static_cast<size_t>(work[static_cast<size_t>(k)])]; };
  auto C = [&](int k) { return perPoint ? colors[static_cast<size_t>(work[static_cast<size_t>(k)])] : color; };
  auto Dir = [&](int from, int to) { return (P(to) - P(from)).normalized(); };

  struct Edge {
    int left, right;
  };
  // Emits the join at point k; returns the edge where the incoming segment ends and sets the edge
  // where the outgoing one starts.
  auto join = [&](int k, int prev, int next, Edge& outgoing) -> Edge {
    Vector2 p = P(k);
    Rgba8 c = C(k);
    Vector2 d0 = Dir(prev, k), d1 = Dir(k, next);
    Vector2 n0 = Vector2::Perpendicular(d0), n1 = Vector2::Perpendicular(d1);
    Vector2 mid = (n0 + n1).normalized();
    float cosHalf = Vector2::Dot(mid, n0);
    // The mitre tip lies hw / cos(half the turn) from the point: a 90 degree turn with hw 1 gives
    // 1.41. On a full reversal the normals cancel and the length becomes infinite, which a finite
    // limit sends to the bevel or round branch.
    float miter = cosHalf > 1e-3f ? hw / cosHalf : Mathf::Infinity;
    if (style.join == LineJoin::Miter && miter <= style.miterLimit * hw) {
      Edge e{AddVertex(out, p + mid * miter, c), AddVertex(out, p - mid * miter, c)};
      outgoing = e;
      return e;
    }
    // Bevel or round: the inner side shares one vertex, the outer side fans between the normals.
    float turn = Cross(d0, d1);
    float innerSign = turn > 0.0f ? 1.0f : -1.0f;  // +1: the inner side is the left one
    float shortest = std::min(Vector2::Distance(P(prev), p), Vector2::Distance(p, P(next)));
    // Limits the inner vertex to the diagonal of the shorter segment's half-width strip, so a
    // sharp turn between short segments cannot throw it far past their ends: hw 3 and a segment of
    // 4 allow at most 5.
    float innerLen = std::min(miter, std::sqrt(hw * hw + shortest * shortest));
    Vector2 innerDir = mid.sqrMagnitude() > 0.0f ? mid : Vector2::Perpendicular(d0);
    int inner = AddVertex(out, p + innerDir * (innerSign * innerLen), c);
    Vector2 fromDir = n0 * -innerSign;
    // Rounding can push the dot product of two unit vectors just past 1, where acos returns NaN.
    float angle = std::acos(Mathf::Clamp(Vector2::Dot(n0, n1), -1.0f, 1.0f)) * (turn >= 0.0f ? 1.0f : -1.0f);
    int steps = style.join == LineJoin::Round ? ArcSteps(hw, angle) : 1;
    int first = AddArc(out, p, fromDir, hw, angle, steps, c);
    for (int i = 0; i < steps; ++i) AddTriangle(out, inner, first + i, first + i + 1);
    int a = first, b = first + steps;
    // On a left turn both edges share the inner vertex on the left, while the right side moves
    // from the fan's first vertex to its last; a right turn swaps the sides.
    if (innerSign > 0.0f) {
      outgoing = {inner, b};
      return {inner, a};
    }
    outgoing = {b, inner};
    return {a, inner};
  };
  auto segment = [&](Edge from, Edge to) { AddQuad(out, from.left, from.right, to.right, to.left); };
  auto cap = [&](int k, Vector2 dirOut) {
    // Round cap: a half disc bulging along dirOut, swept counter-clockwise from its right side.
    Vector2 n = -Vector2::Perpendicular(dirOut);
    Vector2 p = P(k);
    int steps = ArcSteps(hw, Mathf::PI);
    int centre = AddVertex(out, p, C(k));
    int first = AddArc(out, p, n, hw, Mathf::PI, steps, C(k));
    for (int i = 0; i < steps; ++i) AddTriangle(out, centre, first + i, first + i + 1);
  };

  if (closed) {
    Edge firstOut{}, prevOut{};
    // Point 0 is joined first, giving the start of the first segment and, in firstIn, the end of
    // the closing one, which is drawn after the loop.
    Edge firstIn = join(0, m - 1, 1, firstOut);
    prevOut = firstOut;
    for (int k = 1; k < m; ++k) {
      Edge nextOut{};
      Edge in = join(k, k - 1, (k + 1) % m, nextOut);
      segment(prevOut, in);
      prevOut = nextOut;
    }
    segment(prevOut, firstIn);
    return;
  }

  Vector2 d = Dir(0, 1);
  Vector2 n = Vector2::Perpendicular(d) * hw;
  Edge prevOut{AddVertex(out, P(0) + n, C(0)), AddVertex(out, P(0) - n, C(0))};
  if (style.cap == LineCap::Round) cap(0, -d);
  // Only interior points get a join; with two points the loop is skipped and the line is one quad
  // between its end edges.
  for (int k = 1; k + 1 < m; ++k) {
    Edge nextOut{};
    Edge in = join(k, k - 1, k + 1, nextOut);
    segment(prevOut, in);
    prevOut = nextOut;
  }
  d = Dir(m - 2, m - 1);
  n = Vector2::Perpendicular(d) * hw;
  Edge last{AddVertex(out, P(m - 1) + n, C(m - 1)), AddVertex(out, P(m - 1) - n, C(m - 1))};
  segment(prevOut, last);
  if (style.cap == LineCap::Round) cap(m - 1, d);
}

void Sprite(Mesh& out, const SpriteDraw& s) {
  float fill = Mathf::Clamp01(s.fillAmount);
  if (!(fill > 0.0f) || !(s.size.x > 0.0f) || !(s.size.y > 0.0f) || !Finite(s.size) || !Finite(s.position) ||
      !Finite(s.rotation))
    return;
  float r = s.rotation * Mathf::Deg2Rad;
  float c = std::cos(r), sn = std::sin(r);
  Vector2 lo{-s.pivot.x * s.size.x, -s.pivot.y * s.size.y};
  // The fill shortens the right edge here and u1 below by the same fraction, so the texture is
  // cropped, not squeezed. The pivot still refers to the full width: width 100, pivot 0.5 and fill
  // 0.25 span -50 to -25.
  Vector2 hi{lo.x + s.size.x * fill, lo.y + s.size.y};
  float u0 = s.uv.x, u1 = s.uv.x + s.uv.width * fill;
  float v0 = s.uv.y, v1 = s.uv.y + s.uv.height;
  Rgba8 tint = ToRgba8(s.tint);
  int i = AddVertex(out, s.position + Rotate(lo, c, sn), tint, {u0, v0});
  AddVertex(out, s.position + Rotate({hi.x, lo.y}, c, sn), tint, {u1, v0});
  AddVertex(out, s.position + Rotate(hi, c, sn), tint, {u1, v1});
  AddVertex(out, s.position + Rotate({lo.x, hi.y}, c, sn), tint, {u0, v1});
  AddQuad(out, i, i + 1, i + 2, i + 3);
}

}  // namespace engine::Tessellate
