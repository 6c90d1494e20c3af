/*
 * Turns contact with a water trigger into an upward push: OnTriggerStay finds the collider's
 * WaterBody, and Float applies the force that FloatForce computes. Start looks up the body and
 * collider both need; while either is absent the force is zero.
 */
#include "game/freeroam/Buoyancy.hpp"

#include <algorithm>

#include "engine/physics3d/Collider.hpp"
#include "engine/physics3d/Rigidbody.hpp"
#include "game/freeroam/WaterBody.hpp"

namespace game {

void Buoyancy::Fields(engine::FieldVisitor& v) {
  v("buoyantForce", buoyantForce, engine::FieldRange{0.0f, 1e4f});
  v("depthPower", depthPower, engine::FieldRange{0.0f, 1e4f});
  v("offsetY", offsetY, engine::kCoordinateRange);
}

void Buoyancy::Start() {
  rb = GetComponent<engine::Rigidbody>();
  coll = GetComponent<engine::Collider>();
}

float Buoyancy::FloatForce(WaterBody& water) {
  engine::Collider* c = coll.get();
  engine::Rigidbody* body = rb.get();
  if (!c || !body) return 0.0f;
  float centre = c->bounds().center().y + offsetY;
  yBound = water.GetYBound();
  if (yBound <= centre) return 0.0f;
  float depth = std::clamp((yBound - centre) * depthPower, 0.0f, 1.0f);
  // With a force of 8, mass 2, depthPower 1 and the centre 0.5 under the surface, this gives 8 x 2
  // x 1.5 = 24, or 20.4 while rising.
  float f = buoyantForce * body->mass * (1.0f + depth);
  return body->velocity().y > 0.0f ? 0.85f * f : f;
}

void Buoyancy::Float(WaterBody& water) {
  float f = FloatForce(water);
  if (f > 0.0f) rb->AddForce({0.0f, f, 0.0f});
}

void Buoyancy::OnTriggerStay(engine::Collider& other) {
  if (lastWaterCollider_.get() != &other) {
    lastWaterCollider_ = &other;
    lastWater_ = other.GetComponent<WaterBody>();
  }
  if (WaterBody* w = lastWater_.get()) Float(*w);
}

}  // namespace game
