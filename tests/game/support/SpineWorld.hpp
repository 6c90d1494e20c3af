#pragma once
// A headless world with the game's UI root, fake platform services and a fresh settings store:
// the fixture of the flow and screen tests. Scenes are empty ones registered in code.
#include "engine/assets/ComponentRegistry.hpp"
#include "engine/ui/UiComponents.hpp"
#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Settings.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/PointerEvents.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiSystem.hpp"
#include "game/GameComponents.hpp"
#include "game/flow/GameManager.hpp"
#include "game/ui/GameUi.hpp"
#include "platform/Analytics.hpp"
#include "platform/Consent.hpp"
#include "platform/Haptics.hpp"
#include "platform/RecordingAnalytics.hpp"
#include "platform/RecordingConsent.hpp"
#include "platform/RecordingHaptics.hpp"
#include "support/TestWorld.hpp"

namespace testing_support {

inline const std::vector<std::string> kScreenNames = {
    "MainMenuUi", "HudUi",       "LevelCompleteUi", "GameOverUi", "SettingsUi",       "TutorialUi",
    "CoinContainerUi", "LoadingScreenUi", "NavBarUi", "StoreUi", "UpgradesUi", "EquipmentUi",
    "EquipmentPopupUi", "ItemPresentScreenUi"};

class SpineWorld {
 public:
  SpineWorld() {
    engine::Screen::SetSize(1280, 720);
    engine::Settings::Bind(&settings);
    platform::Analytics::Bind(&analytics);
    platform::Consent::Bind(&consent);
    platform::Haptics::Bind(&haptics);
    // The UI types too, as the game installs them: HUD pieces are copied through the loader.
    engine::RegisterUiComponents<engine::ComponentRegistry>();
    game::RegisterGameComponents();
    w.engine().AddSystem(&ui);
    for (const char* scene : {"Menu", "Tutorial", "Level 1", "Level 2", "1 1"})
      w.engine().scenes().Register(scene, [](engine::Scene& s) { s.CreateObject("Stage"); });
  }
  ~SpineWorld() {
    platform::Haptics::Bind(nullptr);
    platform::Consent::Bind(nullptr);
    platform::Analytics::Bind(nullptr);
    engine::Settings::Bind(nullptr);
  }

  /// The UI root as the "Main" scene holds it: canvas, input area, screens parent.
  game::GameUi* MakeGameUi() {
    engine::SceneObject* root = w.Create("GameUi");
    root->SetActive(false);
    root->AddComponent<engine::Canvas>();
    auto* canvasRect = &engine::RectTransform::Ensure(*root);
    engine::RectTransform* input = engine::RectTransform::Create(w.scene(), "InputArea", &root->transform());
    input->Stretch();
    input->gameObject().AddComponent<engine::Image>()->color = engine::Color::clear();
    auto* events = input->gameObject().AddComponent<engine::PointerEvents>();
    engine::RectTransform* screens = engine::RectTransform::Create(w.scene(), "Screens", &root->transform());
    screens->Stretch();
    auto* gameUi = root->AddComponent<game::GameUi>();
    gameUi->canvasRect = canvasRect;
    gameUi->screensParent = &screens->transform();
    gameUi->inputArea = events;
    for (const auto& name : kScreenNames) gameUi->mainPrefabs.push_back({name});
    root->SetActive(true);
    return gameUi;
  }

  /// A game controller over `gameUi` with one tutorial level and two levels; wakes at once,
  /// which runs the start-up sequence.
  game::GameManager* MakeGameManager(game::GameUi* gameUi) {
    engine::SceneObject* obj = w.Create("GameManager");
    obj->SetActive(false);
    auto* gm = obj->AddComponent<game::GameManager>();
    gm->gameUi = gameUi;
    gm->gameConfigFile.clear();
    gm->gameConfig.tutorialLevels = {game::SceneReference::Named("Tutorial")};
    gm->gameConfig.levels = {game::SceneReference::Named("Level 1"), game::SceneReference::Named("Level 2")};
    obj->SetActive(true);
    return gm;
  }

  std::string ActiveSceneName() { return w.engine().scenes().ActiveScene().name(); }

  engine::MemorySettings settings;
  platform::RecordingAnalytics analytics;
  platform::RecordingConsent consent;
  platform::RecordingHaptics haptics;
  engine::UiSystem ui;
  TestWorld w;
};

}  // namespace testing_support
