/*
 * Feeds keyboard steering to the character, moves the camera after it and handles leaving the
 * scene. Start hands the character to the joystick and places the camera; from then on Update
 * arbitrates between joystick and keys, and LateUpdate eases the camera toward its offset. Back
 * goes through the GameManager when there is one and otherwise loads the main scene itself.
 */
#include "game/freeroam/FreeRoamControls.hpp"

#include <SDL2/SDL_keycode.h>

#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/Button.hpp"
#include "game/audio/AudioManager.hpp"
#include "game/flow/GameManager.hpp"
#include "game/freeroam/CharacterJoystick.hpp"
#include "game/freeroam/QorCharacter.hpp"
#include "game/ui/ButtonBinding.hpp"

namespace game {

using engine::Input;
using engine::Vector2;
using engine::Vector3;

void FreeRoamControls::Fields(engine::FieldVisitor& v) {
  v("character", character);
  v("joystick", joystick);
  v("backButton", backButton);
  v("cameraRig", cameraRig);
  v("cameraOffset", cameraOffset, engine::kCoordinateRange);
  v("cameraFollow", cameraFollow, engine::FieldRange{0.0f, 100.0f});
}

void FreeRoamControls::Awake() { BindClick<&FreeRoamControls::Back>(backButton, this); }

void FreeRoamControls::Start() {
  if (CharacterJoystick* j = joystick.get()) j->Init(character.get());
  if (engine::Transform* cam = cameraRig.get(); cam && character) {
    cam->SetPosition(character->transform().position() + cameraOffset);
    // The view angle is set once, toward a point one unit above the character's position;
    // LateUpdate changes only the camera's position.
    cam->LookAt(character->transform().position() + Vector3{0.0f, 1.0f, 0.0f});
  }
}

Vector2 FreeRoamControls::KeyDirection() {
  Vector2 d;
  if (Input::GetKey(SDLK_LEFT) || Input::GetKey(SDLK_a)) d.x -= 1.0f;
  if (Input::GetKey(SDLK_RIGHT) || Input::GetKey(SDLK_d)) d.x += 1.0f;
  if (Input::GetKey(SDLK_UP) || Input::GetKey(SDLK_w)) d.y += 1.0f;
  if (Input::GetKey(SDLK_DOWN) || Input::GetKey(SDLK_s)) d.y -= 1.0f;
  // Opposite keys cancel out, and normalizing keeps diagonals from being faster: (1, 1) becomes
  // about (0.71, 0.71).
  return d.normalized();
}

void FreeRoamControls::Update() {
  if (Input::GetKeyDown(SDLK_ESCAPE)) {
    Back();
    return;
  }
  QorCharacter* c = character.get();
  if (!c) return;
  CharacterJoystick* j = joystick.get();
  Vector2 keys = KeyDirection();
  // A held joystick takes precedence. Clearing the flag leaves the direction to it, so the keys'
  // release branch does not overwrite it with zero.
  if (j && j->isDown) {
    keysSteering_ = false;
  } else if (keys.sqrMagnitude() > 0.0f) {
    c->SetInputDirection(keys);
    keysSteering_ = true;
  } else if (keysSteering_) {
    c->SetInputDirection(Vector2::zero());
    keysSteering_ = false;
  }
}

void FreeRoamControls::LateUpdate() {
  engine::Transform* cam = cameraRig.get();
  QorCharacter* c = character.get();
  if (!cam || !c) return;
  Vector3 target = c->transform().position() + cameraOffset;
  // Exponential easing makes the catch-up independent of frame rate: at a rate of 4, one step of
  // 0.1 s covers about 33% of the gap, the same as two steps of 0.05 s.
  float k = 1.0f - std::exp(-cameraFollow * engine::Time::deltaTime());
  cam->SetPosition(Vector3::LerpUnclamped(cam->position(), target, k));
}

void FreeRoamControls::Back() {
  if (GameManager* gm = GameManager::Instance) {
    gm->ReturnToMainMenuButtonPressed();
    return;
  }
  AudioManager::PlayButtonClick();
  // Opened straight from the command line: start the game as usual.
  engine::Engine::Get().scenes().LoadScene("Main");
}

}  // namespace game
