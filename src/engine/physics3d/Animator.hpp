#pragma once
// Animation state and parameters: float, bool and trigger parameters by name, and named states.
// What the states look like is up to whoever reads the animator (a pose component); the animator
// holds what the game asked for. A trigger stays set until it is consumed or reset, so a reader
// that runs later in the frame still sees it.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.hpp"

namespace engine {

class Animator final : public Component {
 public:
  ENGINE_COMPONENT(Animator)

  /// The states this animator can play; the first is the one it starts in. Empty: any name.
  std::vector<std::string> states;
  float speed = 1.0f;

  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool GetTrigger(std::string_view name) const;
  /// True once per SetTrigger: reads and clears.
  bool ConsumeTrigger(std::string_view name);
  /// How many times the trigger was set since the component started.
  int TriggerCount(std::string_view name) const;

  /// Jumps to a named state; an unknown name is reported once and changes nothing.
  void Play(std::string_view state);
  const std::string& currentState() const { return current_; }
  /// Seconds (scaled by `speed`) since the current state began.
  float stateTime() const { return stateTime_; }

  void Fields(FieldVisitor& v) override;
  void Awake() override;
  void Update() override;

 private:
  struct Param {
    std::string name;
    float f = 0.0f;
    bool b = false;
    bool trigger = false;
    int fired = 0;
  };
  Param& Find(std::string_view name);
  const Param* Lookup(std::string_view name) const;

  std::vector<Param> params_;
  std::string current_;
  float stateTime_ = 0.0f;
  bool reportedUnknown_ = false;
};

}  // namespace engine
