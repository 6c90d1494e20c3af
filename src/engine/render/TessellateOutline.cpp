#include <algorithm>
#include <cmath>

#include "engine/render/Tessellate.hpp"
#include "engine/render/TessellateParts.hpp"

namespace engine::Tessellate {
using namespace parts;
namespace {

constexpr float kSamePoint = 1e-4f;  // pixels; as in Tessellate.cpp

/// The ring between the closed outlines inner(i) and outer(i), i < n, point facing point.
template <class Inner, class Outer>
void Ring(Mesh& out, int n, Rgba8 ring, Inner&& inner, Outer&& outer) {
  const int in = static_cast<int>(out.vertices.size());
  for (int i = 0; i < n; ++i) AddVertex(out, inner(i), ring);
  const int rim = static_cast<int>(out.vertices.size());
  for (int i = 0; i < n; ++i) AddVertex(out, outer(i), ring);
  for (int i = 0; i < n; ++i) {
    const int j = (i + 1) % n;
    AddQuad(out, in + i, rim + i, rim + j, in + j);
  }
}

/// Corner p of a counter-clockwise outline moved `by` pixels inwards along its bisector; never
/// further than half its shorter edge, so a thin shape does not turn inside out.
Vector2 Inset(Vector2 prev, Vector2 p, Vector2 next, float by) {
  if (!(by > 0.0f)) return p;
  const Vector2 d0 = (p - prev).normalized(), d1 = (next - p).normalized();
  const Vector2 in = Vector2::Perpendicular(d0) + Vector2::Perpendicular(d1);  // left of a CCW edge
  if (in.sqrMagnitude() < 1e-12f) return p;
  const Vector2 dir = in.normalized();
  const float cosHalf = Vector2::Dot(dir, Vector2::Perpendicular(d0));
  const float shortest = std::min(Vector2::Distance(prev, p), Vector2::Distance(p, next));
  return p + dir * std::min(cosHalf > 1e-3f ? by / cosHalf : by, 0.5f * shortest);
}

}  // namespace

void OutlinedCapsule(Mesh& out, Vector2 a, Vector2 b, float radius, float outline, float under, Rgba8 fill,
                     Rgba8 ring) {
  if (!(outline > 0.0f) || !Finite(outline)) {
    Capsule(out, a, b, radius, fill);
    return;
  }
  if (!(radius > 0.0f) || !Finite(radius) || !Finite(a) || !Finite(b)) return;
  float rim = radius + outline;
  float inner = radius - std::max(0.0f, under);
  if (!(inner > 0.0f)) {
    // A fill thinner than the hidden band: the ring would have no inside; the outline's whole
    // shape under the fill costs fewer triangles.
    Capsule(out, a, b, rim, ring);
    Capsule(out, a, b, radius, fill);
    return;
  }
  Vector2 d = b - a;
  const float len = d.magnitude();
  if (len < kSamePoint) {
    const int n = CircleSegments(rim);
    rim = VertexRadius(rim, n);
    inner = VertexRadius(inner, n);
    radius = VertexRadius(radius, n);
    const float step = 2.0f * Mathf::PI / static_cast<float>(n);
    auto dir = [&](int i) {
      const float t = step * static_cast<float>(i);
      return Vector2{std::cos(t), std::sin(t)};
    };
    Ring(out, n, ring, [&](int i) { return a + dir(i) * inner; }, [&](int i) { return a + dir(i) * rim; });
    const int base = static_cast<int>(out.vertices.size());
    for (int i = 0; i < n; ++i) AddVertex(out, a + dir(i) * radius, fill);
    ConvexStrip(out, base, n);
    return;
  }
  d = d / len;
  const Vector2 side = Vector2::Perpendicular(d);
  const int halfSteps = CapSteps(rim);
  const int n = 2 * (halfSteps + 1);
  const float step = Mathf::PI / static_cast<float>(halfSteps);
  // Counter-clockwise: the cap around b from -side to +side, then the cap around a back to -side.
  // As in Capsule, the caps straddle their half circles and their ends stay on the straight sides.
  auto at = [&](int i, float r) {
    const bool first = i <= halfSteps;
    const int k = first ? i : i - halfSteps - 1;
    const float t = step * static_cast<float>(k);
    const float to = k == 0 || k == halfSteps ? r : VertexRadius(r, 2 * halfSteps);
    return (first ? b : a) + Rotate(first ? -side : side, std::cos(t), std::sin(t)) * to;
  };
  Ring(out, n, ring, [&](int i) { return at(i, inner); }, [&](int i) { return at(i, rim); });
  const int base = static_cast<int>(out.vertices.size());
  for (int i = 0; i < n; ++i) AddVertex(out, at(i, radius), fill);
  ConvexStrip(out, base, n);
}

void OutlinedConvex(Mesh& out, std::span<const Vector2> inner, std::span<const Vector2> outer, float under,
                    Rgba8 fill, Rgba8 ring) {
  const int n = static_cast<int>(inner.size());
  if (n < 3 || outer.size() != inner.size()) return;
  for (size_t i = 0; i < inner.size(); ++i)
    if (!Finite(inner[i]) || !Finite(outer[i])) return;
  const bool ccw = SignedArea(inner) >= 0.0f;
  auto at = [&](int i) { return static_cast<size_t>(((ccw ? i : n - 1 - i) % n + n) % n); };
  auto fillAt = [&](int i) { return inner[at(i)]; };
  Ring(out, n, ring, [&](int i) { return Inset(fillAt(i - 1), fillAt(i), fillAt(i + 1), under); },
       [&](int i) { return outer[at(i)]; });
  const int base = static_cast<int>(out.vertices.size());
  for (int i = 0; i < n; ++i) AddVertex(out, fillAt(i), fill);
  ConvexStrip(out, base, n);
}

namespace {

/// Walks a simple polygon's outline counter-clockwise, repeated points left out, and calls
/// corner(prev, p, next, endIn, startOut) for every corner: where the outline's outer edge ends
/// along the incoming edge and starts along the outgoing one (the same point for a mitre, within
/// `miterLimit` outline widths of the corner; two for a bevel). `work` holds the walk's point
/// indices in its first m entries; corner() may append to it. Returns m (0 when fewer than 3).
template <class Corner>
int WalkCorners(std::span<const Vector2> points, float outline, float miterLimit, std::vector<int>& work,
                Corner&& corner) {
  work.clear();
  const bool ccw = SignedArea(points) >= 0.0f;
  const int count = static_cast<int>(points.size());
  for (int k = 0; k < count; ++k) {
    const int i = ccw ? k : count - 1 - k;
    if (work.empty() ||
        Vector2::Distance(points[static_cast<size_t>(work.back())], points[static_cast<size_t>(i)]) > kSamePoint)
      work.push_back(i);
  }
  while (work.size() > 2 && Vector2::Distance(points[static_cast<size_t>(work.back())],
                                              points[static_cast<size_t>(work.front())]) <= kSamePoint)
    work.pop_back();
  const int m = static_cast<int>(work.size());
  if (m < 3) return 0;
  auto P = [&](int k) { return points[static_cast<size_t>(work[static_cast<size_t>((k % m + m) % m)])]; };
  for (int k = 0; k < m; ++k) {
    const Vector2 prev = P(k - 1), p = P(k), next = P(k + 1);
    const Vector2 d0 = (p - prev).normalized(), d1 = (next - p).normalized();
    const Vector2 n0 = -Vector2::Perpendicular(d0), n1 = -Vector2::Perpendicular(d1);  // outward
    const Vector2 mid = (n0 + n1).normalized();
    const float cosHalf = Vector2::Dot(mid, n0);
    float miter = cosHalf > 1e-3f ? outline / cosHalf : Mathf::Infinity;
    const bool convex = Cross(d0, d1) > 0.0f;
    if (!convex) {
      // Inside the turn the offset edges cross; past the shorter edge they would fold over.
      const float shortest = std::min(Vector2::Distance(prev, p), Vector2::Distance(p, next));
      miter = std::min(miter, std::sqrt(outline * outline + shortest * shortest));
    }
    if (!convex || miter <= miterLimit * outline) {
      const Vector2 v = p + (mid.sqrMagnitude() > 0.0f ? mid : n0) * miter;
      corner(prev, p, next, v, v);
    } else {
      corner(prev, p, next, p + n0 * outline, p + n1 * outline);
    }
  }
  return m;
}

}  // namespace

void OutlineOuterEdge(std::span<const Vector2> points, float outline, float miterLimit, std::vector<Vector2>& outer,
                      std::vector<int>& work) {
  outer.clear();
  if (points.size() < 3 || !(outline > 0.0f) || !Finite(outline)) return;
  for (Vector2 p : points)
    if (!Finite(p)) return;
  WalkCorners(points, outline, miterLimit, work, [&](Vector2, Vector2, Vector2, Vector2 endIn, Vector2 startOut) {
    outer.push_back(endIn);
    if (!(startOut == endIn)) outer.push_back(startOut);
  });
}

bool OutlinedPolygon(Mesh& out, std::span<const Vector2> points, float outline, float under, float miterLimit,
                     Rgba8 fill, Rgba8 ring, std::vector<int>& work) {
  if (points.size() < 3) return false;
  for (Vector2 p : points)
    if (!Finite(p)) return false;
  if (outline > 0.0f && Finite(outline)) {
    // Each corner's ring vertices follow the walk in `work`: inner corner, incoming end,
    // outgoing start (the same vertex twice for a mitre).
    const int m = WalkCorners(points, outline, miterLimit, work,
                              [&](Vector2 prev, Vector2 p, Vector2 next, Vector2 endIn, Vector2 startOut) {
                                const int corner = AddVertex(out, Inset(prev, p, next, under), ring);
                                const int e = AddVertex(out, endIn, ring);
                                int s = e;
                                if (!(startOut == endIn)) {
                                  s = AddVertex(out, startOut, ring);
                                  AddTriangle(out, corner, e, s);
                                }
                                work.push_back(corner);
                                work.push_back(e);
                                work.push_back(s);
                              });
    auto W = [&](int k, int part) { return work[static_cast<size_t>(m + 3 * (k % m) + part)]; };
    for (int k = 0; k < m; ++k) AddQuad(out, W(k, 0), W(k, 2), W(k + 1, 1), W(k + 1, 0));
  }
  return Polygon(out, points, fill, work);
}

}  // namespace engine::Tessellate
