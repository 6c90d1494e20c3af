#pragma once

namespace game {

/// Registers the ragdoll components (AvatarRagdoll, Rigidbody2DBalance, SimpleIK) by name for
/// scene and template files.
void RegisterRagdollComponents();

}  // namespace game
