#pragma once
// The level controller: one per level scene. When the scene starts under a game controller it
// binds to it and sets the level up (input mode, camera, the player's health and listeners, the
// enemies, the HUD, the door). During play it counts kills, drops coins from dead enemies,
// credits the coins the player collects and keeps the match records. The last enemy's death (or
// the player's) starts the end of the level: a failure goes to the game controller; a win sends
// the coins home, opens the door, shows it and pulls the player in, and the entry either loads
// the next wave scene or completes the level.
//
// Without a game controller (a level scene opened on its own) the controller stays inert.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Fields.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"

namespace game {

class Avatar;
class AvatarArcher;
class Bot;
class CoinPickup;
class Door;
class GameCamera;
class GameManager;
class GameUi;
class PlayerInput;
class PlayerInput_Drag;
class PlayerInput_Tap;
struct PostGameData;
struct PreGameData;

class LevelManager : public engine::Component {
 public:
  ENGINE_COMPONENT(LevelManager)

  /// Longest invincibility there is: the rest of the level.
  static constexpr float kForever = 3.4028235e38f;
  static constexpr float kCoinDropInterval = 0.1f;
  /// The most coins one death drops (Random::Range(1, 5) is 1 to 4).
  static constexpr int kMaxCoinsPerDeath = 4;

  /// The controller of the current level; null outside levels.
  static inline LevelManager* Instance = nullptr;

  // Scene values.
  engine::Ref<GameCamera> gameCamera;
  engine::Ref<AvatarArcher> playerAvatar;
  std::vector<engine::Ref<Bot>> enemies;
  engine::Ref<PlayerInput_Tap> tapPlayerInput;
  engine::Ref<PlayerInput_Drag> dragPlayerInput;
  engine::Ref<Door> door;
  engine::TemplateRef coinPrefab{"coin"};

  int LevelNumber() const { return levelNumber_; }
  int EnemiesKilledCount() const { return enemiesKilledCount_; }
  int EnemiesCount() const { return static_cast<int>(enemies.size()); }
  PlayerInput* playerInput() const { return playerInput_.get(); }
  /// Dropped and not yet collected.
  const std::vector<engine::Ref<CoinPickup>>& coins() const { return coins_; }
  bool ending() const { return ending_; }

  void ChangeInputToTap();
  void ChangeInputToJoystick();
  /// Authoring aid: fills enemies, playerAvatar and (when unset) door from the scene.
  void AttemptAutoSetup();

  void Fields(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void Init();
  template <class Mode>
  void ChangeInputTo();
  /// The modes a controls change switches to, made with the level.
  void MakeInputChangeRoom();
  void OnAvatarDeath(Avatar& avatar);
  engine::Routine ISpawnCoinsFromAvatar(engine::Ref<Avatar> avatar);
  void OnCoinPickedUp(CoinPickup& coin, Avatar* avatar);
  engine::Routine IStartGameEndSequence();
  void OnAvatarEnteredDoor(Avatar& avatar);
  void OnPlayerTotalDamageChanged(Avatar& player, int damage);
  void OnPlayerCriticalCountChanged(Avatar& player, int crits);
  void OnPlayerHitComboChanged(Avatar& player, int combo);
  void OnPlayerHealthChanged(Avatar& player, int health);
  bool PlayerAlive() const;

  GameManager* manager_ = nullptr;
  engine::Ref<GameUi> gameUi_;
  PreGameData* pregameData_ = nullptr;
  PostGameData* postgameData_ = nullptr;
  engine::Ref<PlayerInput> playerInput_;
  // Held as components: the mode classes are only declared here.
  std::unique_ptr<engine::Component> spareTap_;
  std::unique_ptr<engine::Component> spareDrag_;
  std::vector<engine::Ref<CoinPickup>> coins_;
  struct CoinSubscription {
    engine::Ref<CoinPickup> coin;
    uint32_t handle = 0;
  };
  std::vector<CoinSubscription> coinSubscriptions_;
  int levelNumber_ = 0;
  int enemiesKilledCount_ = 0;
  uint32_t doorEntered_ = 0;
  bool ending_ = false;
};

}  // namespace game
