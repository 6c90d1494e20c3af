#pragma once
// Registers the free-roam character's components.
namespace game {

void RegisterFreeRoamComponents();

}  // namespace game
