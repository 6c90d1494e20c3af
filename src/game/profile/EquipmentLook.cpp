/*
 * Fits a worn item into the drawing of the body part it hangs from. Awake shifts the item's
 * sorting orders by the part's own and, if asked to hide the part, collects its renderers in
 * hidden_. ShowParentLook switches those off and on as the component is enabled and disabled.
 */
#include "game/profile/EquipmentLook.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/render/Renderer.hpp"

namespace game {

void EquipmentLook::Awake() {
  engine::Transform* parent = transform().parent();
  if (!parent) return;
  int base = 0;
  if (auto* own = parent->gameObject().GetComponent<engine::Renderer>()) base = own->sortingOrder;
  // An order of 1 in the template becomes 21 on a part drawn at 20.
  for (engine::Renderer* r : gameObject().GetComponentsInChildren<engine::Renderer>(true)) r->sortingOrder += base;

  if (!hideParentLook) return;
  std::vector<engine::Renderer*> own;
  parent->gameObject().GetComponents(own);
  // Renderers that are already off are left out, so taking the item off does not switch on
  // something it never hid.
  for (engine::Renderer* r : own)
    if (r->enabled()) hidden_.emplace_back(r);
  ShowParentLook(false);
}

void EquipmentLook::ShowParentLook(bool show) {
  if (show && !hidden_.empty()) {
    // A replacement put on before this one went (destroying is deferred) found the part's shapes
    // already hidden: it keeps them hidden.
    engine::Transform* parent = transform().parent();
    for (int i = 0; parent && i < parent->childCount(); ++i) {
      auto* other = parent->GetChild(i)->gameObject().GetComponent<EquipmentLook>();
      if (!other || other == this || !other->hideParentLook || !other->enabled() ||
          !other->gameObject().activeInHierarchy())
        continue;
      // The other look takes over the duty to show these renderers again when it goes.
      other->hidden_.insert(other->hidden_.end(), hidden_.begin(), hidden_.end());
      hidden_.clear();
      return;
    }
  }
  for (const engine::Ref<engine::Renderer>& r : hidden_)
    if (r) r->SetEnabled(show);
}

}  // namespace game
