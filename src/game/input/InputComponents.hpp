#pragma once
namespace game {

/// Registers the player input modes with the component registry.
void RegisterInputComponents();

}  // namespace game
