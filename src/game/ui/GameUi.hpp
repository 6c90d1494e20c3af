#pragma once
// The UI root: creates each screen from its template on first use, relays full-screen presses,
// holds the current level's camera and converts world positions to canvas positions.
//
// Screens are instantiated as the last child of screensParent, which must be a direct child of
// this object (a screen finds the root as its grandparent). A template is found by its name,
// which is its root object's name.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Vector.hpp"
#include "game/ui/UiPrefabMapping.hpp"

namespace engine {
class Camera;
class PointerEvents;
class RectTransform;
class Template;
}  // namespace engine

namespace game {

class BaseScreenUi;
class MainMenuUi;
class HudUi;
class LevelCompleteUi;
class GameOverUi;
class SettingsUi;
class TutorialUi;
class CurrencyContainerUi;
class LoadingScreenUi;
class NavBarUi;
class StoreUi;
class UpgradesUi;
class EquipmentUi;
class EquipmentPopupUi;
class ItemPresentScreenUi;

class GameUi : public engine::Component {
 public:
  ENGINE_COMPONENT(GameUi)
  using Callback = std::function<void()>;

  engine::Ref<engine::RectTransform> canvasRect;
  std::vector<engine::TemplateRef> mainPrefabs;
  std::vector<UiPrefabMapping> abTestPrefabOverrides;
  engine::Ref<engine::Transform> screensParent;
  /// The full-screen input area behind the screens; its presses feed OnInputDown / OnInputUp.
  engine::Ref<engine::PointerEvents> inputArea;

  bool AllowInput = true;
  /// The current level's camera (set by the game controller when a level has loaded).
  engine::Ref<engine::Camera> cam;

  std::vector<Callback> OnInputDown;
  std::vector<Callback> OnInputUp;

  // The screen registry: each creates its screen on first access (null when its template is
  // missing, which is reported once on stderr).
  MainMenuUi* mainMenuUi();
  HudUi* hudUi();
  LevelCompleteUi* levelCompleteUi();
  GameOverUi* gameOverUi();
  SettingsUi* settingsUi();
  TutorialUi* tutorialUi();
  CurrencyContainerUi* coinContainerUi();
  LoadingScreenUi* loadingScreenUi();
  NavBarUi* navBarUi();
  StoreUi* storeUi();
  UpgradesUi* upgradesUi();
  EquipmentUi* equipmentUi();
  EquipmentPopupUi* equipmentPopupUi();
  ItemPresentScreenUi* itemPresentScreenUi();

  /// The template named `name`: from the first override mapping named `abTest` when that holds
  /// it, else from mainPrefabs; null when none matches. Names compare exactly.
  const engine::Template* FindUiPrefabByName(std::string_view name, std::string_view abTest = {}) const;

  /// Canvas units from the canvas centre of a world point seen by `cam`.
  engine::Vector2 WorldToCanvas(const engine::Vector3& worldPosition) const;
  /// The coin container, whatever the currency.
  CurrencyContainerUi* GetCurrencyContainer(std::string_view currencyType);
  /// The pointer position over the screen size, 0..1 on each axis.
  static engine::Vector2 GetRelativeMousePos();

  void _OnInputDown();
  void _OnInputUp();

  /// Esc: offered to the shown screens from the top (the last child of screensParent) down;
  /// the first that answers it (BaseScreenUi::HandleEscape) takes it. Nothing answers while the
  /// loading screen is up or a screen is fading. True when a screen took it.
  bool HandleEscape();

  void Awake() override;
  void Update() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  template <class T>
  T* GetOrCreateScreen(engine::Ref<T>& screen, const char* name);
  /// The new screen's object, or null.
  engine::SceneObject* CreateScreenObject(const char* name);

  engine::Ref<MainMenuUi> _mainMenuUi;
  engine::Ref<HudUi> _hudUi;
  engine::Ref<LevelCompleteUi> _levelCopmlete;
  engine::Ref<GameOverUi> _gameOverUi;
  engine::Ref<SettingsUi> _settingsUi;
  engine::Ref<TutorialUi> _tutorialUi;
  engine::Ref<CurrencyContainerUi> _coinContainerUi;
  engine::Ref<LoadingScreenUi> _loadingScreenUi;
  engine::Ref<NavBarUi> _navBarUi;
  engine::Ref<StoreUi> _storeUi;
  engine::Ref<UpgradesUi> _upgradesUi;
  engine::Ref<EquipmentUi> _equipmentUi;
  engine::Ref<EquipmentPopupUi> _equipmentPopupUi;
  engine::Ref<ItemPresentScreenUi> _itemPresentScreenUi;
};

}  // namespace game
