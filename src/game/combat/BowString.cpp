/*
 * Works out one nock point per frame and stretches both string halves to it, so that they meet
 * there whether the string is drawn or at rest.
 */
#include "game/combat/BowString.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/render/ShapeRenderer.hpp"

namespace game {

using engine::Vector2;
using engine::Vector3;

void BowString::Fields(engine::FieldVisitor& v) {
  v("halfA", halfA);
  v("halfB", halfB);
  v("tipA", tipA);
  v("tipB", tipB);
  v("grip", grip);
  v("hands", hands);
  v("width", width);
}

// The corners go round the outline, so the quad does not cross itself. From (0, 0) to (1, 0) at
// width 0.2 they are (0, 0.1), (1, 0.1), (1, -0.1) and (0, -0.1).
void BowString::SetSegment(engine::ShapeRenderer& r, Vector2 a, Vector2 b, float width) {
  const Vector2 d = (b - a).normalized();
  const Vector2 n{-d.y * width * 0.5f, d.x * width * 0.5f};
  r.shape = engine::ShapeKind::Polygon;
  r.points.resize(4);  // no allocation once made
  r.points[0] = a + n;
  r.points[1] = b + n;
  r.points[2] = b - n;
  r.points[3] = a - n;
}

bool BowString::Drawn() const {
  const engine::Transform* g = grip.get();
  if (!g) return false;
  for (const auto& h : hands)
    if (h && (h->position() - g->position()).magnitude() < kHoldDistance) return true;
  return false;
}

void BowString::LateUpdate() {
  Vector2 nock = (tipA + tipB) * 0.5f;  // hanging straight
  if (Drawn()) {
    // Drawn returns false without a grip, so grip can be used here unchecked.
    const Vector3 p = transform().InverseTransformPoint(grip->position());
    nock = {p.x, p.y};
  }
  // The halves are the bow's children, unturned: bow space is their space.
  if (engine::ShapeRenderer* r = halfA.get()) SetSegment(*r, tipA, nock, width);
  if (engine::ShapeRenderer* r = halfB.get()) SetSegment(*r, tipB, nock, width);
}

}  // namespace game
