/*
 * Steers the camera in one step per frame: choose a point to aim at and a field of view, ease
 * towards both, then clamp into the boundary. Init must have supplied an archer before anything
 * moves. A temporary target takes precedence over the figure and arrow until its routine clears
 * it.
 */
#include "game/world/GameCamera.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics2d/Rigidbody2D.hpp"
#include "engine/render/Camera.hpp"
#include "game/combat/Arrow.hpp"
#include "game/combat/AvatarArcher.hpp"

namespace game {

using engine::Vector2;
using engine::Vector3;

namespace {

// Written as max(min) so a degenerate rectangle cannot invert the bounds.
float ClampInto(float value, float center, float extent) {
  // The absolute value makes a negative extent act like a positive one: centre 0 with extent 10 or
  // -10 gives -5 to 5.
  const float half = std::fabs(extent) * 0.5f;
  return std::max(center - half, std::min(value, center + half));
}

}  // namespace

Vector2 GameCamera::Boundary::ClampPositionInBoundary(Vector2 pos) const {
  return {ClampInto(pos.x, center.x, extend.x), ClampInto(pos.y, center.y, extend.y)};
}

void GameCamera::Fields(engine::FieldVisitor& v) {
  v("cam", cam, engine::kRequired);
  v("moveEaseSpeed", moveEaseSpeed);
  v("maxZoomOut", maxZoomOut);
  v("boundary", boundary);
  v("offset", offset);
}

void GameCamera::Start() {
  // Kept as the base for every later zoom target, so widening never builds up from frame to frame.
  if (engine::Camera* c = cam.get()) startingFov_ = c->fieldOfView;
  offset.z = transform().position().z;
}

void GameCamera::LateUpdate() {
  const float u = engine::Time::unscaledDeltaTime();
  CustomUpdate(u, u);
}

void GameCamera::OnDestroy() { Unsubscribe(); }

void GameCamera::Unsubscribe() {
  // Handle 0 means not subscribed, so repeated calls do nothing.
  if (AvatarArcher* old = avatar_.get(); old && deathHandle_ != 0) old->OnDeath.Remove(deathHandle_);
  deathHandle_ = 0;
}

void GameCamera::Init(AvatarArcher& archer) {
  // Must run before avatar_ changes, because the handle belongs to the old archer's event.
  Unsubscribe();
  avatar_ = &archer;
  // Before the archer's Awake has collected its parts there is no torso: follow the root.
  engine::Rigidbody2D* torso = archer.Torso();
  transformTarget_ = torso ? &torso->transform() : &archer.transform();
  // The handler captures this, so OnDestroy has to remove it.
  deathHandle_ = archer.OnDeath.Add([this](Avatar&) {
    AvatarArcher* a = avatar_.get();
    if (!a) return;
    if (engine::Rigidbody2D* head = a->Head()) transformTarget_ = &head->transform();
  });
}

void GameCamera::CustomUpdate(float /*dt*/, float unscaledDt) {
  AvatarArcher* archer = avatar_.get();
  if (!archer) return;

  engine::Transform* follow = transformTarget_.get();
  if (!follow) follow = &archer->transform();  // the followed part was destroyed
  const Vector3 followPos = follow->position();
  Vector3 aim = followPos;
  float targetFov = startingFov_;

  if (engine::Transform* temp = temporaryTarget_.get()) {
    aim = temp->position();
  } else {
    if (archer->HasArrow()) {
      trackingArrow_ = archer->CurrentArrow();
      // Refilled on each step with an arrow held, so the countdown starts only once the archer has
      // none.
      arrowTrackingTimer_ = kArrowTrackingTime;
    } else {
      arrowTrackingTimer_ -= unscaledDt;
      if (arrowTrackingTimer_ <= 0.0f) trackingArrow_ = nullptr;
    }
    Arrow* arrow = trackingArrow_.get();
    if (arrow && arrow->gameObject().activeInHierarchy()) {
      const Vector3 arrowPos = arrow->transform().position();
      // With the figure at x 0 and the arrow at x 10, the aim becomes x 8.
      aim = aim + (arrowPos - aim) * kArrowLean;
      const float d = Vector2::Distance({followPos.x, followPos.y}, {arrowPos.x, arrowPos.y});
      // At distance 9.5 and maxZoomOut 10 this adds 7.5 / 15 * 10 = 5 degrees; from 17 on it adds
      // the full 10.
      if (d > kZoomStartDistance)
        targetFov = startingFov_ + engine::Mathf::Clamp01((d - kZoomStartDistance) / kZoomRange) * maxZoomOut;
    }
  }

  // Speed 5 and a 0.02 s frame cover a tenth of the remaining way; the clamp stops a long frame
  // from overshooting.
  const float k = engine::Mathf::Clamp01(moveEaseSpeed * unscaledDt);
  const Vector3 pos = transform().position();
  transform().SetPosition(pos + (aim + offset - pos) * k);
  if (engine::Camera* c = cam.get()) c->fieldOfView += (targetFov - c->fieldOfView) * k;
  BoundariesCheck();
}

void GameCamera::SetTemporaryTarget(engine::Transform* tempTarget, float time) {
  // A reset still waiting from an earlier call would otherwise clear the new target too soon.
  StopAllRoutines();
  temporaryTarget_ = tempTarget;
  StartRoutine(_ResetTempTarget(time));
}

engine::Routine GameCamera::_ResetTempTarget(float time) {
  co_await engine::WaitSeconds(time);
  temporaryTarget_ = nullptr;
}

void GameCamera::BoundariesCheck() {
  const Vector3 pos = transform().position();
  const Vector2 clamped = boundary.ClampPositionInBoundary({pos.x, pos.y});
  if (clamped.x != pos.x || clamped.y != pos.y) transform().SetPosition({clamped.x, clamped.y, pos.z});
}

}  // namespace game
