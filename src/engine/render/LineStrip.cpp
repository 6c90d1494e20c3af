/*
 * Builds a triangle strip around a polyline, with a width and colour for each point. A first pass
 * validates the input and records in work the indexes of the points worth keeping; the second adds
 * a left and a right vertex per kept point, and the third joins neighbouring pairs into quads.
 * Caps come last and bring their own vertices. All checks run before the first vertex is added, so
 * rejected input leaves the mesh untouched.
 */
#include "engine/render/LineStrip.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/Tessellate.hpp"

namespace engine::Tessellate {
namespace {

constexpr float kSamePoint = 0.01f;  // pixels
constexpr float kMaxMiter = 2.0f;    // in half-widths

bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
Vector2 Perp(Vector2 v) { return {-v.y, v.x}; }

int Add(Mesh& out, Vector2 p, Rgba8 c) {
  out.vertices.push_back({p, c, {}});
  return static_cast<int>(out.vertices.size()) - 1;
}

void Tri(Mesh& out, int a, int b, int c) {
  out.indices.push_back(a);
  out.indices.push_back(b);
  out.indices.push_back(c);
}

/// Half disc on the end at `p`, bulging along `outward`.
void Cap(Mesh& out, Vector2 p, Vector2 outward, float radius, Rgba8 c) {
  if (!(radius > 0.0f)) return;
  int steps = std::max(4, CircleSegments(radius) / 2);
  Vector2 side = Perp(outward);  // the arc runs from +side over outward to -side
  int centre = Add(out, p, c);
  int prev = -1;
  for (int i = 0; i <= steps; ++i) {
    float a = Mathf::PI * static_cast<float>(i) / static_cast<float>(steps);
    Vector2 dir = side * std::cos(a) + outward * std::sin(a);
    int v = Add(out, p + dir * radius, c);
    if (prev >= 0) Tri(out, centre, prev, v);
    prev = v;
  }
}

}  // namespace

void VaryingPolyline(Mesh& out, std::span<const Vector2> points, std::span<const float> widths,
                     std::span<const Rgba8> colors, bool closed, bool roundCaps, std::vector<int>& work) {
  if (widths.size() != points.size() || colors.size() != points.size()) return;
  work.clear();
  for (size_t i = 0; i < points.size(); ++i) {
    if (!Finite(points[i]) || !std::isfinite(widths[i])) return;
    // Measured against the last kept point, not the last input point, so a run of tiny steps still
    // yields a point once it has moved far enough. Storing indexes keeps widths and colours
    // matched to their points.
    if (!work.empty() && (points[i] - points[static_cast<size_t>(work.back())]).magnitude() < kSamePoint) continue;
    work.push_back(static_cast<int>(i));
  }
  if (closed && work.size() > 2 &&
      (points[static_cast<size_t>(work.back())] - points[static_cast<size_t>(work.front())]).magnitude() < kSamePoint)
    work.pop_back();
  const int n = static_cast<int>(work.size());
  if (n < 2) return;
  closed = closed && n > 2;
  // Wraps k both ways, so P(-1) is the last point and P(n) the first, as closed lines need. W and
  // C do not wrap and take 0..n-1 only.
  auto P = [&](int k) { return points[static_cast<size_t>(work[static_cast<size_t>(((k % n) + n) % n)])]; };
  auto W = [&](int k) { return std::max(0.0f, widths[static_cast<size_t>(work[static_cast<size_t>(k)])]) * 0.5f; };
  auto C = [&](int k) { return colors[static_cast<size_t>(work[static_cast<size_t>(k)])]; };

  const int first = static_cast<int>(out.vertices.size());
  for (int k = 0; k < n; ++k) {
    bool hasPrev = closed || k > 0, hasNext = closed || k < n - 1;
    Vector2 dPrev = hasPrev ? (P(k) - P(k - 1)).normalized() : Vector2{};
    Vector2 dNext = hasNext ? (P(k + 1) - P(k)).normalized() : Vector2{};
    if (!hasPrev) dPrev = dNext;
    if (!hasNext) dNext = dPrev;
    Vector2 normal = Perp((dPrev + dNext).normalized());
    float miter = 1.0f;
    if (normal == Vector2{}) {
      normal = Perp(dPrev);  // the line doubles back on itself
    } else {
      float cosHalf = Vector2::Dot(normal, Perp(dPrev));
      // A right-angle turn has cosHalf of about 0.707 and a miter of 1.41, which keeps the strip's
      // width constant through the corner. A 150 degree turn would need 3.86 and is held at 2.
      miter = cosHalf > 1.0f / kMaxMiter ? 1.0f / cosHalf : kMaxMiter;
    }
    Vector2 off = normal * (W(k) * miter);
    Add(out, P(k) + off, C(k));
    Add(out, P(k) - off, C(k));
  }
  int segments = closed ? n : n - 1;
  for (int k = 0; k < segments; ++k) {
    // Pairs start at first because the mesh may already hold other shapes. The modulo joins the
    // last pair back to pair 0 on a closed line.
    int a = first + 2 * k, b = first + 2 * ((k + 1) % n);
    Tri(out, a, a + 1, b + 1);
    Tri(out, a, b + 1, b);
  }
  if (roundCaps && !closed) {
    Cap(out, P(0), (P(0) - P(1)).normalized(), W(0), C(0));
    Cap(out, P(n - 1), (P(n - 1) - P(n - 2)).normalized(), W(n - 1), C(n - 1));
  }
}

}  // namespace engine::Tessellate
