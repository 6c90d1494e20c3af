#pragma once
// The flow world with equipment: a game controller whose equipment manager holds a small set of
// items made in code (one per category plus a second hat, the free "hat_cap" and the default
// bow), each wearing a one-shape look template. The items are forgotten with the fixture.
#include <memory>
#include <string>

#include "engine/core/Scene.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Template.hpp"
#include "engine/render/ShapeRenderer.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/profile/EquipmentItemData.hpp"
#include "game/profile/EquipmentItemManager.hpp"
#include "game/profile/EquipmentLook.hpp"
#include "game/profile/ItemLibrary.hpp"
#include "game/support/SpineWorld.hpp"

namespace testing_support {

struct EquipmentItemRow {
  const char* id;
  game::EquipmentCategory category;
  int price;
  bool hidesParent;
};

class EquipmentWorld : public SpineWorld {
 public:
  using ItemRow = EquipmentItemRow;
  static constexpr ItemRow kItems[] = {
      {"bow_default", game::EquipmentCategory::BOW, 0, false},
      {"hat_cap", game::EquipmentCategory::HAT, 150, false},
      {"hat_top", game::EquipmentCategory::HAT, 300, false},
      {"vest", game::EquipmentCategory::ARMOR, 250, false},
      {"bow_long", game::EquipmentCategory::BOW, 200, true},
      {"bow_gold", game::EquipmentCategory::BOW, 400, true},
      {"glove", game::EquipmentCategory::GLOVE, 100, false},
      {"shoe", game::EquipmentCategory::SHOE, 120, false},
  };

  EquipmentWorld() {
    game::ItemLibrary::Clear();
    for (const ItemRow& row : kItems) {
      auto item = std::make_unique<game::EquipmentItemData>();
      item->id = row.id;
      item->prettyName = std::string("Nice ") + row.id;
      item->description = "Worn by the best.";
      item->Category = row.category;
      item->cost = game::CurrencyData(row.price, "Coins");
      item->icon.name = game::ItemData::IconSpriteName(row.id);
      if (row.price > 0) {  // the default bow is the figure's own
        const std::string look = LookName(row.id);
        const bool hides = row.hidesParent;
        engine::Templates::Register(look, [look, hides](engine::Scene& scene, engine::Transform* parent, std::string&) {
          engine::SceneObject* root = scene.CreateObject(look, parent);
          root->AddComponent<game::EquipmentLook>()->hideParentLook = hides;
          root->AddComponent<engine::ShapeRenderer>();
          return root;
        });
        item->prefab.name = look;
      }
      game::ItemLibrary::Add(std::move(item));
    }
  }
  ~EquipmentWorld() { game::ItemLibrary::Clear(); }

  static std::string LookName(const std::string& id) { return "look_" + id; }

  /// Start-up with `coins` and `progress`, the equipment manager on the controller's object.
  game::GameManager* Boot(int progress, int coins) {
    game::PlayerData seed = game::PlayerData::LoadPlayerData(0);
    seed.SetLevelProgress_Command(progress);
    seed.ChangeCurrencyBalance_Command("Coins", coins);
    gameUi = MakeGameUi();
    engine::SceneObject* obj = w.Create("GameManager");
    obj->SetActive(false);
    auto* gm = obj->AddComponent<game::GameManager>();
    equipment = obj->AddComponent<game::EquipmentItemManager>();
    equipment->defaultBowId = "bow_default";
    gm->equipmentManager = equipment;
    gm->gameUi = gameUi;
    gm->gameConfigFile.clear();
    gm->gameConfig.tutorialLevels = {game::SceneReference::Named("Tutorial")};
    gm->gameConfig.levels = {game::SceneReference::Named("Level 1"), game::SceneReference::Named("Level 2")};
    obj->SetActive(true);
    w.Seconds(0.5f);  // the first scene has loaded
    return gm;
  }
  const game::EquipmentItemData* Item(const char* id) const { return equipment->GetEquipmentItemData(id); }
  int Coins() const { return game::GameManager::Instance->playerData.GetCurrencyAmount("Coins"); }
  int StoredCoins() const { return game::PlayerData::LoadPlayerData(0).GetCurrencyAmount("Coins"); }

  game::GameUi* gameUi = nullptr;
  game::EquipmentItemManager* equipment = nullptr;
};

}  // namespace testing_support
