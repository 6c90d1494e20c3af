#pragma once
// Dresses a figure in equipment: for each category the worn item's template is copied onto the
// category's anchor nodes (a hat on the head, a glove on each hand, a shoe on each foot) and
// taken off again when the item is no longer worn. Dressing again with the same items creates
// and destroys nothing; only a category whose item changed is rebuilt.
#include <map>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Vector.hpp"
#include "game/profile/EquipmentCategory.hpp"

namespace engine {
class SceneObject;
}

namespace game {

class EquipmentItemData;
class OutlineEffect;

struct AnchorNode {
  engine::Ref<engine::Transform> parent;  // the copy hangs from it
  engine::Vector3 localPosition;
  engine::Vector3 localRotation;  // Euler angles, degrees

  void Fields(engine::FieldVisitor& v) {
    v("parent", parent);
    v("localPosition", localPosition);
    v("localRotation", localRotation);
  }
};

struct AnchorData {
  EquipmentCategory category = EquipmentCategory::HAT;  // descriptive: the entry's position counts
  std::vector<AnchorNode> nodes;

  void Fields(engine::FieldVisitor& v) {
    v("category", category);
    v("nodes", nodes);
  }
};

struct AttachmentData {
  /// One slot per anchor node once created; empty before.
  std::vector<engine::Ref<engine::SceneObject>> gameObjects;
  bool created = false;
  const EquipmentItemData* data = nullptr;
};

class AvatarCustomizationPlacer : public engine::Component {
 public:
  ENGINE_COMPONENT(AvatarCustomizationPlacer)

  engine::Ref<OutlineEffect> outline;
  /// One entry per category, in category order (HAT, ARMOR, BOW, GLOVE, SHOE).
  std::vector<AnchorData> anchors;
  std::map<EquipmentCategory, AttachmentData> attachedEquipment;

  /// Dresses the figure in what the game's equipment manager has equipped now.
  void AutoUpdate();
  /// Entry i is the item worn in category i, or null for none.
  void SetAttachments(const std::vector<const EquipmentItemData*>& attachments);

  void Fields(engine::FieldVisitor& v) override;

 private:
  const AnchorData* GetSpawnAnchor(EquipmentCategory category) const;
  static void DestroyObjects(AttachmentData& entry);
};

}  // namespace game
