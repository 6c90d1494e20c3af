#pragma once
// The built-in player. Before each frame it looks at the game as the last frame left it and
// queues pointer events (the mouse, pointer 0) exactly where a person's clicks and drags enter
// the engine: it accepts the privacy notice, presses play in the main menu and continue on the
// result screens (at the centre of each button once it has held still), and in a level drags
// from the middle of the screen to aim at the nearest enemy it can hit, holds until the aimed
// path meets it, and lets go. When no enemy can be hit from where the archer stands it shoots
// high towards one and presses while that arrow flies, teleporting to where a shot opens up
// (or, failing that, to where the arrow passes nearest the enemy).
// A level in which no enemy has been hurt for a long while is left through the HUD's menu
// button, as a person would, and counts as failed.
// Before its first level it visits every menu screen and chooses the asked control scheme in
// the settings (AutoplayMenus); a level that starts before that (a new player's tutorial) is left
// through the menu button at once and not counted. With the "Tap" control it points from the
// archer towards where the shot must go and lets go once the growing power makes it hit
// (AutoplayTap.cpp). In the tutorial it reads the panels before it shoots: it presses the
// control panel's button of the scheme it plays and a panel's own "Got it" when it shows
// (AutoplayTutorial.cpp).
//
// It only reads the game (no screen is created, no random number drawn), so a run it drives
// replays from the recorded input alone.
#include <cstdint>
#include <string>
#include <vector>

#include "app/lib/AutoplayShop.hpp"
#include "app/lib/AutoplayAim.hpp"
#include "app/lib/AutoplayMenus.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Vector.hpp"

namespace engine {
class Button;
}

namespace game {
class Avatar;
class Arrow;
class AvatarArcher;
class LevelManager;
class LevelCompleteUi;
class GameOverUi;
class HudUi;
class MainMenuUi;
class LoadingScreenUi;
class PlayerInput;
class Tutorial;
}  // namespace game

namespace Brellow {
class BrellowSplashScreen;
}

namespace app {

struct AutoplayOptions {
  /// Stop after this many level ends (completed or failed); 0 plays on.
  int levels = 0;
  /// Frames without progress (a scene change, a level end, damage to an enemy) before it gives
  /// up as stuck.
  int stuckFrames = 60 * 180;
  /// Frames in a level without hurting an enemy before it is given up.
  int giveUpFrames = 60 * 75;
  /// The control scheme to choose in the settings before the first level ("Tap", "Joystick");
  /// empty keeps the profile's.
  std::string controls;
  /// Plays the level it finds without the menu visit first (benches that enter a level directly).
  bool skipMenus = false;
};

struct AutoplayLevelResult {
  std::string scene;
  bool completed = false;
  bool abandoned = false;  ///< left through the menu button (counted as failed)
  uint64_t frames = 0;  ///< from the level's start to its result screen
  int shots = 0;
  int teleports = 0;  ///< presses while an arrow flew
};

class Autoplay {
 public:
  explicit Autoplay(AutoplayOptions options = {});

  /// Call once right before each Engine::Frame.
  void BeforeFrame();

  bool finished() const { return options_.levels > 0 && completed_ + failed_ >= options_.levels; }
  /// Empty while all is well; why it gave up otherwise.
  const std::string& error() const { return error_; }
  int completed() const { return completed_; }
  int failed() const { return failed_; }
  const std::vector<AutoplayLevelResult>& results() const { return results_; }
  const AutoplayMenus& menus() const { return menus_; }
  /// "autoplay: completed C, failed F, frames T".
  static std::string SummaryLine(int completed, int failed, uint64_t frames);
  std::string SummaryLine(uint64_t frames) const { return SummaryLine(completed_, failed_, frames); }
  const AutoplayShop& shop() const { return shop_; }

 private:
  enum class Phase { Idle, Aiming, Waiting, Scouting };
  enum class AimMode { Solve, Fixed };
  /// After the release: wait for the arrow to land, or press while it flies once a shot opens
  /// up from it (Scout), or also once it has come as near the target as it will (Hop).
  enum class Follow { Wait, Scout, Hop };

  void Progress() { lastProgress_ = frame_; }
  void FindScreens();
  void WatchLevelEnds();
  void LevelLeft();
  engine::Button* ButtonToPress();
  /// The tutorial's panels: the control choice once per tutorial, then any panel's own button.
  engine::Button* TutorialButtonToPress();
  /// True while the tutorial's control choice is still to be made or a panel waits for its
  /// own button: a person reads the panels before playing on.
  bool TutorialChoicePending() const;
  void TryClick(engine::Button& button);
  void PlayLevel(game::LevelManager& level);
  void Plan(game::AvatarArcher& player, game::LevelManager& level);
  void StartAim(AimMode mode, game::Avatar* target, engine::Vector2 fixedVelocity, Follow follow);
  void Aim(game::AvatarArcher& player, game::LevelManager& level);
  void Scouting(game::AvatarArcher& player, game::LevelManager& level);
  /// Whether a release now looses the aimed shot: the launch the last frame's aim gave the
  /// nocked arrow, near the set launch (Fixed) or landing on an enemy (Solve).
  bool LaunchReady(const game::AvatarArcher& player, const game::Arrow& nocked, const autoplay_aim::Flight& flight) const;
  /// The release that looses the nocked arrow; what to do while it flies.
  void Loose(const game::AvatarArcher& player);
  void LetGo();
  /// The least power a launch may have: the tap control starts at half power.
  float MinForceT() const;
  // The tap control (AutoplayTap.cpp).
  void AimTap(game::AvatarArcher& player, game::LevelManager& level);
  /// Where the pointer goes to aim the tap control along `dir`: out from the archer's torso.
  engine::Vector2 TapPoint(const game::AvatarArcher& player, engine::Vector2 dir) const;
  /// Where a tap-control press may land: along `dir` when that is clear of the HUD's button.
  engine::Vector2 TapPressPoint(const game::AvatarArcher& player, engine::Vector2 dir) const;

  void Down(engine::Vector2 p);
  void Move(engine::Vector2 p);
  void Up(engine::Vector2 p);

  AutoplayOptions options_;
  AutoplayShop shop_;
  AutoplayMenus menus_;
  uint64_t frame_ = 0, lastProgress_ = 0;
  int completed_ = 0, failed_ = 0;
  std::vector<AutoplayLevelResult> results_;
  std::string error_;
  std::string scene_;

  engine::Ref<Brellow::BrellowSplashScreen> splash_;
  engine::Ref<game::MainMenuUi> menu_;
  engine::Ref<game::LevelCompleteUi> levelComplete_;
  engine::Ref<game::GameOverUi> gameOver_;
  engine::Ref<game::HudUi> hud_;
  engine::Ref<game::LoadingScreenUi> loading_;
  uint64_t nextScreenSearch_ = 0;

  // The tutorial of the level being played (AutoplayTutorial.cpp).
  engine::Ref<game::Tutorial> tutorial_;
  engine::Ref<game::LevelManager> tutorialLevel_;  ///< the level tutorial_ was looked up for
  engine::Ref<game::PlayerInput> tutorialInput_;  ///< the input mode before the choice
  bool controlsChosen_ = false;
  bool completeShown_ = false, overShown_ = false;

  // Clicking: a button is pressed once its centre held still for a few frames.
  engine::Ref<engine::Button> candidate_;
  engine::Vector2 candidateCentre_;
  int stableFrames_ = 0;
  int clickCooldown_ = 0;
  bool clickUpPending_ = false;
  engine::Vector2 clickAt_;

  // The pointer as queued so far.
  bool pointerDown_ = false;
  engine::Vector2 pointer_;

  // The level being played.
  engine::Ref<game::LevelManager> level_;
  bool inLevel_ = false;
  bool tap_ = false;  ///< its input is the tap control
  uint64_t levelStart_ = 0;
  int levelFrames_ = 0;
  int enemyHealth_ = -1;
  std::string levelScene_;
  int shots_ = 0, teleports_ = 0;
  int fallbacks_ = 0;           ///< blind shots so far in this level
  uint64_t lastDamage_ = 0;     ///< frame an enemy of this level last lost health
  bool abandoning_ = false;

  struct AimState {
    Phase phase = Phase::Idle;
    AimMode mode = AimMode::Solve;
    engine::Ref<game::Avatar> target;
    engine::Vector2 press;
    engine::Vector2 velocity;  ///< the launch aimed for
    Follow follow = Follow::Wait;
    int frames = 0;
    float startDistance = 0.0f;  ///< Hop: the archer's distance to the target at the release
    float closest = 0.0f;        ///< Hop: the arrow's nearest yet
  } aim_;
};

}  // namespace app
