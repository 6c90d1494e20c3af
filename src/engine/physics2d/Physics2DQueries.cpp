// Ray casts, circle casts and overlap tests of Physics2DWorld.
#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_distance.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.hpp"
#include "engine/physics2d/Box2DConvert.hpp"
#include "engine/physics2d/Collider2D.hpp"
#include "engine/physics2d/Physics2DWorld.hpp"
#include "engine/physics2d/Rigidbody2D.hpp"

namespace engine {

namespace {

// An unbounded cast is cut here: Box2D needs an end point, and float fractions of a longer ray
// lose precision.
constexpr float kMaxCastDistance = 1000.0f;

// The collider pointer is kept in the fixture's user data; a fixture without one gives null, which
// the query callbacks below filter out before anything else uses it.
Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

bool InMask(const Collider2D* c, LayerMask mask) {
  int layer = c->gameObject().layer;
  // The range test comes first, as shifting a 32-bit mask by 32 or more is undefined. Layer 3 with
  // mask 0b1000 shifts down to 1 and passes.
  return layer >= 0 && layer < kLayerCount && ((mask >> layer) & 1u);
}

// Queries treat polygons and edges as their outline, without Box2D's collision skin.
float VisibleRadius(const b2Shape* s) { return s->GetType() == b2Shape::e_circle ? s->m_radius : 0.0f; }

class Candidates final : public b2QueryCallback {
 public:
  // Clears the caller's list but keeps its capacity, so repeated queries need not allocate.
  Candidates(LayerMask mask, std::vector<b2Fixture*>& found) : found(found), mask_(mask) { found.clear(); }
  bool ReportFixture(b2Fixture* f) override {
    Collider2D* c = ColliderOf(f);
    // A chain has one broad-phase entry per child and can be reported several times; the search
    // keeps each fixture in the list once.
    if (c && InMask(c, mask_) && std::find(found.begin(), found.end(), f) == found.end()) found.push_back(f);
    return true;
  }
  std::vector<b2Fixture*>& found;

 private:
  LayerMask mask_;
};

class NearestRay final : public b2RayCastCallback {
 public:
  explicit NearestRay(LayerMask mask) : mask_(mask) {}
  float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fraction) override {
    Collider2D* c = ColliderOf(f);
    // Box2D reads -1 as "ignore this fixture and go on", so a filtered collider does not shorten
    // the ray.
    if (!c || !InMask(c, mask_)) return -1.0f;
    // Box2D reports fixtures in no order of distance, so the nearest so far is kept. The parameter
    // hides the member, hence this->.
    if (!fixture || fraction < this->fraction) {
      fixture = f;
      point = p;
      normal = n;
      this->fraction = fraction;
    }
    return fraction;  // only nearer hits from here on
  }
  b2Fixture* fixture = nullptr;
  b2Vec2 point{0, 0}, normal{0, 0};
  float fraction = 1.0f;

 private:
  LayerMask mask_;
};

// Fills out (the world's scratch list, which keeps its room) with the candidates in the box.
const std::vector<b2Fixture*>& FixturesIn(const b2World& w, b2Vec2 lo, b2Vec2 hi, LayerMask mask,
                                          std::vector<b2Fixture*>& out) {
  Candidates q(mask, out);
  b2AABB box;
  box.lowerBound = lo;
  box.upperBound = hi;
  w.QueryAABB(&q, box);
  return out;
}

// A proxy of a chain child points into its own buffer, so copies must be re-pointed.
void CopyProxy(b2DistanceProxy& dst, const b2DistanceProxy& src) {
  dst = src;
  if (src.m_vertices == src.m_buffer) dst.m_vertices = dst.m_buffer;
}

// Distance between a shape's core outline and a point, with the closest point on the outline.
float CoreDistance(const b2DistanceProxy& shape, const b2Transform& xf, b2Vec2 p, b2Vec2* closest) {
  // The point is handed to b2Distance as a one-vertex shape already in world space, so its
  // transform is the identity. With radii off, the result is 0 when the point lies inside a
  // polygon, and callers add the radii themselves.
  b2DistanceProxy point;
  point.m_vertices = &p;
  point.m_count = 1;
  point.m_radius = 0.0f;
  b2DistanceInput in;
  CopyProxy(in.proxyA, shape);
  in.proxyB = point;
  in.transformA = xf;
  in.transformB.SetIdentity();
  in.useRadii = false;
  b2SimplexCache cache;
  // b2Distance reads the cache as a warm start; a zero count tells it there is none.
  cache.count = 0;
  b2DistanceOutput out;
  b2Distance(&out, &cache, &in);
  if (closest) *closest = out.pointA;
  return out.distance;
}

void ProxyOf(const b2Fixture* f, int32 child, b2DistanceProxy& p) {
  // Set points the proxy at the shape's own vertices, or at the proxy's buffer for a chain child,
  // so the shape must outlive the proxy. It also copies the skin radius, which the next line
  // replaces.
  p.Set(f->GetShape(), child);
  p.m_radius = VisibleRadius(f->GetShape());
}

class Containing final : public b2QueryCallback {
 public:
  Containing(b2Vec2 p, LayerMask mask) : p_(p), mask_(mask) {}
  bool ReportFixture(b2Fixture* f) override {
    Collider2D* c = ColliderOf(f);
    // The box query only finds candidates; TestPoint decides. Edges and chains have no interior in
    // Box2D, so they are never found here.
    if (!c || !InMask(c, mask_) || !f->TestPoint(p_)) return true;
    found = c;
    return false;
  }
  Collider2D* found = nullptr;

 private:
  b2Vec2 p_;
  LayerMask mask_;
};

// Returns whichever containing collider the tree visits first, with no preference when several
// overlap, or null.
Collider2D* FirstContaining(const b2World& w, b2Vec2 p, LayerMask mask) {
  Containing q(p, mask);
  b2AABB box;
  box.lowerBound = p - b2Vec2(1e-4f, 1e-4f);
  box.upperBound = p + b2Vec2(1e-4f, 1e-4f);
  w.QueryAABB(&q, box);
  return q.found;
}

void Fill(RaycastHit2D& h, Collider2D* c, Vector2 point, Vector2 normal, Vector2 centroid, float distance, float fraction) {
  h.point = point;
  h.normal = normal;
  h.centroid = centroid;
  h.distance = distance;
  h.fraction = fraction;
  h.collider = c;
  h.rigidbody = c->attachedRigidbody();
}

// Box2D's shape cast stops within its linear slop of the contact, before or after it; this finds
// the fraction where the circle just touches the target's outline, or -1 when it never does.
float TouchingLambda(const b2DistanceProxy& target, const b2Transform& xf, b2Vec2 origin, b2Vec2 travel, float radius,
                     float lambda) {
  const float length = travel.Length();
  const float reach = target.m_radius + radius;
  auto gap = [&](float l) { return CoreDistance(target, xf, origin + l * travel, nullptr) - reach; };
  // The sign of the gap at Box2D's answer picks the method: step forward when short of contact,
  // bisect when touching or past it. With a travel of 10 and a gap of 0.02, the first step adds
  // 0.002 to lambda.
  float g = gap(lambda);
  if (g > 0.0f) {
    // Short of the contact: advance by the gap, which can never overshoot it.
    for (int i = 0; i < 48 && g > 1e-5f; ++i) {
      lambda += g / length;
      if (lambda > 1.0f) return -1.0f;
      g = gap(lambda);
    }
    return lambda;
  }
  // Steps back four slops to get outside the target. If that still touches, the search starts from
  // 0, where the caller has already found a positive gap. hi stays on the touching side
  // throughout, so the result touches.
  float lo = std::max(0.0f, lambda - 4.0f * b2_linearSlop / length);
  if (gap(lo) <= 0.0f) lo = 0.0f;
  float hi = lambda;
  for (int i = 0; i < 24; ++i) {
    float mid = 0.5f * (lo + hi);
    (gap(mid) > 0.0f ? lo : hi) = mid;
  }
  return hi;
}

struct CastSetup {
  bool ok = false;
  Vector2 dir;
  float length = 0.0f;     // the distance actually cast
  float requested = 0.0f;  // what fractions are measured against
};

// Non-finite vectors and a NaN distance leave ok false. A zero direction or a distance of 0 or
// less stays ok with length 0, so casts still report what they overlap at the start. A distance of
// 2000 is cast over 1000 but measured against 2000: a hit at 500 has fraction 0.25. An infinite
// distance is measured against 1000.
CastSetup Setup(Vector2 origin, Vector2 direction, float distance) {
  CastSetup s;
  if (!b2conv::Finite(origin) || !b2conv::Finite(direction) || std::isnan(distance)) return s;
  s.ok = true;
  s.dir = direction.normalized();
  float d = std::max(0.0f, distance);
  s.length = s.dir == Vector2{} ? 0.0f : std::min(d, kMaxCastDistance);
  s.requested = std::isinf(d) ? kMaxCastDistance : d;
  return s;
}

}  // namespace

RaycastHit2D Physics2DWorld::Raycast(Vector2 origin, Vector2 direction, float distance, LayerMask mask) const {
  RaycastHit2D hit;
  CastSetup s = Setup(origin, direction, distance);
  if (!s.ok) return hit;
  // Starting inside a collider reports it at once, facing back along the ray.
  if (Collider2D* c = FirstContaining(*world_, b2conv::ToB2(origin), mask)) {
    Fill(hit, c, origin, -s.dir, origin, 0.0f, 0.0f);
    return hit;
  }
  // Box2D's ray cast needs a non-zero length, so a cast that goes nowhere ends after the inside
  // test.
  if (s.length <= 0.0f) return hit;
  NearestRay ray(mask);
  b2Vec2 from = b2conv::ToB2(origin), to = b2conv::ToB2(origin + s.dir * s.length);
  world_->RayCast(&ray, from, to);
  if (!ray.fixture) return hit;
  float d = ray.fraction * s.length;
  Vector2 p = b2conv::FromB2(ray.point);
  Fill(hit, ColliderOf(ray.fixture), p, b2conv::FromB2(ray.normal), p, d, s.requested > 0.0f ? d / s.requested : 0.0f);
  return hit;
}

RaycastHit2D Physics2DWorld::CircleCast(Vector2 origin, float radius, Vector2 direction, float distance, LayerMask mask) const {
  RaycastHit2D hit;
  if (!std::isfinite(radius) || radius < 0.0f) return hit;
  if (radius == 0.0f) return Raycast(origin, direction, distance, mask);
  CastSetup s = Setup(origin, direction, distance);
  if (!s.ok) return hit;
  b2Vec2 o = b2conv::ToB2(origin), travel = b2conv::ToB2(s.dir * s.length);
  // The box covers the circle along its whole path, so the broad phase can miss no fixture that
  // the cast could reach.
  b2Vec2 lo = b2Min(o, o + travel) - b2Vec2(radius, radius), hi = b2Max(o, o + travel) + b2Vec2(radius, radius);

  b2CircleShape circle;
  circle.m_p.SetZero();
  circle.m_radius = radius;
  b2DistanceProxy moving;
  moving.Set(&circle, 0);
  b2Transform start(o, b2Rot(0.0f));

  b2Fixture* best = nullptr;
  int32 bestChild = 0;
  // Above any valid lambda, which is at most 1, so the first hit is always taken.
  float bestLambda = 2.0f;
  for (b2Fixture* f : FixturesIn(*world_, lo, hi, mask, castScratch_)) {
    // Poses come from the Box2D bodies, not from the scene transforms.
    const b2Transform& xf = f->GetBody()->GetTransform();
    for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
      b2DistanceProxy target;
      ProxyOf(f, child, target);
      float lambda;
      // Checked before the shape cast so that an initial overlap gives exactly 0, the value tested
      // after the loop.
      if (CoreDistance(target, xf, o, nullptr) <= target.m_radius + radius) {
        lambda = 0.0f;  // overlapping at the start
      } else {
        if (s.length <= 0.0f) continue;
        b2ShapeCastInput in;
        CopyProxy(in.proxyA, target);
        // A plain copy will do: a circle's proxy points at the circle's centre, not into its own
        // buffer.
        in.proxyB = moving;
        in.transformA = xf;
        in.transformB = start;
        in.translationB = travel;
        b2ShapeCastOutput out;
        if (!b2ShapeCast(&out, &in)) continue;
        lambda = TouchingLambda(target, xf, o, travel, radius, out.lambda);
        if (lambda < 0.0f) continue;
      }
      // Strictly less, so on a tie the earlier candidate stays.
      if (lambda < bestLambda) {
        best = f;
        bestChild = child;
        bestLambda = lambda;
      }
    }
  }
  if (!best) return hit;
  if (bestLambda == 0.0f) {
    Fill(hit, ColliderOf(best), origin, -s.dir, origin, 0.0f, 0.0f);
    return hit;
  }

  // Rebuilds the winner's proxy to find the contact. A circle of radius 0.5 cast 10 to the right
  // from (0,0) at a circle of radius 0.5 at (5,0) has lambda 0.4: centroid (4,0), normal (-1,0),
  // point (4.5,0), distance 4.
  b2DistanceProxy target;
  ProxyOf(best, bestChild, target);
  const b2Transform& xf = best->GetBody()->GetTransform();
  const float hiL = bestLambda;
  b2Vec2 center = o + hiL * travel;
  b2Vec2 onCore;
  float d = CoreDistance(target, xf, center, &onCore);
  // With the centre on the core itself there is no direction to normalize, so the normal faces
  // back along the cast.
  b2Vec2 n = d > 1e-6f ? (1.0f / d) * (center - onCore) : -b2conv::ToB2(s.dir);
  b2Vec2 p = onCore + target.m_radius * n;
  float dist = hiL * s.length;
  Fill(hit, ColliderOf(best), b2conv::FromB2(p), b2conv::FromB2(n), b2conv::FromB2(center), dist,
       s.requested > 0.0f ? dist / s.requested : 0.0f);
  return hit;
}

Collider2D* Physics2DWorld::OverlapCircle(Vector2 center, float radius, LayerMask mask) const {
  if (!b2conv::Finite(center) || !std::isfinite(radius)) return nullptr;
  // A zero or negative radius becomes a point test, unlike CircleCast, where a negative radius
  // finds nothing.
  if (!(radius > 0.0f)) return OverlapPoint(center, mask);
  b2Vec2 c = b2conv::ToB2(center), r(radius, radius);
  for (b2Fixture* f : FixturesIn(*world_, c - r, c + r, mask, castScratch_)) {
    const b2Transform& xf = f->GetBody()->GetTransform();
    for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
      b2DistanceProxy target;
      ProxyOf(f, child, target);
      // Returns the first candidate that overlaps, not the nearest; just touching counts.
      if (CoreDistance(target, xf, c, nullptr) <= target.m_radius + radius) return ColliderOf(f);
    }
  }
  return nullptr;
}

Collider2D* Physics2DWorld::OverlapPoint(Vector2 point, LayerMask mask) const {
  if (!b2conv::Finite(point)) return nullptr;
  return FirstContaining(*world_, b2conv::ToB2(point), mask);
}

}  // namespace engine
