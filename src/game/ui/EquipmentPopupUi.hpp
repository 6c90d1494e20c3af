#pragma once
// The pop-up of one equipment item: name, description, price and the equip, unequip and buy
// buttons. An item not owned yet shows its texts masked ("?" for every character but spaces) and
// a buy button whose price is red while the player cannot afford it. Buying wears the item at
// once and leaves the pop-up open on it. The bow slot is never emptied: a bow has no unequip.
#include <functional>
#include <string>
#include <vector>

#include "game/ui/BaseScreenUi.hpp"

namespace engine {
class Button;
class Label;
class ParticleSystem;
class SceneObject;
}  // namespace engine

namespace game {

class EquipmentButton;
class EquipmentItemData;
class EquipmentItemManager;

class EquipmentPopupUi : public BaseScreenUi {
 public:
  ENGINE_COMPONENT(EquipmentPopupUi)
  using VoidDelegate = std::function<void()>;

  static constexpr engine::Color kAffordableColor{1, 1, 1, 1};
  static constexpr engine::Color kTooExpensiveColor{1, 0, 0, 1};

  engine::Ref<engine::Label> equipmentName;
  engine::Ref<engine::Label> equipmentDescription;
  engine::Ref<EquipmentButton> equipmentIcon;
  engine::Ref<engine::SceneObject> equipButton;
  engine::Ref<engine::SceneObject> unequipButton;
  engine::Ref<engine::Button> buyButton;
  engine::Ref<engine::Label> buyText;
  /// Played on a purchase when set (the engine's particles draw in the world, not on the canvas,
  /// so the code-built pop-up has none).
  engine::Ref<engine::ParticleSystem> purchaseParticle;
  engine::Ref<engine::Button> closeButton;

  std::vector<VoidDelegate> OnEquippedDelegate;
  std::vector<VoidDelegate> OnUnequippedDelegate;
  std::vector<VoidDelegate> OnUpgradedDelegate;

  const EquipmentItemData* equipmentData() const { return equipmentData_; }
  /// The shown item's own manager (its ItemManager, when that is an equipment manager).
  EquipmentItemManager* equipmentManager() const { return equipmentManager_; }

  /// Fills the pop-up for the item and shows it with a fade.
  void Init(const EquipmentItemData* equipment);
  void _OnCloseClicked();
  void _OnEquipClicked();
  void _OnUnequipClicked();
  void _OnUpgradeClicked();

  /// Every character but the space becomes "?" (characters, not bytes).
  static std::string Mask(const std::string& text);

  void Awake() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  static void Raise(const std::vector<VoidDelegate>& list);

  const EquipmentItemData* equipmentData_ = nullptr;
  EquipmentItemManager* equipmentManager_ = nullptr;
};

}  // namespace game
