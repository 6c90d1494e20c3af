/*
 * Switches the exit between closed and open and runs the pull that takes the player through it. A
 * touch and SuckPlayerIn lead to the same routine, and gettingIn_, which is never cleared, lets
 * only the first of them start it. SetPlayerAvatar has to be called before either, since the
 * routine pulls that avatar. The routine first prepares the body, then applies forces on each
 * fixed step, and finally holds the body still.
 */
#include "game/world/Door.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/Tweens.hpp"
#include "engine/physics2d/Collider2D.hpp"
#include "engine/physics2d/Rigidbody2D.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "game/combat/AvatarArcher.hpp"
#include "game/combat/EventDispatcher.hpp"

namespace game {

using engine::Vector2;
using engine::Vector3;

void Door::Fields(engine::FieldVisitor& v) {
  v("center", center);
  v("particle", particle);
  v("col", col);
  v("springStrenght", springStrenght);
  v("springDamper", springDamper);
  v("spinForce", spinForce);
  v("timeToGetIn", timeToGetIn);
  v("doorIcon", doorIcon);
}

AvatarArcher* Door::playerAvatar() const { return playerAvatar_.get(); }
void Door::SetPlayerAvatar(AvatarArcher* player) { playerAvatar_ = player; }

void Door::Close() {
  if (col) col->SetEnabled(false);
  if (center) center->gameObject().SetActive(false);
  if (particle) particle->Stop();
}

void Door::Open() {
  if (col) col->SetEnabled(true);
  if (center) {
    engine::Transform* portal = center.get();
    portal->gameObject().SetActive(true);
    // Set on each Open, so the portal grows from a tenth of its size again after a Close.
    portal->SetLocalScale(Vector3(0.1f, 0.1f, 0.1f));
    engine::Tweens::To([portal] { return portal->localScale(); },
                       [portal](Vector3 s) { portal->SetLocalScale(s); }, Vector3(1.0f, 1.0f, 1.0f), 0.3f)
        .SetTarget(portal);
  }
  if (particle) particle->Play();
}

void Door::OnTriggerEnter2D(engine::Collider2D& other) {
  if (gettingIn_ || !playerAvatar_) return;
  auto* dispatcher = other.gameObject().GetComponent<EventDispatcher>();
  if (!dispatcher || !dispatcher->AttachedAvatar) return;
  // Other avatars carry dispatchers too, so the touch counts only when it leads to the player set
  // on this door.
  if (dispatcher->AttachedAvatar.get() != static_cast<Avatar*>(playerAvatar_.get())) return;
  gettingIn_ = true;
  StartRoutine(ISpinIntoDoor());
}

void Door::SuckPlayerIn() {
  // A second pull would raise the entry twice and fight the first one's spring.
  if (gettingIn_) return;
  gettingIn_ = true;
  StartRoutine(ISpinIntoDoor());
}

engine::Routine Door::ISpinIntoDoor() {
  // A copy of the reference, so a later SetPlayerAvatar does not redirect a pull that is under
  // way.
  engine::Ref<AvatarArcher> player = playerAvatar_;
  if (!player) co_return;
  float timer = timeToGetIn;
  engine::Ref<engine::Rigidbody2D> torso = player->Torso();
  player->DeactiveBalencersForSeconds(timeToGetIn);
  // With its colliders off, the body cannot be caught on the level's geometry on its way to the
  // portal.
  player->gameObject().ForEachComponentInChildren<engine::Collider2D>([](engine::Collider2D& c) { c.SetEnabled(false); },
                                                                     true);
  player->TweenBodyPartsSizes(0.1f, timeToGetIn);
  bool entryPending = true;

  // The timer runs on to -1, so the spring works for a second after the entry: with timeToGetIn at
  // 1.2 the loop lasts about 2.2 seconds.
  while (timer + 1.0f > 0.0f) {
    timer -= engine::Time::fixedDeltaTime();
    if (entryPending && timer < 0.0f) {
      entryPending = false;
      // The avatar may have been destroyed while the routine was waiting, hence the check. The
      // flag is cleared first, so the event is raised at most once.
      if (player) OnAvatarEntered(*player);
    }
    if (torso && center) {
      const Vector3 torsoPos = torso->transform().position();
      const Vector3 target = center->position();
      const Vector3 d3 = (target - torsoPos).normalized();
      const Vector2 d(d3.x, d3.y);
      const float distance = Vector2::Distance(Vector2(torsoPos.x, torsoPos.y), Vector2(target.x, target.y));
      // Spring pull minus damping of the speed towards the portal. With the default fields, a
      // distance of 2 and an approach speed of 5 give 2 * 20 - 5 * 1 = 35; an approach speed above
      // 40 turns the force into a brake. Sideways speed is not damped.
      const float m = distance * springStrenght - Vector2::Dot(d, torso->velocity()) * springDamper;
      torso->AddForce(d * m);
      torso->AddTorque(spinForce);
    }
    // One pass per physics step, so the force and torque are added once for each step.
    co_await engine::NextFixedStep();
  }

  // Held still until the level unloads, so the shrunken body cannot drift out of the portal.
  while (true) {
    // Once the avatar is gone the loop just idles.
    if (player) {
      // Every fixed step: walked in place rather than listed.
      player->gameObject().ForEachComponentInChildren<engine::Rigidbody2D>(
          [](engine::Rigidbody2D& rb) {
            rb.SetVelocity(Vector2{});
            rb.SetAngularVelocity(0.0f);
          },
          true);
    }
    // Without this wait the endless loop would never hand control back.
    co_await engine::NextFixedStep();
  }
}

}  // namespace game
