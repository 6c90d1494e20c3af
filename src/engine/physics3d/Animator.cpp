/*
 * Keeps named parameters in a small list and the current state with its clock. Setters create a
 * parameter on first use, while the const getters report zero or false for an unknown name and add
 * nothing. Play chooses the state, and Update advances its time by the scaled frame time.
 */
#include "engine/physics3d/Animator.hpp"

#include <algorithm>
#include <cstdio>

#include "engine/core/Time.hpp"

namespace engine {

void Animator::Fields(FieldVisitor& v) {
  v("states", states);
  v("speed", speed, FieldRange{0.0f, 100.0f});
}

void Animator::Awake() {
  // Keeps a state that Play chose before this ran.
  if (current_.empty() && !states.empty()) current_ = states.front();
}

void Animator::Update() { stateTime_ += Time::deltaTime() * speed; }

Animator::Param& Animator::Find(std::string_view name) {
  for (Param& p : params_)
    if (p.name == name) return p;
  // Growing the list can move its elements, so a reference from an earlier call must not be held
  // across this one.
  params_.push_back({std::string(name)});
  return params_.back();
}

const Animator::Param* Animator::Lookup(std::string_view name) const {
  for (const Param& p : params_)
    if (p.name == name) return &p;
  return nullptr;
}

void Animator::SetFloat(std::string_view name, float value) { Find(name).f = value; }
float Animator::GetFloat(std::string_view name) const {
  const Param* p = Lookup(name);
  return p ? p->f : 0.0f;
}
void Animator::SetBool(std::string_view name, bool value) { Find(name).b = value; }
bool Animator::GetBool(std::string_view name) const {
  const Param* p = Lookup(name);
  return p && p->b;
}
void Animator::SetTrigger(std::string_view name) {
  Param& p = Find(name);
  p.trigger = true;
  ++p.fired;
}
void Animator::ResetTrigger(std::string_view name) { Find(name).trigger = false; }
bool Animator::GetTrigger(std::string_view name) const {
  const Param* p = Lookup(name);
  return p && p->trigger;
}
bool Animator::ConsumeTrigger(std::string_view name) {
  Param& p = Find(name);
  bool was = p.trigger;
  p.trigger = false;
  return was;
}
int Animator::TriggerCount(std::string_view name) const {
  const Param* p = Lookup(name);
  return p ? p->fired : 0;
}

void Animator::Play(std::string_view state) {
  // An empty list accepts any name. The flag below is shared by all unknown names, so a second,
  // different one stays silent.
  if (!states.empty() && std::find(states.begin(), states.end(), state) == states.end()) {
    if (!reportedUnknown_) std::fprintf(stderr, "animator: no state '%.*s'\n", static_cast<int>(state.size()), state.data());
    reportedUnknown_ = true;
    return;
  }
  current_ = std::string(state);
  // Playing the current state again also restarts its clock.
  stateTime_ = 0.0f;
}

}  // namespace engine
