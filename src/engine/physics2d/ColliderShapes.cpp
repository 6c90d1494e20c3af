#include "engine/physics2d/ColliderShapes.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kMinArea = 1e-5f;
constexpr float kMinRadius = 1e-4f;
// Past this, in body space, Box2D's AABB and TOI arithmetic loses all precision and can assert or
// spin: such a piece (a scale or size gone wrong in a data file) is left out.
constexpr float kMaxExtent = 1e6f;

bool InRange(b2Vec2 p) { return p.IsValid() && std::fabs(p.x) <= kMaxExtent && std::fabs(p.y) <= kMaxExtent; }

// Convex hull (counter-clockwise, collinear points dropped) after welding points closer than
// Box2D's own weld distance, so b2PolygonShape::Set never meets a case it asserts on.
// Into h, which is left empty when there is no hull. Scratch room: shapes are re-made in play.
void Hull(const b2Vec2* points, int count, std::vector<b2Vec2>& h) {
  const float weld = 0.5f * b2_linearSlop;
  h.clear();
  ScratchList<b2Vec2> scratch;
  std::vector<b2Vec2>& ps = scratch.get();
  for (int i = 0; i < count; ++i) {
    const b2Vec2& p = points[i];
    if (!InRange(p)) return;
    bool unique = true;
    for (const b2Vec2& q : ps)
      if (b2DistanceSquared(p, q) < weld * weld * 4.0f) {
        unique = false;
        break;
      }
    if (unique) ps.push_back(p);
  }
  if (ps.size() < 3) return;
  std::sort(ps.begin(), ps.end(), [](const b2Vec2& a, const b2Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  auto cross = [](const b2Vec2& o, const b2Vec2& a, const b2Vec2& b) { return b2Cross(a - o, b - o); };
  h.resize(ps.size() * 2);
  size_t k = 0;
  for (size_t i = 0; i < ps.size(); ++i) {
    while (k >= 2 && cross(h[k - 2], h[k - 1], ps[i]) <= 0.0f) --k;
    h[k++] = ps[i];
  }
  for (size_t i = ps.size() - 1, t = k + 1; i-- > 0;) {
    while (k >= t && cross(h[k - 2], h[k - 1], ps[i]) <= 0.0f) --k;
    h[k++] = ps[i];
  }
  h.resize(k > 0 ? k - 1 : 0);
}

void Accumulate(b2MassData& acc, float mass, b2Vec2 center, float inertiaAboutOrigin) {
  // acc.center holds the mass-weighted sum until MassAt divides.
  acc.mass += mass;
  acc.center += mass * center;
  acc.I += inertiaAboutOrigin;
}

}  // namespace

float ShapeFrame::RadiusScale() const { return std::max(std::fabs(scale.x), std::fabs(scale.y)); }

float SignedArea(const std::vector<b2Vec2>& poly) {
  float a = 0.0f;
  for (size_t i = 0, n = poly.size(); i < n; ++i) a += b2Cross(poly[i], poly[(i + 1) % n]);
  return 0.5f * a;
}

void ShapeSet::AddCircle(b2Vec2 center, float radius) {
  if (!(radius >= kMinRadius) || !(radius <= kMaxExtent) || !InRange(center)) return;
  ShapePiece p;
  p.type = b2Shape::e_circle;
  p.circle.m_p = center;
  p.circle.m_radius = radius;
  b2MassData md;
  p.circle.ComputeMass(&md, 1.0f);
  Accumulate(unitMass, md.mass, md.center, md.I);
  pieces.push_back(std::move(p));
}

bool ShapeSet::AddPolygon(const b2Vec2* points, int count) {
  ScratchList<b2Vec2> hull, fan;
  std::vector<b2Vec2>& h = hull.get();
  Hull(points, count, h);
  if (h.size() < 3 || SignedArea(h) < kMinArea) return false;
  // A hull with more vertices than Box2D takes is cut into a fan of convex pieces.
  size_t start = 1;
  std::vector<b2Vec2>& piece = fan.get();
  while (start + 1 < h.size()) {
    piece.assign(1, h[0]);
    size_t end = std::min(h.size(), start + b2_maxPolygonVertices - 1);
    for (size_t i = start; i < end; ++i) piece.push_back(h[i]);
    start = end - 1;
    if (piece.size() < 3 || SignedArea(piece) < kMinArea) continue;
    ShapePiece p;
    p.type = b2Shape::e_polygon;
    p.polygon.Set(piece.data(), static_cast<int32>(piece.size()));
    b2MassData md;
    p.polygon.ComputeMass(&md, 1.0f);
    Accumulate(unitMass, md.mass, md.center, md.I);
    pieces.push_back(std::move(p));
    if (end == h.size()) break;
  }
  return true;
}

void ShapeSet::AddBox(const b2Vec2 corners[4]) { AddPolygon(corners, 4); }

void ShapeSet::AddCapsule(b2Vec2 a, b2Vec2 b, float r) {
  if (!(r >= kMinRadius) || !(r <= kMaxExtent) || !InRange(a) || !InRange(b)) return;
  b2Vec2 d = b - a;
  float len = d.Length();
  if (len < b2_linearSlop) {
    AddCircle(0.5f * (a + b), r);
    return;
  }
  b2Vec2 n(-d.y / len * r, d.x / len * r);
  // The pieces overlap, so the mass is the true capsule's, added by hand below.
  b2MassData saved = unitMass;
  b2Vec2 box[4] = {a - n, b - n, b + n, a + n};
  AddPolygon(box, 4);
  AddCircle(a, r);
  AddCircle(b, r);
  unitMass = saved;
  const float pi = b2_pi, h = 0.5f * len, g = 4.0f * r / (3.0f * pi);
  float mass = 4.0f * r * h + pi * r * r;
  float iCenter = 4.0f * r * h * (r * r + h * h) / 3.0f + pi * r * r * (0.5f * r * r + h * h + 2.0f * h * g);
  b2Vec2 c = 0.5f * (a + b);
  Accumulate(unitMass, mass, c, iCenter + mass * b2Dot(c, c));
}

void ShapeSet::AddRoundedBox(b2Vec2 c, b2Vec2 u, b2Vec2 v, float hx, float hy, float r) {
  if (!(r <= kMaxExtent) || !InRange(c)) return;
  if (!(r >= kMinRadius)) {
    b2Vec2 box[4] = {c - hx * u - hy * v, c + hx * u - hy * v, c + hx * u + hy * v, c - hx * u + hy * v};
    AddBox(box);
    return;
  }
  b2MassData saved = unitMass;
  float ex = hx + r, ey = hy + r;
  b2Vec2 wide[4] = {c - ex * u - hy * v, c + ex * u - hy * v, c + ex * u + hy * v, c - ex * u + hy * v};
  b2Vec2 tall[4] = {c - hx * u - ey * v, c + hx * u - ey * v, c + hx * u + ey * v, c - hx * u + ey * v};
  AddPolygon(wide, 4);
  AddPolygon(tall, 4);
  for (float sx : {-1.0f, 1.0f})
    for (float sy : {-1.0f, 1.0f}) AddCircle(c + (sx * hx) * u + (sy * hy) * v, r);
  unitMass = saved;
  // Core-plus-strips rectangles and four quarter discs, about the box centre.
  const float pi = b2_pi, g = 4.0f * r / (3.0f * pi);
  float w1 = 2.0f * ex, h1 = 2.0f * hy, m1 = w1 * h1;
  float i1 = m1 * (w1 * w1 + h1 * h1) / 12.0f;
  float w2 = 2.0f * hx, h2 = r, m2 = w2 * h2;
  float i2 = m2 * (w2 * w2 + h2 * h2) / 12.0f + m2 * (hy + 0.5f * r) * (hy + 0.5f * r);
  float mq = 0.25f * pi * r * r;
  float iq = mq * r * r * 0.5f - mq * 2.0f * g * g + mq * ((hx + g) * (hx + g) + (hy + g) * (hy + g));
  float mass = m1 + 2.0f * m2 + 4.0f * mq;
  float iCenter = i1 + 2.0f * i2 + 4.0f * iq;
  Accumulate(unitMass, mass, c, iCenter + mass * b2Dot(c, c));
}

void ShapeSet::AddTwoSidedChain(const std::vector<b2Vec2>& points) {
  std::vector<b2Vec2> kept;
  for (const b2Vec2& p : points) {
    if (!InRange(p)) continue;
    if (!kept.empty() && b2DistanceSquared(p, kept.back()) <= (1.1f * b2_linearSlop) * (1.1f * b2_linearSlop)) continue;
    kept.push_back(p);
  }
  if (kept.size() < 2) return;
  for (int side = 0; side < 2; ++side) {
    ShapePiece p;
    p.type = b2Shape::e_chain;
    p.chain = kept;
    if (side == 1) std::reverse(p.chain.begin(), p.chain.end());
    const auto& c = p.chain;
    p.chainPrev = 2.0f * c[0] - c[1];
    p.chainNext = 2.0f * c[c.size() - 1] - c[c.size() - 2];
    pieces.push_back(std::move(p));
  }
}

b2MassData ShapeSet::MassAt(float density) const {
  b2MassData md;
  md.mass = unitMass.mass * density;
  md.I = unitMass.I * density;
  md.center = unitMass.mass > 0.0f ? (1.0f / unitMass.mass) * unitMass.center : b2Vec2(0.0f, 0.0f);
  return md;
}

}  // namespace engine
