#pragma once
// Static entry points to the 2D physics of this run (Physics2DWorld::Current()). Without a
// world, casts find nothing and gravity reads as the default (0, -9.81).
//
// Casts report the first collider along the way whose object's layer is in layerMask, triggers
// included (callers that want solid hits skip triggers themselves). A cast that starts inside a
// collider reports that collider at once: fraction and distance 0, point at the origin, normal
// opposite to the direction. Polygons and edges are met at their outline (Box2D's collision
// skin of 0.01 is not part of them). An unbounded cast reaches 1,000 units.
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/core/Mathf.hpp"
#include "engine/physics2d/Physics2DTypes.hpp"
#include "engine/physics2d/RaycastHit2D.hpp"

namespace engine {

class Collider2D;

class Physics2D {
 public:
  static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = Mathf::Infinity,
                              LayerMask layerMask = kAllLayers);
  /// The ray from start to end.
  static RaycastHit2D Linecast(Vector2 start, Vector2 end, LayerMask layerMask = kAllLayers);
  /// A circle swept from origin; the hit's centroid is the circle's centre when it touches.
  static RaycastHit2D CircleCast(Vector2 origin, float radius, Vector2 direction, float distance = Mathf::Infinity,
                                 LayerMask layerMask = kAllLayers);
  /// The first collider overlapping the circle (or containing the point), or nullptr.
  static Collider2D* OverlapCircle(Vector2 center, float radius, LayerMask layerMask = kAllLayers);
  static Collider2D* OverlapPoint(Vector2 point, LayerMask layerMask = kAllLayers);

  static Vector2 gravity();
  static void SetGravity(Vector2 g);

  /// Objects on layers a and b stop colliding (or collide again). Touching pairs end next step.
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);
  /// Layers that objects on `layer` collide with.
  static LayerMask GetLayerCollisionMask(int layer);

  static const std::string& LayerToName(int layer);
  /// -1 when no layer has the name.
  static int NameToLayer(std::string_view name);
  static void SetLayerName(int layer, std::string name);
  /// Mask of the named layers; unknown names add nothing.
  static LayerMask GetMask(std::initializer_list<std::string_view> layerNames);
};

}  // namespace engine
