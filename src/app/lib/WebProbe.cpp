/*
 * Gathers what is on screen into one line of JSON without changing the game. Each field starts as
 * the word null and is replaced only when its object exists and is in a state to be used, so a
 * caller can poll at any time. Buttons and the player are converted from engine pixels to page
 * points by the same function.
 */
#include "app/lib/WebProbe.hpp"

#include <cstdio>

#include "engine/core/Engine.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics2d/Rigidbody2D.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/combat/Arrow.hpp"
#include "game/combat/AvatarArcher.hpp"
#include "game/flow/BrellowSplashScreen.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/ui/HudUi.hpp"
#include "game/ui/MainMenuUi.hpp"

namespace app {

namespace {

// Accepts null, so callers can pass an unset button.
bool Pressable(const engine::Button* b) {
  return b && b->gameObject().activeInHierarchy() && b->IsInteractable();
}

// Engine screen pixels (y up) to page points (y down).
void ToPoints(float x, float y, float& px, float& py) {
  // A scale of 0 or less counts as 1, which avoids dividing by it.
  const float scale = engine::Screen::pixelScale() > 0 ? engine::Screen::pixelScale() : 1.0f;
  px = x / scale;
  // The last pixel row becomes 0. With a height of 800 and a scale of 2, y = 99 gives (799 - 99) /
  // 2 = 350.
  py = (static_cast<float>(engine::Screen::height()) - 1.0f - y) / scale;
}

// Returns finished JSON, either an [x,y] pair or null, which ProbeJson inserts without quotes.
std::string ButtonPoint(const engine::Button* b) {
  if (!Pressable(b)) return "null";
  const engine::Transform& t = b->transform();
  engine::Vector3 p = t.position();
  if (const auto* rt = b->gameObject().GetComponent<engine::RectTransform>()) {
    const engine::RectF& r = rt->lastRect();
    // The rectangle is in the button's own space, so its centre must go through the transform. The
    // transform's position is the pivot, which need not be the centre.
    p = t.TransformPoint({r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0.0f});
  }
  float x = 0, y = 0;
  ToPoints(p.x, p.y, x, y);
  char s[64];
  std::snprintf(s, sizeof(s), "[%.1f,%.1f]", x, y);
  return s;
}

}  // namespace

std::string ProbeJson() {
  // Checked before Engine::Get(), since the page can ask before the app has started.
  if (!engine::Engine::Exists()) return "{}";
  engine::Engine& e = engine::Engine::Get();
  std::string accept = "null", play = "null", back = "null", player = "null", world = "null";
  if (auto* splash = e.FindObjectOfType<Brellow::BrellowSplashScreen>())
    if (splash->gdprContainer && splash->gdprContainer->activeInHierarchy()) accept = ButtonPoint(splash->acceptButton.get());
  // While a level exists the play button is reported as null, even if a menu object is still
  // found.
  if (auto* menu = e.FindObjectOfType<game::MainMenuUi>(); menu && !game::LevelManager::Instance)
    play = ButtonPoint(menu->playButton.get());
  game::LevelManager* level = game::LevelManager::Instance;
  if (auto* hud = e.FindObjectOfType<game::HudUi>(); hud && level && hud->gameObject().activeInHierarchy())
    back = ButtonPoint(hud->backButton.get());
  if (level && level->playerAvatar) {
    // The torso is where the figure is: the avatar's own object stays where it was built.
    const game::AvatarArcher& avatar = *level->playerAvatar;
    // Without a torso the avatar's own position stands in.
    const engine::Vector3 w = avatar.Torso() ? avatar.Torso()->transform().position() : avatar.transform().position();
    char s[96];
    std::snprintf(s, sizeof(s), "[%.3f,%.3f]", w.x, w.y);
    world = s;
    // Without a main camera the world position is still given and only the page position stays
    // null.
    if (engine::Camera* cam = engine::Camera::main()) {
      const engine::Vector3 sp = cam->WorldToScreenPoint(w);
      float x = 0, y = 0;
      ToPoints(sp.x, sp.y, x, y);
      // Reusing the buffer is fine here, as world already holds its own copy.
      std::snprintf(s, sizeof(s), "[%.1f,%.1f]", x, y);
      player = s;
    }
  }
  int flying = 0;
  for (const game::Arrow* a : e.FindObjectsOfType<game::Arrow>())
    if (a->IsFlying()) ++flying;
  char head[160];
  // Leaves the object open; the return below adds the remaining fields and the closing brace.
  std::snprintf(head, sizeof(head), "{\"scene\":\"%s\",\"pixels\":[%d,%d],\"scale\":%.3f,\"level\":%s,\"arrows\":%d,",
                e.ActiveScene().name().c_str(), engine::Screen::width(), engine::Screen::height(),
                engine::Screen::pixelScale(), level ? "true" : "false", flying);
  return std::string(head) + "\"accept\":" + accept + ",\"play\":" + play + ",\"back\":" + back + ",\"player\":" + player +
         ",\"world\":" + world + "}";
}

}  // namespace app
