/*
 * Runs the game from wake-up on: the first controller to wake survives scene loads, reads the
 * level lists and the profile, sets up the menu screens and opens the tutorial or the menu scene.
 * Starting a level resets the hand-over records, sends a scene through the loading screen and
 * swaps the menu for the HUD. OnLevelCompleted and OnLevelFailed update the profile before they
 * show their result screens. Instance is the shared handle to the live controller, and the UI root
 * may be missing, so the code checks it before use.
 */
#include "game/flow/GameManager.hpp"

#include <cstdio>

#include "engine/assets/AssetPaths.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Settings.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/Camera.hpp"
#include "game/audio/AudioManager.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/flow/LoadingScreenUi.hpp"
#include "game/profile/EquipmentItemManager.hpp"
#include "game/ui/CurrencyContainerUi.hpp"
#include "game/ui/GameOverUi.hpp"
#include "game/ui/GameUi.hpp"
#include "game/ui/HudUi.hpp"
#include "game/ui/LevelCompleteUi.hpp"
#include "game/ui/MainMenuUi.hpp"
#include "game/ui/NavBarUi.hpp"
#include "game/world/GameCamera.hpp"
#include "platform/Analytics.hpp"
#include "platform/Consent.hpp"
#include "platform/Haptics.hpp"

namespace game {

void ShowScreen(BaseScreenUi* screen, bool show) {
  if (screen) screen->Show(show, false, BaseScreenUi::kDefaultFade);
}

void GameManager::Awake() {
  // A later controller leaves before Init, so the running profile and screens are not set up a
  // second time.
  if (Instance) {
    engine::Engine::Get().Destroy(&gameObject());
    return;
  }
  auto& scenes = engine::Engine::Get().scenes();
  scenes.DontDestroyOnLoad(&gameObject());
  // The UI root must outlive scene loads too, since this object goes on using its screens.
  if (gameUi) scenes.DontDestroyOnLoad(&gameUi->gameObject());
  Instance = this;
  Init();
}

void GameManager::OnDestroy() {
  // A duplicate being destroyed must not clear the handle to the live controller.
  if (Instance == this) Instance = nullptr;
}

// On a read or parse failure the lists set on the object stay in place and the reason goes to
// stderr.
void GameManager::LoadConfig() {
  if (gameConfigFile.empty()) return;
  const std::string path = (engine::AssetPaths::Root() / gameConfigFile).string();
  std::string error;
  if (auto config = GameConfig::LoadFile(path, &error))
    gameConfig = std::move(*config);
  else
    std::fprintf(stderr, "GameManager: %s\n", error.c_str());
}

void GameManager::Init() {
  // The config comes first because the tutorial or menu load at the end of Init starts the game's
  // flow, and later level starts pick from these lists.
  LoadConfig();
  engine::Time::SetTargetFrameRate(kTargetFrameRate);
  // Loaded before the equipment manager is given the profile and before LevelProgress decides the
  // first scene.
  playerData = PlayerData::LoadPlayerData(0);

  platform::Consent& consent = platform::Consent::Current();
  if (consent.IsConsentRegion()) consent.ShowPrivacySettings();

  if (gameUi) {
    ShowScreen(gameUi->mainMenuUi(), true);
    CurrencyContainerUi* coins = gameUi->coinContainerUi();
    ShowScreen(coins, true);
    if (coins) coins->AutoUpdate(false);
    ShowScreen(gameUi->navBarUi(), false);
  }
  if (equipmentManager) equipmentManager->Init(playerData);

  // Vibration is on just when the stored value is 1; with no stored value the default 0 leaves it
  // off.
  platform::Haptics::Current().SetActive(engine::Settings::Current().GetInt(kHapticsKey, 0) == 1);
  platform::Analytics::Current().MainMenuLoaded();

  // The splash has had the bank made meanwhile; started here without it, the workers and this
  // thread make it now, before the first screen rather than inside a frame of play.
  SoundBank::Prepare();
  SoundBank::WaitUntilReady();
  // And on the output device: a clip's first play then uploads nothing inside a frame.
  SoundBank::UploadTo(AudioManager::Device());

  if (playerData.LevelProgress != 0)
    LoadMenuScene();
  else
    StartTutorialLevel();
}

// Clears both records before filling in the defaults, so nothing from the last run carries over.
// Both start with the same health, 20.
void GameManager::PreparePrePostGameData() {
  pregameData.Clear();
  postgameData.Clear();
  pregameData.worldNumber = 1;
  pregameData.totalWaves = 1;
  pregameData.playerHealth = 20;
  postgameData.playerHealth = 20;
}

void GameManager::HandleGameStartUi() {
  if (!gameUi) return;
  ShowScreen(gameUi->mainMenuUi(), false);
  ShowScreen(gameUi->hudUi(), true);
  ShowScreen(gameUi->coinContainerUi(), false);
  ShowScreen(gameUi->navBarUi(), false);
}

void GameManager::StartLevel() {
  PreparePrePostGameData();
  // Resolved at each start, so progress gained in the last level selects the next scene.
  const std::string path = gameConfig.GetLevelToLoadBasedOnProgress(playerData.LevelProgress);
  LoadLevel(path, nullptr);
  HandleGameStartUi();
}

void GameManager::StartTutorialLevel() {
  PreparePrePostGameData();
  LoadTutorialLevel();
  HandleGameStartUi();
}

void GameManager::PlayDebugLevel(const std::string& debugLevelName) {
  PreparePrePostGameData();
  pregameData.totalWaves = 1;
  LoadCustomLevel(debugLevelName);
  HandleGameStartUi();
}

// "scenes/Level 1.json" gives "Level 1". A plain name, or a path outside that folder, passes
// through unchanged.
std::string GameManager::SceneNameOf(std::string_view nameOrPath) {
  constexpr std::string_view kFolder = "scenes/", kExtension = ".json";
  // The size must exceed 7 + 5 characters, so "scenes/.json" is kept whole instead of becoming an
  // empty name.
  if (nameOrPath.size() > kFolder.size() + kExtension.size() && nameOrPath.starts_with(kFolder) &&
      nameOrPath.ends_with(kExtension)) {
    nameOrPath.remove_prefix(kFolder.size());
    nameOrPath.remove_suffix(kExtension.size());
  }
  return std::string(nameOrPath);
}

void GameManager::StartLoading(const std::string& sceneName, OnLoadComplete callback) {
  if (!gameUi) return;
  LoadingScreenUi* loading = gameUi->loadingScreenUi();
  if (!loading) return;
  // Set before Init is given the scene, so the handler is in place when loading begins. It looks
  // up Instance when called instead of capturing this, so a failure reported after the controller
  // is gone does nothing.
  loading->onLoadFailed = [](const std::string& scene, const std::string&) {
    if (GameManager* gm = Instance) gm->OnSceneLoadFailed(scene);
  };
  loading->Init(sceneName, std::move(callback));
}

bool GameManager::LoadLevel(const std::string& levelName, OnLoadComplete callback) {
  const std::string scene = SceneNameOf(levelName);
  // Checked before the loading screen is touched, so a refused scene leaves the current screens as
  // they are.
  if (scene.empty() || !engine::Engine::Get().scenes().CanLoad(scene)) return false;
  StartLoading(scene, std::move(callback));
  return true;
}

bool GameManager::LoadLevel(int world, int wave, OnLoadComplete callback) {
  // World 1, wave 2 loads the scene "1 2".
  return LoadLevel(std::to_string(world) + " " + std::to_string(wave), std::move(callback));
}

void GameManager::LoadTutorialLevel() { StartLoading("Tutorial", nullptr); }
// Skips the CanLoad check of LoadLevel and has no result to return; a failed load is handled
// through onLoadFailed.
void GameManager::LoadCustomLevel(const std::string& levelName) { StartLoading(SceneNameOf(levelName), nullptr); }
void GameManager::LoadMenuScene() { StartLoading("Menu", nullptr); }

void GameManager::OnLevelLoaded(LevelManager* level) {
  if (!gameUi) return;
  // A level without a camera clears the UI's camera, so no pointer to the previous scene's camera
  // is kept.
  GameCamera* camera = level ? level->gameCamera.get() : nullptr;
  gameUi->cam = camera ? camera->cam.get() : nullptr;
}

void GameManager::OnLevelCompleted() {
  platform::Analytics::Current().LevelCompleted();
  // Progress and records are updated before the UI check, so they count even without a UI root.
  playerData.IncrementLevelProgress_Command();
  playerData.AttemptSetRecords_Command(postgameData.matchRecords);
  if (!gameUi) return;
  ShowScreen(gameUi->levelCompleteUi(), true);
  ShowScreen(gameUi->coinContainerUi(), true);
  ShowScreen(gameUi->hudUi(), false);
}

void GameManager::OnLevelFailed() {
  platform::Analytics::Current().LevelFailed();
  // A failed level can still set records, but its progress does not advance.
  playerData.AttemptSetRecords_Command(postgameData.matchRecords);
  if (!gameUi) return;
  ShowScreen(gameUi->coinContainerUi(), true);
  ShowScreen(gameUi->hudUi(), false);
  ShowScreen(gameUi->gameOverUi(), true);
}

void GameManager::ReturnToMainMenuButtonPressed() {
  AudioManager::PlayButtonClick();
  BackToMenu();
}

void GameManager::OnSceneLoadFailed(const std::string& scene) {
  // The loader has reported the file, object and field. A level that cannot be built must not
  // leave the player on an empty scene under the HUD; a broken menu has nowhere better to go.
  if (scene == "Menu") return;
  AudioManager::PlayError();
  BackToMenu();
}

// Shared by the menu button and by failed loads, so it hides both result screens and the HUD
// whichever was showing.
void GameManager::BackToMenu() {
  if (gameUi) {
    ShowScreen(gameUi->mainMenuUi(), true);
    ShowScreen(gameUi->coinContainerUi(), true);
    ShowScreen(gameUi->gameOverUi(), false);
    ShowScreen(gameUi->levelCompleteUi(), false);
    ShowScreen(gameUi->hudUi(), false);
  }
  LoadMenuScene();
}

void GameManager::OnRestartPressed() {
  // The hand-over records are not prepared again: health, coins and waves carry on.
  AudioManager::PlayButtonClick();
  LoadLevel(1, 1, nullptr);
  if (!gameUi) return;
  ShowScreen(gameUi->gameOverUi(), false);
  ShowScreen(gameUi->hudUi(), true);
}

void GameManager::Fields(engine::FieldVisitor& v) {
  v("gameUi", gameUi);
  v("equipmentManager", equipmentManager);
  v("gameConfig", gameConfig);
  v("gameConfigFile", gameConfigFile);
}

}  // namespace game
