#pragma once
// Greys out a group of UI graphics (disabled navigation buttons) and switches their shine
// effects off meanwhile.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/ui/UiMaterial.hpp"

namespace engine {
class Graphic;
}

namespace game {

class UIGrayscale : public engine::Component {
 public:
  ENGINE_COMPONENT(UIGrayscale)

  engine::UiMaterial grayscaleMaterial = engine::UiMaterial::Grayscale();
  std::vector<engine::Ref<engine::Graphic>> graphics;
  /// Shine-effect components; only enabled and disabled.
  std::vector<engine::Ref<engine::Component>> shines;

  /// true: every graphic draws through grayscaleMaterial and the shines are off; false: default
  /// material and shines on.
  void Apply(bool apply);
  /// The graphic on this object (one-element list); shines are left empty (no shine effect here).
  void SetupSelf();
  /// Every graphic in this object's children, this object included.
  void SetupChildren();

  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace game
