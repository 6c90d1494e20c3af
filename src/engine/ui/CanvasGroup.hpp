#pragma once
// Alpha and input switches for a whole subtree. Groups on the path from the canvas down to an
// element combine: alphas multiply, interactable and blocksRaycasts hold only when every group
// says so. A group with ignoreParentGroups stops the walk at itself.
#include "engine/core/Component.hpp"

namespace engine {

class CanvasGroup : public Component {
 public:
  ENGINE_COMPONENT(CanvasGroup)

  float alpha = 1.0f;
  /// Buttons (and other selectables) below respond to presses.
  bool interactable = true;
  /// Graphics below can be hit by pointers; false lets presses through to what lies behind.
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  void Fields(FieldVisitor& v) override {
    v("alpha", alpha);
    v("interactable", interactable);
    v("blocksRaycasts", blocksRaycasts);
    v("ignoreParentGroups", ignoreParentGroups);
  }
};

/// What the enabled groups at and above an object add up to.
struct GroupState {
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;

  /// Walks from obj up to the root (or to a group that ignores its parents).
  static GroupState Of(const SceneObject& obj);
  /// This state with obj's own enabled groups applied (for walks from the top down).
  GroupState Below(const SceneObject& obj) const;
};

}  // namespace engine
