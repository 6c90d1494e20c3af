/*
 * Passes a chosen scale to the engine's clock; being static, the methods need no instance.
 */
#include "game/flow/TimeScaleManager.hpp"

#include "engine/core/Time.hpp"

namespace game {

void TimeScaleManager::SetAimSlowMotion(bool active) { SetTimeScale(active ? kAimSlowMotion : 1.0f); }

void TimeScaleManager::SetTimeScale(float scale) { engine::Time::SetTimeScale(scale); }

}  // namespace game
