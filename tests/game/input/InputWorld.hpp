#pragma once
// A weightless combat world (arrows fly straight at their launch speed) with the UI root, its HUD
// and a level camera, one player archer, an audio manager whose bow and teleport clips are
// told apart, and recorded haptics. Presses go the way a real one goes: queued pointer events,
// routed by the UI system to the full-screen input area, relayed by the UI root.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Settings.hpp"
#include "engine/physics2d/Rigidbody2D.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/PointerEvents.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiSystem.hpp"
#include "game/audio/AudioManager.hpp"
#include "game/combat/AvatarArcher.hpp"
#include "game/combat/EventDispatcher.hpp"
#include "game/combat/FigureBuilder.hpp"
#include "game/combat/FigureLayers.hpp"
#include "game/flow/GameManager.hpp"
#include "game/support/CombatWorld.hpp"
#include "game/ui/GameUi.hpp"
#include "game/ui/HudUi.hpp"
#include "game/ui/ScreenTemplates.hpp"
#include "platform/Haptics.hpp"
#include "platform/RecordingHaptics.hpp"

namespace testing_support {

class InputWorld {
 public:
  static constexpr float kWidth = 1280.0f, kHeight = 720.0f;

  InputWorld() {
    engine::Screen::SetSize(static_cast<int>(kWidth), static_cast<int>(kHeight));
    engine::Input::mouseCountsAsTouch = true;
    engine::Settings::Bind(&settings);
    platform::Haptics::Bind(&haptics);
    haptics.SetActive(true);
    game::figure_layers::SetupFigureLayerCollisions();
    game::RegisterScreenTemplates();  // the combat world cleared the templates
    w().engine().AddSystem(&ui);

    MakeGameUi();
    engine::SceneObject* manager = w().Create("GameManager");
    manager->SetActive(false);  // never wakes: no start-up sequence, only the UI root it holds
    gm = manager->AddComponent<game::GameManager>();
    gm->gameUi = gameUi;
    game::GameManager::Instance = gm;

    engine::SceneObject* camObj = w().Create("LevelCamera");
    camObj->transform().SetPosition({0, 1, -10});
    cam = camObj->AddComponent<engine::Camera>();
    gameUi->cam = cam;
    hud = gameUi->hudUi();
    hud->Show(true);

    game::AudioManager::Instance = nullptr;
    audio = w().Create("Audio")->AddComponent<game::AudioManager>();
    audio->bowStrech = {stretchClip};
    audio->bowShoot = shootClip;
    audio->teleport = teleportClip;

    game::Figure f = game::BuildFigure(w().scene(), nullptr, {});
    archer = static_cast<game::AvatarArcher*>(f.root->AttachDeferred(std::make_unique<game::AvatarArcher>()));
    archer->aimAnchor = f.aimPivot;
    archer->arrowAnchor = f.aimPivot;
    archer->healthBarFollowTransform = f.healthBarAnchor;
    archer->maxForce = 20.0f;
    archer->powerFill = w().Create("PowerFill")->AddComponent<engine::Image>();
    f.root->Awaken();
    archer->IsMainPlayer = true;
    archer->Init();
    w().Frames(2);
  }

  ~InputWorld() {
    game::GameManager::Instance = nullptr;
    engine::Input::mouseCountsAsTouch = true;
    platform::Haptics::Bind(nullptr);
    engine::Settings::Bind(nullptr);
  }

  TestWorld& w() { return cw.w; }

  /// Adds a mode on its own object and binds it to the archer, as the level controller does.
  template <class Mode>
  Mode* AddMode() {
    Mode* mode = w().Create("Input")->AddComponent<Mode>();
    mode->Init(archer);
    return mode;
  }

  // One pointer event, then one frame. Touches by default; `mouse` sends the mouse's events.
  void Down(engine::Vector2 p, int id = 0, bool mouse = false) { Send(engine::PointerEvent::Type::Down, p, id, mouse); }
  void Move(engine::Vector2 p, int id = 0, bool mouse = false) { Send(engine::PointerEvent::Type::Move, p, id, mouse); }
  void Up(engine::Vector2 p, int id = 0, bool mouse = false) { Send(engine::PointerEvent::Type::Up, p, id, mouse); }

  int Haptic(platform::HapticType type) const {
    return static_cast<int>(std::count(haptics.impacts.begin(), haptics.impacts.end(), type));
  }
  /// Cue counts so far: bow stretch, bow shoot (the plain channel), teleport (the pitched one).
  struct Cues {
    int stretch = 0, shoot = 0, teleport = 0;
  };
  Cues Heard() {
    // Each channel notes only its last clip: count plays since the last call by clip.
    const int plain = audio->sfxSource->OneShotCount(), pitched = audio->sfxSourcePitch->OneShotCount();
    if (plain > plainSeen_) {
      if (audio->sfxSource->LastOneShot().clip == stretchClip) heard_.stretch += plain - plainSeen_;
      if (audio->sfxSource->LastOneShot().clip == shootClip) heard_.shoot += plain - plainSeen_;
    }
    if (pitched > pitchedSeen_ && audio->sfxSourcePitch->LastOneShot().clip == teleportClip)
      heard_.teleport += pitched - pitchedSeen_;
    plainSeen_ = plain;
    pitchedSeen_ = pitched;
    return heard_;
  }

  engine::Vector2 TorsoScreen() const {
    const engine::Vector2 t = archer->Torso()->position();
    const engine::Vector3 s = cam->WorldToScreenPoint({t.x, t.y, 0.0f});
    return {s.x, s.y};
  }
  /// The torso's dispatcher: where hits on it arrive.
  game::EventDispatcher& Body() { return *archer->Torso()->gameObject().GetComponent<game::EventDispatcher>(); }

  engine::MemorySettings settings;
  platform::RecordingHaptics haptics;
  engine::UiSystem ui;
  CombatWorld cw{{0.0f, 0.0f}};
  game::GameUi* gameUi = nullptr;
  game::GameManager* gm = nullptr;
  game::HudUi* hud = nullptr;
  engine::Camera* cam = nullptr;
  game::AudioManager* audio = nullptr;
  game::AvatarArcher* archer = nullptr;
  engine::ClipRef stretchClip = Clip("stretch"), shootClip = Clip("shoot"), teleportClip = Clip("teleport");

 private:
  static engine::ClipRef Clip(const char* name) {
    return engine::AudioClip::FromFloat(name, std::vector<float>(64, 0.1f), 1, 44100);
  }
  void Send(engine::PointerEvent::Type type, engine::Vector2 p, int id, bool mouse) {
    engine::Input::QueuePointer({type, id, p, mouse});
    w().Frames(1);
  }
  // The UI root as the "Main" scene holds it: canvas, full-screen input area, screens parent.
  void MakeGameUi() {
    engine::SceneObject* root = w().Create("GameUi");
    root->SetActive(false);
    root->AddComponent<engine::Canvas>();
    auto* canvasRect = &engine::RectTransform::Ensure(*root);
    engine::RectTransform* input = engine::RectTransform::Create(w().scene(), "InputArea", &root->transform());
    input->Stretch();
    input->gameObject().AddComponent<engine::Image>()->color = engine::Color::clear();
    auto* events = input->gameObject().AddComponent<engine::PointerEvents>();
    engine::RectTransform* screens = engine::RectTransform::Create(w().scene(), "Screens", &root->transform());
    screens->Stretch();
    gameUi = root->AddComponent<game::GameUi>();
    gameUi->canvasRect = canvasRect;
    gameUi->screensParent = &screens->transform();
    gameUi->inputArea = events;
    gameUi->mainPrefabs.push_back({"HudUi"});
    root->SetActive(true);
  }

  Cues heard_;
  int plainSeen_ = 0, pitchedSeen_ = 0;
};

}  // namespace testing_support
