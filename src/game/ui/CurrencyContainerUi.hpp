#pragma once
// The coin balance shown over the menus and result screens. For now it shows the balance as it
// is; the coin-fly animation comes with the currency display.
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

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void OnOpen() override { AutoUpdate(false); }
};

}  // namespace game
