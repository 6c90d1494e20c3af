/*
 * Runs the in-match display: the joystick, the icons at the screen edge that point to things out
 * of view, the enemy counters and the back button. TrackAvatar adds a tracker and subscribes to
 * the avatar's death, which removes the tracker again. Each LateUpdate places the trackers from
 * the current level's camera and hides those whose target is well inside the screen. Tracker icons
 * and extra counters are clones of template pieces and are destroyed through one helper.
 */
#include "game/ui/HudUi.hpp"

#include <algorithm>
#include <cstdio>


#include "engine/assets/ObjectDump.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/combat/Avatar.hpp"
#include "game/flow/GameManager.hpp"
#include "game/ui/ButtonBinding.hpp"
#include "game/ui/GameUi.hpp"

namespace game {

namespace {

using engine::SceneObject;
using engine::Transform;
using engine::Vector3;

// A copy of a HUD template piece under `parent`; null, reported once, when it cannot be made.
SceneObject* CopyObject(SceneObject& source, Transform* parent) {
  std::string error;
  SceneObject* copy = engine::CloneObject(source, parent, &error);
  if (!copy) std::fprintf(stderr, "HudUi: cannot copy '%s': %s\n", source.name.c_str(), error.c_str());
  return copy;
}

// Moves a UI object's pivot to a screen position. A rect never laid out yet (created or kept
// inactive since) ignores its Transform at its first layout, so it is laid out first.
void MoveTo(SceneObject& obj, const Vector3& screenPos) {
  if (auto* rt = obj.GetComponent<engine::RectTransform>()) rt->Refresh();
  obj.transform().SetPosition(screenPos);
}

// Accepts null, so callers can pass what a Ref holds even when its object is already gone.
void DestroyObject(SceneObject* obj) {
  if (!obj) return;
  // Destroys inside a frame wait for its end; inactive at once, a dying icon leaves the row's
  // layout now.
  obj->SetActive(false);
  engine::Engine::Get().Destroy(obj);
}

}  // namespace

void HudUi::Awake() { BindClick<&HudUi::_OnBackPressed>(backButton, this); }

void HudUi::Start() { EnsureStartingPos(); }

void HudUi::LateUpdate() { PlaceTrackers(); }

// Avatars may outlive the HUD, so its handlers are taken off them here; an avatar already
// destroyed gives null and is skipped.
void HudUi::OnDestroy() {
  for (DeathSubscription& s : deathSubscriptions_)
    if (Avatar* a = s.avatar.get()) a->OnDeath.Remove(s.handle);
  deathSubscriptions_.clear();
}

// Taken from the width alone but used on both axes, so the margin is equally wide on all four
// sides.
void HudUi::OnOpen() { trakerBorder = static_cast<float>(engine::Screen::width()) * kBorderScreenFraction; }

// The death subscriptions stay in place; a later death then finds no tracker to drop and just
// removes its own entry.
void HudUi::_OnBackPressed() {
  if (GameManager* gm = GameManager::Instance) gm->ReturnToMainMenuButtonPressed();
  ClearAllTrackers();
}

// Joystick.

void HudUi::EnsureStartingPos() {
  // The rest position must be read before anything moves the knob, so Start and each method that
  // moves a part come through here first. The flag keeps a later call from taking a dragged
  // position as the rest position. If the knob is missing the flag stays unset and the next call
  // tries again.
  if (startingPosTaken_) return;
  SceneObject* knob = joystickTop.get();
  if (!knob) return;
  // Laid out first, because a rect that has had no layout yet does not have its final position.
  if (auto* rt = knob->GetComponent<engine::RectTransform>()) rt->Refresh();
  joystickStartingPos = knob->transform().position();
  startingPosTaken_ = true;
}

void HudUi::ShowJoystick(bool show) {
  if (SceneObject* o = joystickBottom.get()) o->SetActive(show);
  if (SceneObject* o = joystickTop.get()) o->SetActive(show);
}

// Both parts return to the knob's rest position, so base and knob end up concentric even if they
// were placed apart.
void HudUi::CenterJoystick() {
  EnsureStartingPos();
  SetJoystickPart(joystickTop.get(), joystickStartingPos);
  SetJoystickPart(joystickBottom.get(), joystickStartingPos);
  SetJoystickResting(true);
}

// Placing the base is what ends the resting look; moving the knob leaves that look unchanged.
void HudUi::SetJoystickBottomPosition(Vector3 screenPos) {
  EnsureStartingPos();
  SetJoystickPart(joystickBottom.get(), screenPos);
  SetJoystickResting(false);
}

void HudUi::SetJoystickResting(bool resting) {
  joystickResting_ = resting;
  const float scale = resting ? joystickRestScale : 1.0f;
  for (SceneObject* part : {joystickBottom.get(), joystickTop.get()}) {
    if (!part) continue;
    part->transform().SetLocalScale({scale, scale, 1.0f});
    // The group's alpha fades the part together with its children; it is added on first need and
    // found again on later calls.
    auto* group = part->GetComponent<engine::CanvasGroup>();
    if (!group) group = part->AddComponent<engine::CanvasGroup>();
    group->alpha = resting ? joystickRestAlpha : 1.0f;
  }
}

void HudUi::SetJoystickTopPosition(Vector3 screenPos) {
  EnsureStartingPos();
  SetJoystickPart(joystickTop.get(), screenPos);
}

void HudUi::SetJoystickPart(SceneObject* part, Vector3 screenPos) {
  if (part) MoveTo(*part, screenPos);
}

// Trackers.

void HudUi::TrackAvatar(Avatar& a) {
  // The centre transform is preferred; without one the icon follows the avatar's own transform.
  Transform* centre = a.CenterTransform() ? a.CenterTransform() : &a.transform();
  TrackTransform(centre);
  // Drops entries of destroyed avatars and any earlier subscription of this one, so an avatar
  // tracked twice still has one entry and one handler. TrackTransform above likewise ignores a
  // target it already has.
  std::erase_if(deathSubscriptions_, [&](const DeathSubscription& s) {
    if (!s.avatar) return true;
    if (s.avatar.get() != &a) return false;
    a.OnDeath.Remove(s.handle);
    return true;
  });
  engine::Ref<HudUi> self(this);
  const uint32_t handle = a.OnDeath.Add([self](Avatar& dead) {
    if (HudUi* hud = self.get()) hud->OnAvatarDeath(dead);
  });
  deathSubscriptions_.push_back({engine::Ref<Avatar>(&a), engine::Ref<Transform>(centre), handle});
}

// Uses the transform stored at subscription, since the avatar's centre might be a different one by
// now and the tracker would not be found. The handler removes itself while OnDeath is being
// raised, so the event has to allow removal during a call. Returning right after the erase
// matters, as the iterator is no longer valid.
void HudUi::OnAvatarDeath(Avatar& avatar) {
  for (auto it = deathSubscriptions_.begin(); it != deathSubscriptions_.end(); ++it) {
    if (it->avatar.get() != &avatar) continue;
    DropTracker(it->tracked.get());
    avatar.OnDeath.Remove(it->handle);
    deathSubscriptions_.erase(it);
    return;
  }
}

// Entries of destroyed avatars linger until the next TrackAvatar, so they are left out of the
// count.
size_t HudUi::DeathSubscriptionCount() const {
  return static_cast<size_t>(std::count_if(deathSubscriptions_.begin(), deathSubscriptions_.end(),
                                           [](const DeathSubscription& s) { return bool(s.avatar); }));
}

SceneObject* HudUi::TrackerOf(const Transform* target) const {
  // A null target would otherwise match an entry whose target has been destroyed.
  if (!target) return nullptr;
  for (const TrackerEntry& e : transformTrackers)
    if (e.target.get() == target) return e.tracker.get();
  return nullptr;
}

void HudUi::TrackTransform(Transform* toTrack, const std::string& overrideIcon) {
  if (!toTrack) return;
  for (const TrackerEntry& e : transformTrackers)
    if (e.target.get() == toTrack) return;
  SceneObject* prefab = trakerPrefab.get();
  SceneObject* tracker = prefab ? CopyObject(*prefab, &transform()) : nullptr;
  if (!tracker) return;
  // Starts hidden so it does not flash at the template's position; PlaceTrackers shows it once the
  // target is at or past the edge.
  tracker->SetActive(false);
  transformTrackers.push_back({engine::Ref<Transform>(toTrack), engine::Ref<SceneObject>(tracker)});
  if (!overrideIcon.empty())
    if (auto* image = tracker->GetComponent<engine::Image>()) {
      // The whole sprite is reset first, so nothing of the template's image stays beside the new
      // name.
      image->sprite = engine::Sprite{};
      image->sprite.name = overrideIcon;  // resolved from the sprite library when drawn
    }
}

void HudUi::DropTracker(const Transform* target) {
  // As in TrackerOf, null must not match an entry whose target is gone.
  if (!target) return;
  for (auto it = transformTrackers.begin(); it != transformTrackers.end(); ++it) {
    if (it->target.get() != target) continue;
    DestroyObject(it->tracker.get());
    transformTrackers.erase(it);
    return;
  }
}

void HudUi::ClearAllTrackers() {
  for (TrackerEntry& e : transformTrackers) DestroyObject(e.tracker.get());
  transformTrackers.clear();
}

// Clamps each axis on its own and reports whether either needed it. With a border of 50 on a 1000
// by 2000 screen, (1200, 500) becomes (950, 500) and visible, (-10, 2100) goes to the corner (50,
// 1950), and (500, 1000) stays put and hidden, because the target itself can be seen there.
HudUi::EdgePlacement HudUi::PlaceOnEdge(Vector3 screenPoint, float border, float width, float height) {
  EdgePlacement out{screenPoint, false};
  if (screenPoint.x <= border) {
    out.position.x = border;
    out.visible = true;
  } else if (screenPoint.x >= width - border) {
    out.position.x = width - border;
    out.visible = true;
  }
  if (screenPoint.y < border) {
    out.position.y = border;
    out.visible = true;
  } else if (screenPoint.y >= height - border) {
    out.position.y = height - border;
    out.visible = true;
  }
  return out;
}

void HudUi::PlaceTrackers() {
  engine::Camera* cam = gameUi ? gameUi->cam.get() : nullptr;
  if (!cam || transformTrackers.empty()) return;
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  for (const TrackerEntry& e : transformTrackers) {
    Transform* target = e.target.get();
    SceneObject* tracker = e.tracker.get();
    if (!target || !tracker) continue;  // a destroyed target leaves its tracker where it was
    const EdgePlacement p = PlaceOnEdge(cam->WorldToScreenPoint(target->position()), trakerBorder, w, h);
    // Compared first so that SetActive is called on a change, not on each frame.
    if (tracker->activeSelf() != p.visible) tracker->SetActive(p.visible);
    MoveTo(*tracker, p.position);
  }
}

// Enemy counters.

void HudUi::SetEnemyCount(int enemyCount) {
  // Removes icons from the back down to index 1 and keeps index 0 as the template for the copies.
  // With three icons the body sees i = 2 and then 1; with none or one it does not run.
  for (size_t i = enemyCounters.size(); i-- > 1;) {
    if (engine::Image* icon = enemyCounters[i].get()) DestroyObject(&icon->gameObject());
    enemyCounters.pop_back();
  }
  engine::Image* first = enemyCounters.empty() ? nullptr : enemyCounters.front().get();
  if (!first) return;
  Transform* row = first->transform().parent();
  // Starts at 1 because the first icon already counts: an enemyCount of 4 makes three copies, and
  // 1 or less makes none.
  for (int i = 1; i < enemyCount; ++i) {
    SceneObject* copy = CopyObject(first->gameObject(), row);
    engine::Image* icon = copy ? copy->GetComponent<engine::Image>() : nullptr;
    // A failed copy ends the row early; the counters made so far stay usable.
    if (!icon) break;
    enemyCounters.emplace_back(icon);
  }
  // The copies take over the first icon's current colour, which may still be the "on" colour from
  // an earlier match, so the whole row is reset.
  for (const auto& icon : enemyCounters)
    if (icon) icon->color = counterOffColor;
}

// Lights icons from the front: a deadCount of 2 with four icons turns on 0 and 1. A count above
// the number of icons lights them all, and the signed comparison makes a negative one light none.
void HudUi::SetDeadEnemiesCount(int deadCount) {
  for (size_t i = 0; i < enemyCounters.size(); ++i)
    if (engine::Image* icon = enemyCounters[i].get())
      icon->color = static_cast<int>(i) < deadCount ? counterOnColor : counterOffColor;
}

// The tracker border and the joystick's rest position are not listed, as they are measured at run
// time.
void HudUi::Fields(engine::FieldVisitor& v) {
  BaseScreenUi::Fields(v);
  v("joystickBottom", joystickBottom);
  v("joystickTop", joystickTop);
  v("trakerPrefab", trakerPrefab);
  v("enemyCounters", enemyCounters);
  v("counterOnColor", counterOnColor);
  v("counterOffColor", counterOffColor);
  v("backButton", backButton);
  v("joystickRestScale", joystickRestScale);
  v("joystickRestAlpha", joystickRestAlpha);
}

}  // namespace game
