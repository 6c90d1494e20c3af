/*
 * Defines RegisterHazardComponents by handing the registration macro the list of hazard, prop,
 * border and mover classes; a new hazard joins this group by adding both its include and its class
 * name.
 */
#include "game/hazards/HazardComponents.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "game/hazards/AngularObstacleMover.hpp"
#include "game/hazards/CircularObstacleMover.hpp"
#include "game/hazards/DamageTrigger.hpp"
#include "game/hazards/DeathEdge.hpp"
#include "game/hazards/DestructiableObject.hpp"
#include "game/hazards/LinearObstacleMover.hpp"
#include "game/hazards/TweenObstacleMover.hpp"

namespace game {

ENGINE_DEFINE_COMPONENT_REGISTRATION(RegisterHazardComponents, DamageTrigger, DestructiableObject, DeathEdge,
                                     AngularObstacleMover, CircularObstacleMover, LinearObstacleMover,
                                     TweenObstacleMover)

}  // namespace game
