/*
 * Keeps a figure's attached copies in step with a list of worn items. AutoUpdate builds that list
 * from the equipment manager, one entry per category with null for an empty slot. SetAttachments
 * compares it with attachedEquipment, destroys the copies that left or changed and instantiates
 * the new ones.
 */
#include "game/profile/AvatarCustomizationPlacer.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Quaternion.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Template.hpp"
#include "engine/render/ShapeRenderer.hpp"
#include "game/decor/OutlineEffect.hpp"
#include "game/flow/GameManager.hpp"
#include "game/profile/EquipmentItemData.hpp"
#include "game/profile/EquipmentItemManager.hpp"

namespace game {

void AvatarCustomizationPlacer::AutoUpdate() {
  GameManager* gm = GameManager::Instance;
  const EquipmentItemManager* manager = gm ? gm->equipmentManager.get() : nullptr;
  if (!manager) return;
  std::vector<const EquipmentItemData*> worn;
  for (int c = 0; c < static_cast<int>(EquipmentCategory::COUNT); ++c)
    worn.push_back(manager->GetEquippedItem(static_cast<EquipmentCategory>(c)));
  SetAttachments(worn);
}

const AnchorData* AvatarCustomizationPlacer::GetSpawnAnchor(EquipmentCategory category) const {
  const auto i = static_cast<size_t>(category);
  return i < anchors.size() ? &anchors[i] : nullptr;
}

void AvatarCustomizationPlacer::DestroyObjects(AttachmentData& entry) {
  for (const engine::Ref<engine::SceneObject>& o : entry.gameObjects)
    if (o) engine::Engine::Get().Destroy(o.get());
  entry.gameObjects.clear();
  entry.created = false;
}

void AvatarCustomizationPlacer::SetAttachments(const std::vector<const EquipmentItemData*>& attachments) {
  for (size_t i = 0; i < attachments.size(); ++i) {
    const EquipmentItemData* item = attachments[i];
    if (!item) {
      // A null entry has no item to ask for its category, so its position in the list stands in: a
      // null at index 3 clears GLOVE.
      const auto found = attachedEquipment.find(static_cast<EquipmentCategory>(i));
      if (found != attachedEquipment.end()) {
        DestroyObjects(found->second);
        attachedEquipment.erase(found);
      }
      continue;
    }
    const EquipmentCategory c = item->Category;
    const AnchorData* anchor = GetSpawnAnchor(c);
    if (!anchor) continue;
    AttachmentData& entry = attachedEquipment[c];
    // A category seen for the first time has null data and nothing to destroy. A changed item
    // loses its old copies here, and created falls back to false so that the build below runs.
    if (entry.data != item) DestroyObjects(entry);
    entry.data = item;
    if (entry.created) continue;

    // Set before the prefab is looked at, so an item without one also counts as done and is not
    // tried again on the next call.
    entry.created = true;
    // Slots keep the node's index; a node that is skipped below leaves its slot empty, which
    // DestroyObjects tests for.
    entry.gameObjects.assign(anchor->nodes.size(), {});
    const engine::Template* look = item->prefab.get();
    for (size_t n = 0; look && n < anchor->nodes.size(); ++n) {
      const AnchorNode& node = anchor->nodes[n];
      if (!node.parent) continue;
      engine::SceneObject* copy = engine::Instantiate(*look, node.parent->position(), node.parent->rotation(), node.parent.get());
      if (!copy) continue;
      // The node's offset is set in the parent's space, replacing the world pose given to
      // Instantiate, so the copy follows the body part as it moves.
      copy->transform().SetLocalPosition(node.localPosition);
      copy->transform().SetLocalRotation(engine::Quaternion::Euler(node.localRotation));
      entry.gameObjects[n] = copy;
      if (outline)
        for (engine::ShapeRenderer* r : copy->GetComponentsInChildren<engine::ShapeRenderer>(true)) outline->AddRenderer(r);
    }
  }
  if (outline) outline->Refresh();
}

void AvatarCustomizationPlacer::Fields(engine::FieldVisitor& v) {
  v("outline", outline);
  v("anchors", anchors);
}

}  // namespace game
