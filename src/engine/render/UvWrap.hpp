#pragma once
// Repeating textures without relying on the backend's sampler (SDL clamps at the edges): a span
// of texture coordinates that crosses whole numbers is cut into pieces, each of which maps a
// part of the quad onto coordinates inside [0, 1].
#include <cmath>

namespace engine {

struct UvPiece {
  float f0, f1;  ///< part of the quad, 0..1 along the axis
  float t0, t1;  ///< texture coordinates of that part, inside [0, 1]
};

inline constexpr int kMaxUvPieces = 4;

/// Cuts [u0, u1] at whole numbers; at most kMaxUvPieces pieces (a longer span is squeezed into
/// its first pieces). Returns how many.
inline int WrapPieces(float u0, float u1, UvPiece out[kMaxUvPieces]) {
  const float span = u1 - u0;
  if (!std::isfinite(u0) || !std::isfinite(u1) || !(std::fabs(span) > 0.0f)) {
    out[0] = {0.0f, 1.0f, 0.0f, 1.0f};
    return 1;
  }
  const float lo = std::fmin(u0, u1), hi = std::fmax(u0, u1);
  int n = 0;
  for (float a = lo; a < hi && n < kMaxUvPieces; ++n) {
    const float cell = std::floor(a);
    const float b = n == kMaxUvPieces - 1 ? hi : std::fmin(hi, cell + 1.0f);
    float fa = (a - u0) / span, fb = (b - u0) / span;
    out[n] = {fa, fb, a - cell, std::fmin(1.0f, b - cell)};
    a = b;
  }
  return n;
}

}  // namespace engine
