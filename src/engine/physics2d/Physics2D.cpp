/*
 * Forwards each physics query to the current Physics2DWorld, looked up again on every call, so no
 * pointer is held when a world goes away. Without a world, queries return an empty result or a
 * default and setters do nothing. Layer names live in LayerNames and work without a world. The
 * accessors of the hit and collision types are defined here too, where Collider2D is complete.
 */
#include "engine/physics2d/Physics2D.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/physics2d/Collider2D.hpp"
#include "engine/physics2d/Collision2D.hpp"
#include "engine/physics2d/Physics2DWorld.hpp"

namespace engine {

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, LayerMask layerMask) {
  Physics2DWorld* w = Physics2DWorld::Current();
  return w ? w->Raycast(origin, direction, distance, layerMask) : RaycastHit2D{};
}

RaycastHit2D Physics2D::Linecast(Vector2 start, Vector2 end, LayerMask layerMask) {
  // The direction is not normalized here; the length is passed separately as the distance. Equal
  // points give a zero direction and distance 0.
  return Raycast(start, end - start, (end - start).magnitude(), layerMask);
}

RaycastHit2D Physics2D::CircleCast(Vector2 origin, float radius, Vector2 direction, float distance, LayerMask layerMask) {
  Physics2DWorld* w = Physics2DWorld::Current();
  return w ? w->CircleCast(origin, radius, direction, distance, layerMask) : RaycastHit2D{};
}

Collider2D* Physics2D::OverlapCircle(Vector2 center, float radius, LayerMask layerMask) {
  Physics2DWorld* w = Physics2DWorld::Current();
  return w ? w->OverlapCircle(center, radius, layerMask) : nullptr;
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, LayerMask layerMask) {
  Physics2DWorld* w = Physics2DWorld::Current();
  return w ? w->OverlapPoint(point, layerMask) : nullptr;
}

Vector2 Physics2D::gravity() {
  Physics2DWorld* w = Physics2DWorld::Current();
  // Reads the default from a fresh settings object, so it follows any change made there.
  return w ? w->gravity() : Physics2DSettings{}.gravity;
}

void Physics2D::SetGravity(Vector2 g) {
  if (Physics2DWorld* w = Physics2DWorld::Current()) w->SetGravity(g);
}

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (Physics2DWorld* w = Physics2DWorld::Current()) w->IgnoreLayerCollision(a, b, ignore);
}

bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
  Physics2DWorld* w = Physics2DWorld::Current();
  return w && w->GetIgnoreLayerCollision(a, b);
}

LayerMask Physics2D::GetLayerCollisionMask(int layer) {
  Physics2DWorld* w = Physics2DWorld::Current();
  // Without a world no layer pair is ignored, which matches GetIgnoreLayerCollision returning
  // false.
  return w ? w->layerMatrix().CollisionMask(layer) : kAllLayers;
}

const std::string& Physics2D::LayerToName(int layer) { return LayerNames::Name(layer); }
int Physics2D::NameToLayer(std::string_view name) { return LayerNames::Find(name); }
void Physics2D::SetLayerName(int layer, std::string name) { LayerNames::Set(layer, std::move(name)); }

// Layers 0 and 3 give 1 | 8 = 9. Unknown names come back as -1 and must be skipped, as a negative
// shift is undefined.
LayerMask Physics2D::GetMask(std::initializer_list<std::string_view> layerNames) {
  LayerMask m = 0;
  for (std::string_view n : layerNames)
    if (int l = LayerNames::Find(n); l >= 0) m |= 1u << l;
  return m;
}

// Null when the cast hit nothing or the collider is gone.
Transform* RaycastHit2D::transform() const {
  Collider2D* c = collider.get();
  return c ? &c->transform() : nullptr;
}

// Both accessors need collider to be set.
SceneObject& Collision2D::gameObject() const { return collider->gameObject(); }
Transform& Collision2D::transform() const { return collider->transform(); }

}  // namespace engine
