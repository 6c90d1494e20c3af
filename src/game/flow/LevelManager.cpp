/*
 * Runs one level from scene start to exit, mostly by reacting to events. Init subscribes to the
 * player, the bots and the door; from then on OnAvatarDeath drives the flow, starting a coin
 * routine for a death seen while the player lives and, once, the end routine, whose opened door
 * leads to OnAvatarEnteredDoor. Progress is written straight into the game manager's PostGameData,
 * which is how the next wave scene learns the health and wave number. The handlers use manager_,
 * pregameData_ and postgameData_ unchecked, so Init must have run before any of them fires.
 */
#include "game/flow/LevelManager.hpp"

#include <algorithm>
#include <type_traits>

#include "engine/core/Engine.hpp"
#include "engine/core/ObjectPool.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "game/audio/AudioManager.hpp"
#include "game/bots/Bot.hpp"
#include "game/combat/AvatarArcher.hpp"
#include "game/effects/PoolReserve.hpp"
#include "game/flow/GameManager.hpp"
#include "game/input/PlayerInput_Drag.hpp"
#include "game/input/PlayerInput_Tap.hpp"
#include "game/profile/AvatarCustomizationPlacer.hpp"
#include "game/profile/ControlTypes.hpp"
#include "game/ui/GameUi.hpp"
#include "game/ui/HudUi.hpp"
#include "game/world/CoinPickup.hpp"
#include "game/world/Door.hpp"
#include "game/world/GameCamera.hpp"
#include "platform/Analytics.hpp"

namespace game {

void LevelManager::Fields(engine::FieldVisitor& v) {
  // Without any of these a level cannot start or cannot end.
  v("gameCamera", gameCamera, engine::kRequired);
  v("playerAvatar", playerAvatar, engine::kRequired);
  v("enemies", enemies);
  v("tapPlayerInput", tapPlayerInput, engine::kRequired);
  v("dragPlayerInput", dragPlayerInput, engine::kRequired);
  v("door", door, engine::kRequired);
  // Not required: without it ISpawnCoinsFromAvatar ends at once and deaths drop no coins.
  v("coinPrefab", coinPrefab);
}

// A first capacity. Init asks for four per enemy, so its own reserve matters only from five
// enemies up (5 x 4 = 20).
void LevelManager::Awake() { coins_.reserve(16); }

void LevelManager::Start() {
  GameManager* gm = GameManager::Instance;
  if (!gm) return;
  // Set only once a game manager is known, so code that tests Instance, such as Tutorial::Start,
  // stays idle in a scene opened alone.
  Instance = this;
  levelNumber_ = gm->playerData.LevelProgress;
  // The game manager is called before Init: playerInput() is still null and no listener is
  // attached yet.
  gm->OnLevelLoaded(this);
  Init();
}

void LevelManager::OnDestroy() {
  // Leaves Instance alone if another controller has already registered itself, as can happen when
  // scenes overlap.
  if (Instance == this) Instance = nullptr;
}

void LevelManager::Init() {
  manager_ = GameManager::Instance;
  gameUi_ = manager_->gameUi;
  // Pointers into the game manager's own data, not copies: what the handlers write here is what
  // the next wave scene and the manager read.
  pregameData_ = &manager_->pregameData;
  postgameData_ = &manager_->postgameData;
  HudUi* hud = gameUi_ ? gameUi_->hudUi() : nullptr;

  MakeInputChangeRoom();
  const bool tap = manager_->playerData.ControlType.value_or("") == ControlTypes::Tap;
  // The cast gives both branches one type; the two mode classes have no common pointer type the
  // conditional could pick by itself.
  playerInput_ = tap ? static_cast<PlayerInput*>(tapPlayerInput.get()) : dragPlayerInput.get();
  if (playerInput_) playerInput_->Init(playerAvatar.get());

  AvatarArcher& player = *playerAvatar;
  if (gameCamera) gameCamera->Init(player);
  player.IsMainPlayer = true;
  player.Init();
  // Current health, carried over from the last wave, goes first and the run's maximum second. The
  // call comes before the OnHealthChanged subscription below, so this first setting does not pass
  // through OnPlayerHealthChanged.
  player.SetHealth(postgameData_->playerHealth, pregameData_->playerHealth);

  // Subscriptions end with the scene: the avatars, the door and this controller go together.
  player.OnDeath.Add([this](Avatar& a) { OnAvatarDeath(a); });
  player.OnHitComboChanged.Add([this](Avatar& a, int c) { OnPlayerHitComboChanged(a, c); });
  player.OnTotalDamageDealtChanged.Add([this](Avatar& a, int d) { OnPlayerTotalDamageChanged(a, d); });
  player.OnHitEnemyOnCriticalPart.Add([this](Avatar& a, int c) { OnPlayerCriticalCountChanged(a, c); });
  player.OnHealthChanged.Add([this](Avatar& a, int h) { OnPlayerHealthChanged(a, h); });
  if (auto* placer = player.GetComponent<AvatarCustomizationPlacer>()) placer->AutoUpdate();

  for (const engine::Ref<Bot>& bot : enemies) {
    if (!bot) continue;
    bot->Init(player);
    if (Avatar* a = bot->avatar.get()) {
      // Bots and player share one handler; it tells the cases apart by whether the player is
      // alive.
      a->OnDeath.Add([this](Avatar& dead) { OnAvatarDeath(dead); });
      if (hud) hud->TrackAvatar(*a);
    }
  }
  if (hud) hud->SetEnemyCount(EnemiesCount());
  // Every coin the level can drop, built now rather than in the frames of the deaths.
  const int droppable = kMaxCoinsPerDeath * static_cast<int>(enemies.size());
  // Three enemies, for example, reserve 3 x 4 = 12 coins, and the two lists below get the same
  // room.
  ReservePooled(coinPrefab, droppable, *this);
  coins_.reserve(static_cast<size_t>(droppable));
  coinSubscriptions_.reserve(static_cast<size_t>(droppable));

  postgameData_->previousRecords = manager_->playerData.Records;
  // From a cleared PostGameData the first scene makes this 1, so during play it is the number of
  // the current wave.
  postgameData_->waveNumber += 1;

  if (door) {
    door->SetPlayerAvatar(&player);
    door->Close();
    // The handle is kept so that OnAvatarEnteredDoor can take this listener off again.
    doorEntered_ = door->OnAvatarEntered.Add([this](Avatar& a) { OnAvatarEnteredDoor(a); });
  }
  platform::Analytics::Current().LevelStarted(manager_->playerData.LevelProgress);
  platform::Analytics::Current().GameplayStarted();
}

// Builds one unattached component of each mode and asks the object for two more slots, so the
// first switch to a mode during play has nothing to build.
void LevelManager::MakeInputChangeRoom() {
  spareTap_ = engine::SceneObject::MakeComponent<PlayerInput_Tap>();
  spareDrag_ = engine::SceneObject::MakeComponent<PlayerInput_Drag>();
  gameObject().ReserveComponents(2);
}

// Replaces the current input even when it is already of the wanted mode. A spare serves once,
// since Attach takes it over; later switches add a new component. Tap, joystick, tap uses both
// spares and then AddComponent.
template <class Mode>
void LevelManager::ChangeInputTo() {
  if (playerInput_) engine::Engine::Get().Destroy(playerInput_.get());
  // A fresh mode, as always; the first of each kind was made at load.
  std::unique_ptr<engine::Component>& spare = std::is_same_v<Mode, PlayerInput_Tap> ? spareTap_ : spareDrag_;
  // Read before the move below, after which spare no longer gives access to the component.
  Mode* mode = static_cast<Mode*>(spare.get());
  if (mode)
    gameObject().Attach(std::move(spare));
  else
    mode = gameObject().AddComponent<Mode>();
  playerInput_ = mode;
  mode->Init(playerAvatar.get());
}

void LevelManager::ChangeInputToTap() { ChangeInputTo<PlayerInput_Tap>(); }
void LevelManager::ChangeInputToJoystick() { ChangeInputTo<PlayerInput_Drag>(); }

// A player whose object is gone counts as dead too.
bool LevelManager::PlayerAlive() const { return playerAvatar && !playerAvatar->Dead(); }

// Asks whether the player lives, not who died: if so, the death was an enemy's and is counted and
// paid in coins. With three enemies the first two deaths return at anyAlive and the third goes on
// to the end. This relies on Dead() already being true when OnDeath is raised. With the player
// dead, no kill is counted and the end starts directly.
void LevelManager::OnAvatarDeath(Avatar& avatar) {
  AudioManager::PlayAvatarKill();
  if (PlayerAlive()) {
    ++enemiesKilledCount_;
    if (HudUi* hud = gameUi_ ? gameUi_->hudUi() : nullptr) hud->SetDeadEnemiesCount(enemiesKilledCount_);
    // Passed as a Ref because the routine outlives this call, and the avatar may be gone before
    // the last coin.
    StartRoutine(ISpawnCoinsFromAvatar(engine::Ref<Avatar>(&avatar)));
    const bool anyAlive = std::any_of(enemies.begin(), enemies.end(), [](const engine::Ref<Bot>& b) {
      return b && b->avatar && !b->avatar->Dead();
    });
    if (anyAlive) return;
  }
  // One end sequence per level: a later death (the player's after the last kill, or enemies
  // dying while the player lies dead) must not report the end a second time.
  if (ending_) return;
  ending_ = true;
  StartRoutine(IStartGameEndSequence());
}

// Drops the coins one by one: three coins leave at about 0, 0.1 and 0.2 seconds.
engine::Routine LevelManager::ISpawnCoinsFromAvatar(engine::Ref<Avatar> avatar) {
  const int count = engine::Random::Range(1, 5);
  const engine::Template* coinTemplate = coinPrefab.get();
  if (!coinTemplate) co_return;
  for (int i = 0; i < count; ++i) {
    // The body keeps falling while the coins come out: each leaves from where it is now.
    engine::Transform* centre = avatar ? avatar->CenterTransform() : nullptr;
    // Falls back from the body's centre to the avatar's own position, and to this controller's
    // position once the avatar is gone.
    const engine::Vector3 at = centre ? centre->position() : (avatar ? avatar->transform().position() : transform().position());
    engine::SceneObject* obj = engine::ObjectPool::Spawn(*coinTemplate, at, engine::Quaternion::identity());
    if (CoinPickup* coin = obj ? obj->GetComponent<CoinPickup>() : nullptr) {
      coins_.emplace_back(coin);
      // Coins come from a pool and can be used again, so the handle is stored to detach this
      // listener at pickup; left on, it could report a later use as well.
      coinSubscriptions_.push_back({engine::Ref<CoinPickup>(coin),
                                    coin->OnPickedUp.Add([this](CoinPickup& c, Avatar* by) { OnCoinPickedUp(c, by); })});
    }
    co_await engine::WaitSeconds(kCoinDropInterval);
  }
}

void LevelManager::OnCoinPickedUp(CoinPickup& coin, Avatar* avatar) {
  std::erase_if(coinSubscriptions_, [&](const CoinSubscription& s) {
    // For other coins the answer is true only when the handle is empty, so the same pass sweeps
    // out entries whose coin no longer exists.
    if (s.coin.get() != &coin) return !s.coin;
    coin.OnPickedUp.Remove(s.handle);
    return true;
  });
  std::erase_if(coins_, [&](const engine::Ref<CoinPickup>& c) { return !c || c.get() == &coin; });
  // A pickup by anyone else, or by no avatar, still clears the coin from the lists but credits
  // nothing.
  if (avatar && avatar == playerAvatar.get()) {
    AudioManager::PlayCollectCoin();
    postgameData_->coinsCollected += coin.Value();
  }
}

engine::Routine LevelManager::IStartGameEndSequence() {
  // Comes before the pause so that a late hit does not turn a win into a loss while the sequence
  // runs. The result is read only after the pause.
  if (playerAvatar) playerAvatar->SetInvincibleForSeconds(kForever);
  co_await engine::WaitSeconds(1.0f);
  HudUi* hud = gameUi_ ? gameUi_->hudUi() : nullptr;
  if (hud) hud->ClearAllTrackers();
  if (!PlayerAlive()) {
    AudioManager::PlayError();
    manager_->OnLevelFailed();
    // Aiming slow motion may still be on, and the time scale is global, so it would carry over
    // into what follows the level.
    engine::Time::SetTimeScale(1.0f);
    co_return;
  }
  AudioManager::PlayLevelComplete();
  // Empty handles go first, so that n, and with it the spread of travel times, covers only coins
  // that still exist.
  std::erase_if(coins_, [](const engine::Ref<CoinPickup>& c) { return !c; });
  if (!coins_.empty()) {
    const int n = static_cast<int>(coins_.size());
    const float timeToGetIn = door ? door->TimeToGetIn() : 1.2f;
    // A copy: arrivals during the loop edit coins_.
    const std::vector<engine::Ref<CoinPickup>> sending = coins_;
    for (int k = 0; k < n; ++k) {
      const CoinPickup::TravelTimeRange r = CoinPickup::EndOfLevelTravelTime(k, n, timeToGetIn);
      // Each coin draws a time from its own range, which depends on its place k among n.
      if (CoinPickup* coin = sending[k].get()) coin->GoToAvatarTarget(*playerAvatar, engine::Random::Range(r.min, r.max));
    }
    co_await engine::WaitSeconds(1.0f);
  }
  if (!door) co_return;
  door->Open();
  if (gameCamera) gameCamera->SetTemporaryTarget(&door->transform(), 1.0f);
  if (hud) hud->TrackTransform(&door->transform(), door->doorIcon);
  co_await engine::WaitSeconds(1.0f);
  // Tested again because the door may have gone during the wait.
  if (door) door->SuckPlayerIn();
}

// Ends the wave for the player only, and drops the listener first so that one entry is handled
// once. With totalWaves 3, waves 1 and 2 load the next scene and wave 3 completes the level.
void LevelManager::OnAvatarEnteredDoor(Avatar& avatar) {
  if (&avatar != playerAvatar.get()) return;
  if (door) door->OnAvatarEntered.Remove(doorEntered_);
  if (HudUi* hud = gameUi_ ? gameUi_->hudUi() : nullptr) hud->ClearAllTrackers();
  if (postgameData_->waveNumber < pregameData_->totalWaves) {
    // The next number is passed on but not stored: the new scene's Init does the increment, and
    // doing it here too would skip a wave.
    manager_->LoadLevel(pregameData_->worldNumber, postgameData_->waveNumber + 1, nullptr);
  } else {
    manager_->OnLevelCompleted();
  }
  engine::Time::SetTimeScale(1.0f);
}

void LevelManager::OnPlayerTotalDamageChanged(Avatar&, int damage) { postgameData_->matchRecords.maxDamage = damage; }
void LevelManager::OnPlayerCriticalCountChanged(Avatar&, int crits) { postgameData_->matchRecords.maxCrits = crits; }
// Keeps the highest value, unlike the two handlers above, which store the latest: combos of 3, 5
// and 1 leave 5.
void LevelManager::OnPlayerHitComboChanged(Avatar&, int combo) {
  postgameData_->matchRecords.maxHitCombos = std::max(postgameData_->matchRecords.maxHitCombos, combo);
}
void LevelManager::OnPlayerHealthChanged(Avatar&, int health) { postgameData_->playerHealth = health; }

// Enemies and player are rebuilt from nothing, so running it twice adds no duplicates. The player
// is the first archer without a Bot on its object; a door already set is kept.
void LevelManager::AttemptAutoSetup() {
  engine::Engine& e = engine::Engine::Get();
  enemies.clear();
  for (Bot* b : e.FindObjectsOfType<Bot>()) enemies.emplace_back(b);
  playerAvatar = nullptr;
  for (AvatarArcher* a : e.FindObjectsOfType<AvatarArcher>()) {
    if (!a->gameObject().GetComponent<Bot>()) {
      playerAvatar = a;
      break;
    }
  }
  if (!door) door = e.FindObjectOfType<Door>();
}

}  // namespace game
