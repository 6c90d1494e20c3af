#pragma once
// The game controller: lives for the whole run (it keeps its object and the UI root across scene
// loads), owns the profile and the hand-over records, starts levels and reacts to their ends.
//
// Start-up runs when the component wakes in the "Main" scene: profile, consent, menu screens,
// equipment, vibration setting, analytics, then the tutorial (progress 0) or the menu scene. A
// second controller (a second load of "Main") destroys its own object and does nothing else.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.hpp"
#include "game/flow/GameConfig.hpp"
#include "game/flow/PostGameData.hpp"
#include "game/flow/PreGameData.hpp"
#include "game/profile/PlayerData.hpp"

namespace game {

class GameUi;
class BaseScreenUi;
class EquipmentItemManager;
class LevelManager;

class GameManager : public engine::Component {
 public:
  ENGINE_COMPONENT(GameManager)
  using OnLoadComplete = std::function<void()>;

  static constexpr const char* kHapticsKey = "GM.HapticsActive";
  static constexpr int kTargetFrameRate = 60;

  /// The live controller; null until the first one wakes, and again once it is destroyed.
  static inline GameManager* Instance = nullptr;

  PreGameData pregameData;
  PostGameData postgameData;
  PlayerData playerData;
  engine::Ref<GameUi> gameUi;
  /// Bound to the profile at start, between the menu screens and the vibration setting.
  engine::Ref<EquipmentItemManager> equipmentManager;
  GameConfig gameConfig;
  /// Asset file read into gameConfig at wake-up (relative to the asset folder); empty keeps the
  /// lists set on the object.
  std::string gameConfigFile = GameConfig::kAssetPath;

  void OnStartButtonPressed() { StartLevel(); }
  void StartTutorialLevel();
  void PlayDebugLevel(const std::string& debugLevelName);

  /// False (and nothing happens) when no scene of that name or path can be loaded; otherwise the
  /// loading screen takes over.
  bool LoadLevel(const std::string& levelName, OnLoadComplete callback);
  /// The wave scene "{world} {wave}".
  bool LoadLevel(int world, int wave, OnLoadComplete callback);
  void LoadMenuScene();

  /// The level camera's camera becomes the UI root's camera (called by a level when its scene
  /// starts).
  void OnLevelLoaded(LevelManager* level);
  void OnLevelCompleted();
  void OnLevelFailed();
  void ReturnToMainMenuButtonPressed();
  void OnRestartPressed();

  /// The scene name to load for a name or a level reference's path ("scenes/NAME.json" -> NAME).
  static std::string SceneNameOf(std::string_view nameOrPath);

  void Awake() override;
  void OnDestroy() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  void Init();
  void StartLevel();
  void LoadTutorialLevel();
  void LoadCustomLevel(const std::string& levelName);
  void PreparePrePostGameData();
  void HandleGameStartUi();
  void StartLoading(const std::string& sceneName, OnLoadComplete callback);
  /// A scene that could not be built: back to the menu (unless it was the menu).
  void OnSceneLoadFailed(const std::string& scene);
  /// The menu screens shown, the level screens hidden, the menu scene loaded.
  void BackToMenu();
  void LoadConfig();
};

/// Show(show, no fade) on a screen that may be missing (its template absent).
void ShowScreen(BaseScreenUi* screen, bool show);

}  // namespace game
