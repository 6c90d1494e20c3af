#pragma once
// Registers the 2D physics components with the scene loader. Header only: the physics module
// does not link the asset module, the app and the game (which do) call this before loading.
#include "engine/assets/ComponentRegistry.hpp"
#include "engine/physics2d/BoxCollider2D.hpp"
#include "engine/physics2d/CapsuleCollider2D.hpp"
#include "engine/physics2d/CircleCollider2D.hpp"
#include "engine/physics2d/EdgeCollider2D.hpp"
#include "engine/physics2d/HingeJoint2D.hpp"
#include "engine/physics2d/PolygonCollider2D.hpp"
#include "engine/physics2d/Rigidbody2D.hpp"

namespace engine {

inline void RegisterPhysics2DComponents() {
  ENGINE_REGISTER_COMPONENTS(Rigidbody2D, BoxCollider2D, CircleCollider2D, CapsuleCollider2D, PolygonCollider2D,
                             EdgeCollider2D, HingeJoint2D);
}

}  // namespace engine
