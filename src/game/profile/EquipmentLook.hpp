#pragma once
// The root of a worn item's template. An item's shapes carry sorting orders relative to the
// body part they hang from (0: over it, drawn after it), so one template sits right on a back
// hand and a front hand alike. An item that stands in for the part's own look (a bow's wood)
// hides the part's own shapes while it is worn and gives them back when it is taken off; the
// part's children (the bow's string) stay.
#include <vector>

#include "engine/core/Component.hpp"

namespace engine {
class Renderer;
}

namespace game {

class EquipmentLook : public engine::Component {
 public:
  ENGINE_COMPONENT(EquipmentLook)

  /// Hides the renderers on the parent object itself while worn.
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
