#pragma once
// Registers the 3D components with the scene loader. Header only, like the 2D registration.
#include "engine/assets/ComponentRegistry.hpp"
#include "engine/physics3d/Animator.hpp"
#include "engine/physics3d/CharacterController.hpp"
#include "engine/physics3d/Collider.hpp"
#include "engine/physics3d/Rigidbody.hpp"
#include "engine/physics3d/Scene3DRenderer.hpp"
#include "engine/physics3d/Shape3D.hpp"

namespace engine {

inline void RegisterPhysics3DComponents() {
  ENGINE_REGISTER_COMPONENTS(Rigidbody, BoxCollider, SphereCollider, CapsuleCollider, CharacterController, Animator,
                             Shape3D, Scene3DRenderer);
}

}  // namespace engine
