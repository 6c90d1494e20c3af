/*
 * Defines RegisterFlowComponents by listing the flow's component types in the engine's
 * registration macro.
 */
#include "game/flow/FlowComponents.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "game/flow/AnalyticsManager.hpp"
#include "game/flow/HandTrackerCanvas.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/flow/TimeScaleManager.hpp"
#include "game/flow/Tutorial.hpp"
#include "game/flow/TutorialHand.hpp"

namespace game {

// A new flow component needs its header included above and its name added here.
ENGINE_DEFINE_COMPONENT_REGISTRATION(RegisterFlowComponents, TimeScaleManager, AnalyticsManager, LevelManager, Tutorial,
                                    TutorialHand, HandTrackerCanvas)

}  // namespace game
