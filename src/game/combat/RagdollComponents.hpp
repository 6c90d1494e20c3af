#pragma once

namespace game {

/// Registers the ragdoll components (AvatarRagdoll, AvatarArcher, Rigidbody2DBalance,
/// SimpleIK, CounterVisual, DemoArcherDriver) by name for
/// scene and template files.
void RegisterRagdollComponents();

}  // namespace game
