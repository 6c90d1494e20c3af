#pragma once
// FABRIK arm solver on the last bone of a chain (hand <- forearm <- upper arm). Every frame, in
// LateUpdate (after the frame's other updates, so targets moved this frame are reached), the
// chain is solved in the space of its root (the parent of the first bone), so the solution
// moves with the figure. SnapBackStrength 1 starts every frame from the rest pose captured at
// Init; 0 from the previous frame's pose. An optional Pole decides which way the middle bones
// bend.
//
// Hazard: the rest pose is captured once, in Init; the chain's proportions are re-read only
// when ChainLength changes.
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Quaternion.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Transform.hpp"

namespace game {

class SimpleIK final : public engine::Component {
 public:
  ENGINE_COMPONENT(SimpleIK)

  static constexpr const char* kChainTooLong = "The chain value is longer than the ancestor chain!";

  /// Bones above this one that take part: the chain holds ChainLength + 1 transforms.
  int ChainLength = 2;
  engine::Ref<engine::Transform> Target;
  engine::Ref<engine::Transform> Pole;
  int Iterations = 10;
  /// World units: the passes stop once the last bone is closer than this to the target.
  float Delta = 0.001f;
  /// Used clamped to [0, 1].
  float SnapBackStrength = 1.0f;

  /// Builds the chain and captures the rest pose. False (with lastError set and reported once
  /// on stderr) when the chain is longer than the ancestors.
  bool Init();
  void ResolveIK();

  engine::Vector3 GetPositionRootSpace(const engine::Transform& current) const;
  void SetPositionRootSpace(engine::Transform& current, const engine::Vector3& position) const;
  engine::Quaternion GetRotationRootSpace(const engine::Transform& current) const;
  void SetRotationRootSpace(engine::Transform& current, const engine::Quaternion& rotation) const;

  const std::string& lastError() const { return error_; }
  float completeLength() const { return CompleteLength; }
  /// Back-and-forth passes run by the last ResolveIK (0 when it laid the chain straight).
  int lastIterations() const { return lastIterations_; }
  engine::Transform* root() const { return Root.get(); }

  void Fields(engine::FieldVisitor& v) override;
  void Awake() override;
  void LateUpdate() override;

 protected:
  std::vector<float> BonesLength;
  float CompleteLength = 0.0f;
  std::vector<engine::Ref<engine::Transform>> Bones;
  std::vector<engine::Vector3> Positions;
  std::vector<engine::Vector3> StartDirectionSucc;
  std::vector<engine::Quaternion> StartRotationBone;
  engine::Quaternion StartRotationTarget;
  engine::Ref<engine::Transform> Root;

 private:
  void Fail(const std::string& message);
  void ApplyPole();
  void WriteBack(const engine::Quaternion& targetRotation);

  std::string error_;
  int failedChainLength_ = -1;  // Init failed for this ChainLength; not retried until it changes
  int lastIterations_ = 0;
};

}  // namespace game
