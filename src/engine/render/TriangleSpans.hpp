#pragma once
// The triangle setup SDL's software renderer uses (whole-pixel vertices, edge functions at pixel
// centres, the top-left fill rule), shared by the flat and the textured rasteriser.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>

#include "engine/render/SoftwareRaster.hpp"

namespace engine::raster {

// Vertices are whole pixels in fixed point with one fractional bit, so pixel centres are exact.
constexpr int kFpBits = 1;
// Far beyond any target; keeps the edge arithmetic inside 64 bits for absurd coordinates.
constexpr float kCoordLimit = 1 << 24;

struct Point {
  std::int64_t x, y;
};

struct IntRect {
  std::int64_t x0, y0, x1, y1;  // half-open
};

// A position truncated to a whole pixel as the software renderer does (toward zero).
[[gnu::always_inline]] inline bool ToPoint(const SDL_Vertex& v, Point& p) {
  if (!std::isfinite(v.position.x) || !std::isfinite(v.position.y)) return false;
  float x = std::clamp(v.position.x, -kCoordLimit, kCoordLimit);
  float y = std::clamp(v.position.y, -kCoordLimit, kCoordLimit);
  p = {static_cast<std::int64_t>(static_cast<int>(x)) << kFpBits,
       static_cast<std::int64_t>(static_cast<int>(y)) << kFpBits};
  return true;
}

[[gnu::always_inline]] inline std::int64_t Cross(const Point& a, const Point& b, std::int64_t cx, std::int64_t cy) {
  return (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x);
}

inline bool IsTopLeft(const Point& a, const Point& b, bool clockwise) {
  if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
  return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

[[gnu::always_inline]] inline IntRect Clip(IntRect r, const RasterTarget& t) {
  r.x0 = std::max<std::int64_t>(r.x0, 0);
  r.y0 = std::max<std::int64_t>(r.y0, 0);
  r.x1 = std::min<std::int64_t>(r.x1, t.width);
  r.y1 = std::min<std::int64_t>(r.y1, t.height);
  return r;
}

/// One triangle's edge functions over its clipped bounding box. The weights w0, w1, w2 (each
/// vertex's, never negative inside) add up to `area` at every pixel centre.
struct TriangleEdges {
  IntRect box{};
  std::int64_t area = 0;
  std::int64_t w0dx = 0, w1dx = 0, w2dx = 0;  // per pixel to the right
  std::int64_t w0dy = 0, w1dy = 0, w2dy = 0;  // per row down
  std::int64_t w0row = 0, w1row = 0, w2row = 0;  // at the centre of the box's first pixel
  std::int64_t b0 = 0, b1 = 0, b2 = 0;  // fill-rule bias: -1 on edges that are not top or left

  /// False when the triangle covers no pixel of the target (degenerate, off it, not finite).
  [[gnu::always_inline]] bool Setup(const RasterTarget& t, const SDL_Vertex& v0, const SDL_Vertex& v1,
                                    const SDL_Vertex& v2) {
    Point d0, d1, d2;
    if (!ToPoint(v0, d0) || !ToPoint(v1, d1) || !ToPoint(v2, d2)) return false;
    area = Cross(d0, d1, d2.x, d2.y);
    if (area == 0) return false;
    box = {std::min({d0.x, d1.x, d2.x}) >> kFpBits, std::min({d0.y, d1.y, d2.y}) >> kFpBits, 0, 0};
    box.x1 = box.x0 + ((std::max({d0.x, d1.x, d2.x}) - std::min({d0.x, d1.x, d2.x})) >> kFpBits);
    box.y1 = box.y0 + ((std::max({d0.y, d1.y, d2.y}) - std::min({d0.y, d1.y, d2.y})) >> kFpBits);
    box = Clip(box, t);
    if (box.x0 >= box.x1 || box.y0 >= box.y1) return false;
    const bool clockwise = area > 0;
    const std::int64_t sign = clockwise ? 1 : -1;
    area = std::abs(area);
    w0dx = sign * ((d1.y - d2.y) << kFpBits), w1dx = sign * ((d2.y - d0.y) << kFpBits),
    w2dx = sign * ((d0.y - d1.y) << kFpBits);
    w0dy = sign * ((d2.x - d1.x) << kFpBits), w1dy = sign * ((d0.x - d2.x) << kFpBits),
    w2dy = sign * ((d1.x - d0.x) << kFpBits);
    const std::int64_t px = (box.x0 << kFpBits) + (1 << kFpBits) / 2, py = (box.y0 << kFpBits) + (1 << kFpBits) / 2;
    w0row = sign * Cross(d1, d2, px, py), w1row = sign * Cross(d2, d0, px, py), w2row = sign * Cross(d0, d1, px, py);
    // Top-left rule: a pixel centre exactly on an edge belongs to the triangle only on a top or
    // left edge, so two triangles sharing an edge cover each pixel once.
    b0 = IsTopLeft(d1, d2, clockwise) ? 0 : -1, b1 = IsTopLeft(d2, d0, clockwise) ? 0 : -1,
    b2 = IsTopLeft(d0, d1, clockwise) ? 0 : -1;
    return true;
  }

  /// Calls span(y, x, xEnd, w0, w1, w2) for each row's covered run [x, xEnd), the weights at x.
  template <class Span>
  [[gnu::always_inline]] void ForEachSpan(Span&& span) const {
    const std::int64_t n = box.x1 - box.x0;
    std::int64_t r0 = w0row, r1 = w1row, r2 = w2row;
    for (std::int64_t y = box.y0; y < box.y1; ++y, r0 += w0dy, r1 += w1dy, r2 += w2dy) {
      // The covered pixels of a row are one run (each edge function is linear along it): find its
      // ends by division on wide boxes, by stepping on narrow ones.
      std::int64_t x = box.x0, xEnd = box.x1;
      if (n > 16) {
        auto limit = [&](std::int64_t w, std::int64_t dx, std::int64_t bias) {
          std::int64_t v = w + bias;  // covered where v + k * dx >= 0, k pixels from box.x0
          if (dx == 0) {
            if (v < 0) xEnd = x;
          } else if (dx > 0) {
            if (v < 0) x = std::max(x, box.x0 + std::min((-v + dx - 1) / dx, n));
          } else {
            xEnd = std::min(xEnd, v < 0 ? box.x0 : box.x0 + std::min(v / -dx + 1, n));
          }
        };
        limit(r0, w0dx, b0);
        limit(r1, w1dx, b1);
        limit(r2, w2dx, b2);
      } else {
        // A pixel is covered when no biased weight is negative: when their OR is not.
        std::int64_t w0 = r0 + b0, w1 = r1 + b1, w2 = r2 + b2;
        while (x < xEnd && (w0 | w1 | w2) < 0) ++x, w0 += w0dx, w1 += w1dx, w2 += w2dx;
        std::int64_t e = x;
        while (e < xEnd && (w0 | w1 | w2) >= 0) ++e, w0 += w0dx, w1 += w1dx, w2 += w2dx;
        xEnd = e;
      }
      if (x >= xEnd) continue;
      const std::int64_t skip = x - box.x0;
      span(y, x, xEnd, r0 + skip * w0dx, r1 + skip * w1dx, r2 + skip * w2dx);
    }
  }
};

/// Whether SDL's software renderer draws the triangle (k0, k1, k2) together with the one before it
/// (`prev`, or -1s) as one axis-aligned rectangle, from corner A (top-left) to B (bottom-right).
bool PairsAsRect(std::span<const SDL_Vertex> vertices, const int prev[3], int k0, int k1, int k2, int& A, int& B);

}  // namespace engine::raster
