/*
 * Builds, blends and decomposes rotations, and makes the 4x4 matrices that place and project
 * points; a spring smoother for scalars closes it. Most rotation builders end in Normalize, which
 * absorbs rounding drift and turns a near-zero quaternion into identity. Blends first bring both
 * inputs to the same sign, since q and -q are the same rotation. LookRotation goes through a basis
 * matrix, or through FromToRotation when its up vector gives no sideways direction. Degenerate
 * directions yield identity instead of a division by zero.
 */
#include "engine/core/Quaternion.hpp"

#include <cmath>

namespace engine {

// A quaternion stores the sine and cosine of half the angle: 90 degrees about y gives (0, 0.7071,
// 0, 0.7071). The axis may have any length except zero.
Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
  Vector3 n = axis.normalized();
  if (n == Vector3::zero()) return identity();
  float half = degrees * Mathf::Deg2Rad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

// The rightmost factor acts first: z, then x, then y. eulerAngles assumes this same order, so
// change both together.
Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  return AngleAxis(yDeg, Vector3::up()) * AngleAxis(xDeg, Vector3::right()) * AngleAxis(zDeg, Vector3::forward());
}

Quaternion Quaternion::Normalize(const Quaternion& q) {
  float m = std::sqrt(Dot(q, q));
  // Most inputs are unit already; dividing by exactly 1 would give them back unchanged.
  if (m == 1.0f) return q;
  if (m < Mathf::Epsilon * 8.0f) return identity();
  return {q.x / m, q.y / m, q.z / m, q.w / m};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
  // The absolute value treats q and -q as equal, keeping the result within 0 to 180 degrees.
  float d = std::fabs(Dot(a, b));
  if (d > 1.0f) d = 1.0f;
  // Near 1, acos magnifies rounding noise, so angles under about 0.16 degrees count as 0, and
  // RotateTowards then returns its target.
  return d > 1.0f - 0.000001f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b0, float t) {
  Quaternion b = b0;
  float cosTheta = Dot(a, b);
  // Flips b so that the blend takes the shorter arc.
  if (cosTheta < 0.0f) {
    b = {-b.x, -b.y, -b.z, -b.w};
    cosTheta = -cosTheta;
  }
  float wa, wb;
  // For nearly equal rotations sin(theta) approaches 0 and the division below would lose its
  // precision; linear weights are close enough, and Normalize restores the length.
  if (cosTheta > 0.9995f) {
    wa = 1.0f - t;
    wb = t;
  } else {
    float theta = std::acos(cosTheta);
    float s = std::sin(theta);
    wa = std::sin((1.0f - t) * theta) / s;
    wb = std::sin(t * theta) / s;
  }
  return Normalize({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  float s = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
  return Normalize({a.x + (b.x * s - a.x) * t, a.y + (b.y * s - a.y) * t, a.z + (b.z * s - a.z) * t,
                    a.w + (b.w * s - a.w) * t});
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
  float angle = Angle(from, to);
  // The zero test also keeps the division below valid. With 90 degrees to go and a limit of 30, t
  // is 1/3.
  if (angle == 0.0f || maxDegrees >= angle) return to;
  return SlerpUnclamped(from, to, maxDegrees / angle);
}

namespace {
// Expects perpendicular unit axes that form a rotation. Each branch finds one component from a
// square root and divides by s, four times that component; choosing a large one keeps the division
// accurate. Identity has trace 3, so s = 4 and w = 1; a half turn about x has trace -1 and takes
// the m00 branch, giving x = 1.
Quaternion FromBasis(const Vector3& xa, const Vector3& ya, const Vector3& za) {
  // Rotation matrix with columns xa, ya, za.
  float m00 = xa.x, m01 = ya.x, m02 = za.x;
  float m10 = xa.y, m11 = ya.y, m12 = za.y;
  float m20 = xa.z, m21 = ya.z, m22 = za.z;
  float trace = m00 + m11 + m22;
  Quaternion q;
  if (trace > 0.0f) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return Quaternion::Normalize(q);
}
}  // namespace

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
  Vector3 f = forward.normalized();
  if (f == Vector3::zero()) return identity();
  Vector3 r = Vector3::Cross(up, f).normalized();
  if (r == Vector3::zero()) {
    // up parallel to forward: turn from z onto forward directly.
    return FromToRotation(Vector3::forward(), f);
  }
  // f and r are perpendicular unit vectors, so u needs no normalizing. The caller's up is only a
  // hint and need not be square to forward.
  Vector3 u = Vector3::Cross(f, r);
  return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
  Vector3 a = from.normalized(), b = to.normalized();
  if (a == Vector3::zero() || b == Vector3::zero()) return identity();
  float d = Vector3::Dot(a, b);
  if (d >= 1.0f - 1e-6f) return identity();
  // Opposite directions have a zero cross product, so any perpendicular axis will do. Crossing
  // with right fails when a lies along x, and up then takes over.
  if (d <= -1.0f + 1e-6f) {
    Vector3 axis = Vector3::Cross(Vector3::right(), a);
    if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
    return AngleAxis(180.0f, axis);
  }
  Vector3 c = Vector3::Cross(a, b);
  // The cross product has length sin(angle) and 1 + d is 1 + cos(angle), which are in the ratio of
  // the half angle's sine and cosine; normalizing does the rest without trigonometry.
  return Normalize({c.x, c.y, c.z, 1.0f + d});
}

// Computes just the rotation matrix entries needed to undo Euler's order, where m12 is -sin(x).
Vector3 Quaternion::eulerAngles() const {
  Quaternion q = Normalize(*this);
  float m02 = 2 * (q.x * q.z + q.w * q.y);
  float m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
  float m12 = 2 * (q.y * q.z - q.w * q.x);
  float m10 = 2 * (q.x * q.y + q.w * q.z);
  float m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
  float m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
  float m20 = 2 * (q.x * q.z - q.w * q.y);
  float ex, ey, ez;
  float sx = Mathf::Clamp(-m12, -1.0f, 1.0f);
  if (std::fabs(sx) < 0.99999f) {
    ex = std::asin(sx);
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  } else {
    // With x at a quarter turn, y and z turn about the same axis and cannot be told apart, so z is
    // set to 0 and y carries the whole turn.
    ex = sx > 0 ? Mathf::PI / 2 : -Mathf::PI / 2;
    ey = std::atan2(-m20, m00);
    ez = 0.0f;
  }
  auto wrap = [](float rad) {
    float d = Mathf::Repeat(rad * Mathf::Rad2Deg, 360.0f);
    // Repeat can return exactly 360 when a tiny negative angle rounds up.
    return d >= 360.0f ? 0.0f : d;
  };
  return {wrap(ex), wrap(ey), wrap(ez)};
}

// The first index of m is the column: three rotated, scaled axes, then the translation. Points are
// therefore scaled first, then rotated, then moved.
Matrix4x4 Matrix4x4::TRS(const Vector3& t, const Quaternion& r, const Vector3& s) {
  Matrix4x4 out;
  Vector3 cx = r * Vector3{s.x, 0, 0}, cy = r * Vector3{0, s.y, 0}, cz = r * Vector3{0, 0, s.z};
  out.m[0][0] = cx.x; out.m[0][1] = cx.y; out.m[0][2] = cx.z; out.m[0][3] = 0;
  out.m[1][0] = cy.x; out.m[1][1] = cy.y; out.m[1][2] = cy.z; out.m[1][3] = 0;
  out.m[2][0] = cz.x; out.m[2][1] = cz.y; out.m[2][2] = cz.z; out.m[2][3] = 0;
  out.m[3][0] = t.x;  out.m[3][1] = t.y;  out.m[3][2] = t.z;  out.m[3][3] = 1;
  return out;
}

// Looks along +z and puts z itself into w. Depth after the divide runs from -1 at zNear to 1 at
// zFar: with planes 1 and 3, z = 1 gives 2 - 3 = -1, and z = 3 gives (6 - 3) / 3 = 1.
Matrix4x4 Matrix4x4::Perspective(float fovYDeg, float aspect, float zNear, float zFar) {
  Matrix4x4 p;
  float f = 1.0f / std::tan(fovYDeg * Mathf::Deg2Rad * 0.5f);
  for (auto& c : p.m)
    for (float& v : c) v = 0;
  p.at(0, 0) = f / aspect;
  p.at(1, 1) = f;
  p.at(2, 2) = (zFar + zNear) / (zFar - zNear);
  p.at(2, 3) = -2.0f * zFar * zNear / (zFar - zNear);
  p.at(3, 2) = 1.0f;
  return p;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, col);
      r.at(row, col) = s;
    }
  return r;
}

void Matrix4x4::MultiplyPoint4(const Vector3& p, float out[4]) const {
  for (int row = 0; row < 4; ++row) out[row] = at(row, 0) * p.x + at(row, 1) * p.y + at(row, 2) * p.z + at(row, 3);
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
  float o[4];
  MultiplyPoint4(p, o);
  // A w of 0 has no finite point, so the coordinates are returned undivided.
  float w = o[3] != 0.0f ? o[3] : 1.0f;
  return {o[0] / w, o[1] / w, o[2] / w};
}

Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
  float o[4];
  MultiplyPoint4(p, o);
  return {o[0], o[1], o[2]};
}

// Leaves out the translation column, as directions do not move.
Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
  return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z, at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
          at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
}

Matrix4x4 Matrix4x4::inverse() const {
  // Gauss-Jordan on a copy; singular matrices give identity.
  float a[4][8];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      a[r][c] = at(r, c);
      a[r][c + 4] = r == c ? 1.0f : 0.0f;
    }
  for (int c = 0; c < 4; ++c) {
    // Taking the largest remaining entry as pivot avoids dividing by a zero or tiny diagonal when
    // the matrix is still invertible.
    int pivot = c;
    for (int r = c + 1; r < 4; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
    if (std::fabs(a[pivot][c]) < 1e-12f) return {};
    if (pivot != c)
      for (int k = 0; k < 8; ++k) std::swap(a[c][k], a[pivot][k]);
    float inv = 1.0f / a[c][c];
    for (int k = 0; k < 8; ++k) a[c][k] *= inv;
    for (int r = 0; r < 4; ++r)
      if (r != c) {
        // Saved first, because the loop overwrites a[r][c] when k reaches c.
        float f = a[r][c];
        for (int k = 0; k < 8; ++k) a[r][k] -= f * a[c][k];
      }
  }
  Matrix4x4 out;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out.at(r, c) = a[r][c + 4];
  return out;
}

}  // namespace engine

namespace engine::Mathf {
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
  smoothTime = Max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  // A rational approximation of exp(-x), which avoids calling exp.
  float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float original = target;
  float maxChange = maxSpeed * smoothTime;
  // Limiting the distance to the target caps the speed; the target is then moved to match, while
  // `original` keeps the real one.
  change = Clamp(change, -maxChange, maxChange);
  target = current - change;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  // True when the step reaches or passes the real target: from 0 towards 10, an out of 10.2 is
  // pulled back to 10.
  if ((original - current > 0.0f) == (out > original)) {
    out = original;
    velocity = (out - original) / deltaTime;
  }
  return out;
}
}  // namespace engine::Mathf
