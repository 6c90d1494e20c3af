/*
 * Watches the smoothed frame time in Update and keeps a budget in lowFpsTimer; when that runs out,
 * RemoveShadows starts the fade and ends the watch.
 */
#include "game/decor/LowFPSShadowController.hpp"

#include <algorithm>

#include "engine/core/Time.hpp"
#include "engine/core/Tweens.hpp"
#include "engine/render/Light.hpp"

namespace game {

namespace {
constexpr float kLowFps = 25.0f;
}

void LowFPSShadowController::Fields(engine::FieldVisitor& v) {
  v("lights", lights);
  v("timeToRemoveShadows", timeToRemoveShadows);
  v("doFPSCheck", doFPSCheck);
}

void LowFPSShadowController::Start() {
  lowFpsTimer = timeToRemoveShadows;
  // The list is rebuilt from this object and its children, replacing lights loaded through Fields.
  lights.clear();
  for (engine::Light* l : gameObject().GetComponentsInChildren<engine::Light>()) lights.emplace_back(l);
}

void LowFPSShadowController::Update() {
  if (!doFPSCheck) return;
  deltaTime += (engine::Time::unscaledDeltaTime() - deltaTime) * 0.1f;
  const float dt = engine::Time::deltaTime();
  // Below 25 FPS means an average above 0.04 s; the first test avoids dividing by zero.
  if (deltaTime > 0.0f && 1.0f / deltaTime < kLowFps) {
    lowFpsTimer -= dt;
    if (lowFpsTimer < 0.0f) RemoveShadows();
  } else {
    // Good frames earn the time back, but never beyond the full allowance.
    lowFpsTimer = std::min(lowFpsTimer + dt, timeToRemoveShadows);
  }
}

void LowFPSShadowController::RemoveShadows() {
  // Cleared first, so Update can't start a second fade, even if no live light is found.
  doFPSCheck = false;
  engine::Light* first = nullptr;
  for (auto& l : lights)
    if ((first = l.get())) break;
  if (!first) return;
  // One tween drives all lights, starting from the first live light's strength.
  fade_ = engine::Tweens::Value(first->shadowStrength, 0.0f, 1.0f,
                                [this](float s) {
                                  for (auto& l : lights)
                                    if (engine::Light* light = l.get()) light->SetShadowStrength(s);
                                })
              .SetTarget(this)
              .OnComplete([this] {
                for (auto& l : lights)
                  if (engine::Light* light = l.get()) light->shadows = engine::LightShadows::None;
              });
}

}  // namespace game
