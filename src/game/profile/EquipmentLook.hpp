#pragma once
// The root of a worn item's template. An item's shapes carry sorting orders relative to the
// body part they hang from (0: over it, drawn after it), so one template sits right on a back
// hand and a front hand alike. An item that stands in for the part's own look (a bow) hides
// the part's shapes while it is worn and gives them back when it is taken off.
#include <vector>

#include "engine/core/Component.hpp"

namespace engine {
class Renderer;
}

namespace game {

class EquipmentLook : public engine::Component {
 public:
  ENGINE_COMPONENT(EquipmentLook)

  /// Hides the renderers of the parent object and of its other children while worn.
  bool hideParentLook = false;

  void Awake() override;
  void OnEnable() override { ShowParentLook(false); }
  void OnDisable() override { ShowParentLook(true); }
  void Fields(engine::FieldVisitor& v) override { v("hideParentLook", hideParentLook); }

 private:
  void ShowParentLook(bool show);

  std::vector<engine::Ref<engine::Renderer>> hidden_;
};

}  // namespace game
