#pragma once
// The coin balance shown over the menus and result screens. For now it shows the balance as it
// is; the coin-fly animation comes with the currency display.
#include "engine/core/Vector.hpp"
#include "game/ui/BaseScreenUi.hpp"

namespace engine {
class Label;
}

namespace game {

class CurrencyContainerUi : public BaseScreenUi {
 public:
  ENGINE_COMPONENT(CurrencyContainerUi)

  engine::Ref<engine::Label> amountText;

  /// Shows the profile's coin balance (`animate` is accepted for the animated form to come).
  void AutoUpdate(bool animate);
  /// The reward animation from `fromPos` (a canvas position); for now it shows the end balance.
  void AnimateAmount(const engine::Vector3& fromPos, int fromAmount, int toAmount, bool showLess = true,
                     float radiusTmin = 0.2f, float radiusTmax = 0.25f, float intervalRange = 0.3f);

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void OnOpen() override { AutoUpdate(false); }
};

}  // namespace game
