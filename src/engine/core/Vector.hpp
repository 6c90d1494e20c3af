/*
 * Arithmetic for points, directions and RGBA colours, all passed and returned by value with no
 * shared state. Most results come from the component-wise operators, on which the static helpers
 * build; length-based helpers start from sqrMagnitude. A Vector2 becomes a Vector3 implicitly with
 * z = 0, while the way back drops z and must be written out. Equality is exact per component, so
 * values that went through rounding need a tolerance at the call site. No colour operation clamps
 * its channels.
 */
#pragma once
// Vector2, Vector3 and Color: plain single-precision value types.
// A vector of length 0.00001 or less normalises to the zero vector.
#include <cmath>

#include "engine/core/Mathf.hpp"

namespace engine {

// Compared with the plain length, not its square; the test is strict, so a length of exactly this
// value still gives zero.
inline constexpr float kNormalizeEpsilon = 0.00001f;

// Needed because Vector2's converting constructor takes a Vector3 by reference before that type is
// complete.
struct Vector3;

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  // Explicit, so losing z shows at the call site. The body stands after Vector3, whose members it
  // reads.
  constexpr explicit Vector2(const Vector3& v);

  static constexpr Vector2 zero() { return {0, 0}; }
  static constexpr Vector2 one() { return {1, 1}; }
  static constexpr Vector2 up() { return {0, 1}; }
  static constexpr Vector2 down() { return {0, -1}; }
  static constexpr Vector2 left() { return {-1, 0}; }
  static constexpr Vector2 right() { return {1, 0}; }

  float sqrMagnitude() const { return x * x + y * y; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  // Divides by the length: (3, 4) has length 5 and gives (0.6, 0.8). A NaN length fails the
  // comparison and so also gives zero.
  Vector2 normalized() const {
    float m = magnitude();
    return m > kNormalizeEpsilon ? Vector2{x / m, y / m} : Vector2{};
  }
  void Normalize() { *this = normalized(); }

  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  // s must not be 0: there is no check, and the components would become infinite or NaN.
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
  Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
  Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
  Vector2& operator/=(float s) { x /= s; y /= s; return *this; }
  constexpr bool operator==(const Vector2&) const = default;

  static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
  static Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  // t is held to [0, 1], so the result stays between the ends: from 0 to 10 with t = 1.5 gives 10.
  static Vector2 Lerp(Vector2 a, Vector2 b, float t) { t = Mathf::Clamp01(t); return a + (b - a) * t; }
  // Goes past the ends when t does: from 0 to 10 with t = 1.5 gives 15.
  static Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
  // Steps at most maxDelta along the straight line and lands exactly on target instead of
  // overshooting: (0, 0) towards (3, 4) by 2 gives (1.2, 1.6). A negative maxDelta moves away from
  // the target.
  static Vector2 MoveTowards(Vector2 cur, Vector2 target, float maxDelta) {
    Vector2 d = target - cur;
    float m = d.magnitude();
    // The zero test matters for a negative maxDelta, where the first test fails and d / m would
    // divide by 0.
    if (m <= maxDelta || m == 0.0f) return target;
    return cur + d / m * maxDelta;
  }
  /// Counter-clockwise perpendicular.
  static Vector2 Perpendicular(Vector2 v) { return {-v.y, v.x}; }
  /// Unsigned angle in degrees, 0 when either vector is too short.
  static float Angle(Vector2 a, Vector2 b) {
    // One root over the product of the squared lengths replaces two separate roots.
    float d = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
    if (d < 1e-15f) return 0.0f;
    // Rounding can push the cosine of parallel vectors just beyond 1, where acos returns NaN;
    // hence the clamp.
    return std::acos(Mathf::Clamp(Dot(a, b) / d, -1.0f, 1.0f)) * Mathf::Rad2Deg;
  }
  /// Signed angle in degrees, positive counter-clockwise from a to b.
  static float SignedAngle(Vector2 a, Vector2 b) {
    // The sign comes from the z part of the cross product: (1, 0) to (0, 1) gives 1 * 1 - 0 * 0 =
    // 1, so +90.
    return Angle(a, b) * Mathf::Sign(a.x * b.y - a.y * b.x);
  }
  // Compares squares so that the root is taken only when v is too long: (3, 4) with limit 2 has 25
  // > 4 and becomes (1.2, 1.6). maxLength should not be negative, as squaring loses its sign.
  static Vector2 ClampMagnitude(Vector2 v, float maxLength) {
    float sq = v.sqrMagnitude();
    if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
    return v;
  }
  // normal must have length 1. (1, -1) against (0, 1) has dot -1, so twice the normal is added,
  // giving (1, 1).
  static Vector2 Reflect(Vector2 dir, Vector2 normal) { return dir - normal * (2.0f * Dot(normal, dir)); }
};
inline constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
  constexpr Vector3(const Vector2& v) : x(v.x), y(v.y), z(0) {}  // NOLINT: implicit like the 2D plane

  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  static constexpr Vector3 up() { return {0, 1, 0}; }
  static constexpr Vector3 down() { return {0, -1, 0}; }
  static constexpr Vector3 left() { return {-1, 0, 0}; }
  static constexpr Vector3 right() { return {1, 0, 0}; }
  static constexpr Vector3 forward() { return {0, 0, 1}; }
  static constexpr Vector3 back() { return {0, 0, -1}; }

  float sqrMagnitude() const { return x * x + y * y + z * z; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  Vector3 normalized() const {
    float m = magnitude();
    return m > kNormalizeEpsilon ? Vector3{x / m, y / m, z / m} : Vector3{};
  }
  void Normalize() { *this = normalized(); }
  constexpr Vector2 xy() const { return {x, y}; }

  constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(const Vector3& o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vector3& operator-=(const Vector3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
  constexpr bool operator==(const Vector3&) const = default;

  static float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Order matters, since swapping a and b flips the sign: right x up gives forward, (0, 0, 1).
  static Vector3 Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }
  static Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
  static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
  static Vector3 MoveTowards(const Vector3& cur, const Vector3& target, float maxDelta) {
    Vector3 d = target - cur;
    float m = d.magnitude();
    if (m <= maxDelta || m == 0.0f) return target;
    return cur + d / m * maxDelta;
  }
  static float Angle(const Vector3& a, const Vector3& b) {
    float d = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
    if (d < 1e-15f) return 0.0f;
    return std::acos(Mathf::Clamp(Dot(a, b) / d, -1.0f, 1.0f)) * Mathf::Rad2Deg;
  }
  static Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
    float sq = v.sqrMagnitude();
    if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
    return v;
  }
  // Dividing by the squared length means onNormal can have another length than 1: (3, 4, 0) onto
  // (2, 0, 0) is 6 / 4 = 1.5 times it, (3, 0, 0). A nearly zero onNormal gives zero rather than a
  // division by 0.
  static Vector3 Project(const Vector3& v, const Vector3& onNormal) {
    float sq = onNormal.sqrMagnitude();
    if (sq < 1e-15f) return {};
    return onNormal * (Dot(v, onNormal) / sq);
  }
  // Removes the part along normal. With a nearly zero normal Project returns zero, so v comes back
  // unchanged.
  static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& normal) { return v - Project(v, normal); }
};
inline constexpr Vector3 operator*(float s, const Vector3& v) { return v * s; }
// Placed here because Vector3 is complete only from this point on.
constexpr Vector2::Vector2(const Vector3& v) : x(v.x), y(v.y) {}

// Channels nominally run from 0 to 1; alpha starts at 1, so a default colour is opaque black.
struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  // Not the pure (1, 1, 0): green is a little lower and blue slightly above 0.
  static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
  /// From 0xRRGGBB or 0xRRGGBBAA (when hasAlpha).
  static constexpr Color FromHex(unsigned v, bool hasAlpha = false) {
    // Moves RGB up one byte and fills in full alpha, so both forms share the unpacking below:
    // 0xFF8000 becomes 0xFF8000FF, with r = 1, g = 128 / 255, b = 0 and a = 1.
    if (!hasAlpha) v = (v << 8) | 0xFFu;
    return {((v >> 24) & 0xFF) / 255.0f, ((v >> 16) & 0xFF) / 255.0f, ((v >> 8) & 0xFF) / 255.0f,
            (v & 0xFF) / 255.0f};
  }
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  // Alpha is scaled too; use WithAlpha afterwards to keep the original opacity.
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  constexpr bool operator==(const Color&) const = default;
  static Color Lerp(const Color& a, const Color& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
  static constexpr Color LerpUnclamped(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }
};

}  // namespace engine
