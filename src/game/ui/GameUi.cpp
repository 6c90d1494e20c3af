/*
 * Serves as the hub through which the screens reach each other, the pointer input and the camera.
 * A screen accessor goes through GetOrCreateScreen, which returns the cached screen or
 * instantiates its template under screensParent. Presses on the input area pass the AllowInput
 * gate before they reach the listeners in OnInputDown and OnInputUp. Update watches for Esc and
 * offers it to the screens from the topmost down.
 */
#include "game/ui/GameUi.hpp"

#include <SDL_keycode.h>

#include <cstdio>

#include "engine/core/Input.hpp"
#include "engine/core/Template.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/PointerEvents.hpp"
#include "engine/ui/RaiseCallbacks.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/flow/LoadingScreenUi.hpp"
#include "game/ui/CurrencyContainerUi.hpp"
#include "game/ui/EquipmentPopupUi.hpp"
#include "game/ui/EquipmentUi.hpp"
#include "game/ui/GameOverUi.hpp"
#include "game/ui/HudUi.hpp"
#include "game/ui/ItemPresentScreenUi.hpp"
#include "game/ui/LevelCompleteUi.hpp"
#include "game/ui/MainMenuUi.hpp"
#include "game/ui/NavBarUi.hpp"
#include "game/ui/SettingsUi.hpp"
#include "game/ui/StoreUi.hpp"
#include "game/ui/TutorialUi.hpp"
#include "game/ui/UpgradesUi.hpp"

namespace game {

void GameUi::Awake() {
  // A controls change subscribes the new mode before the old one leaves (at the frame's end).
  OnInputDown.reserve(4);
  OnInputUp.reserve(4);
  if (!inputArea) return;
  engine::Ref<GameUi> self(this);
  inputArea->onPointerDown.push_back([self](const engine::PointerEventData&) {
    if (self) self->_OnInputDown();
  });
  inputArea->onPointerUp.push_back([self](const engine::PointerEventData&) {
    if (self) self->_OnInputUp();
  });
}

// The gate is tested at the moment of the event; a blocked press or release is dropped, not
// queued.
void GameUi::_OnInputDown() {
  if (!AllowInput) return;
  engine::RaiseCallbacks(OnInputDown);  // on a snapshot: listeners may unsubscribe while called
}

void GameUi::_OnInputUp() {
  if (!AllowInput) return;
  engine::RaiseCallbacks(OnInputUp);
}

void GameUi::Update() {
  if (engine::Input::GetKeyDown(SDLK_ESCAPE)) HandleEscape();
}

// Reads the _loadingScreenUi field, not its accessor, because the accessor would create the
// loading screen just to find that it is not showing.
bool GameUi::HandleEscape() {
  // A scene change is under way: whatever Esc would do waits until it is over.
  if (_loadingScreenUi && _loadingScreenUi->gameObject().activeInHierarchy()) return false;
  engine::Transform* parent = screensParent ? screensParent.get() : &transform();
  const auto& screens = parent->children();
  // The list is held by reference and walked while handlers run, so a screen that returns false
  // must leave its siblings as they were. One that returns true ends the walk at once and may add
  // or remove screens.
  for (auto it = screens.rbegin(); it != screens.rend(); ++it) {
    engine::Transform* child = *it;
    if (!child || !child->gameObject().activeSelf()) continue;
    auto* screen = child->gameObject().GetComponent<BaseScreenUi>();
    // Objects without a BaseScreenUi under the parent are passed over and do not block the screens
    // below them.
    if (!screen) continue;
    if (screen->fading()) return false;  // a screen coming or going: the next Esc decides
    if (screen->HandleEscape()) return true;
  }
  return false;
}

// A variant that exists but lacks the template falls through to mainPrefabs, so an override
// mapping needs to list just the templates it replaces.
const engine::Template* GameUi::FindUiPrefabByName(std::string_view name, std::string_view abTest) const {
  if (!abTest.empty()) {
    for (const UiPrefabMapping& mapping : abTestPrefabOverrides) {
      if (mapping.name != abTest) continue;
      // Only the first mapping of the variant is searched.
      for (const engine::TemplateRef& t : mapping.prefabs)
        if (t.name == name) return t.get();
      break;
    }
  }
  for (const engine::TemplateRef& t : mainPrefabs)
    if (t.name == name) return t.get();
  return nullptr;
}

engine::SceneObject* GameUi::CreateScreenObject(const char* name) {
  // No variant is passed, so screens come from mainPrefabs.
  const engine::Template* t = FindUiPrefabByName(name);
  if (!t) {
    std::fprintf(stderr, "GameUi: no screen template named '%s'\n", name);
    return nullptr;
  }
  engine::Transform* parent = screensParent ? screensParent.get() : &transform();
  return engine::Instantiate(*t, parent->position(), parent->rotation(), parent);
}

// The Ref is the cache: it tests false before the first use and again once the screen has been
// destroyed, and in both cases a new screen is made.
template <class T>
T* GameUi::GetOrCreateScreen(engine::Ref<T>& screen, const char* name) {
  if (screen) return screen.get();
  engine::SceneObject* obj = CreateScreenObject(name);
  if (!obj) return nullptr;
  // Stored before Show, so that code run by Show which asks for the same screen finds this one
  // instead of creating another.
  screen = obj->GetComponent<T>();
  // A new screen starts hidden; asking for it does not open it, so the caller shows it when
  // wanted. The cast gives null for a screen type not derived from BaseScreenUi, which is then
  // left as instantiated.
  if (auto* base = dynamic_cast<BaseScreenUi*>(screen.get())) base->Show(false, false, BaseScreenUi::kDefaultFade);
  return screen.get();
}

// In these accessors the string must equal the template's name exactly, and the component type
// must sit on the template's root object, since GetComponent is asked of the new object itself.
MainMenuUi* GameUi::mainMenuUi() { return GetOrCreateScreen(_mainMenuUi, "MainMenuUi"); }
HudUi* GameUi::hudUi() { return GetOrCreateScreen(_hudUi, "HudUi"); }
LevelCompleteUi* GameUi::levelCompleteUi() { return GetOrCreateScreen(_levelCopmlete, "LevelCompleteUi"); }
GameOverUi* GameUi::gameOverUi() { return GetOrCreateScreen(_gameOverUi, "GameOverUi"); }
SettingsUi* GameUi::settingsUi() { return GetOrCreateScreen(_settingsUi, "SettingsUi"); }
TutorialUi* GameUi::tutorialUi() { return GetOrCreateScreen(_tutorialUi, "TutorialUi"); }
CurrencyContainerUi* GameUi::coinContainerUi() { return GetOrCreateScreen(_coinContainerUi, "CoinContainerUi"); }
LoadingScreenUi* GameUi::loadingScreenUi() { return GetOrCreateScreen(_loadingScreenUi, "LoadingScreenUi"); }
NavBarUi* GameUi::navBarUi() { return GetOrCreateScreen(_navBarUi, "NavBarUi"); }
StoreUi* GameUi::storeUi() { return GetOrCreateScreen(_storeUi, "StoreUi"); }
UpgradesUi* GameUi::upgradesUi() { return GetOrCreateScreen(_upgradesUi, "UpgradesUi"); }
EquipmentUi* GameUi::equipmentUi() { return GetOrCreateScreen(_equipmentUi, "EquipmentUi"); }
EquipmentPopupUi* GameUi::equipmentPopupUi() { return GetOrCreateScreen(_equipmentPopupUi, "EquipmentPopupUi"); }
ItemPresentScreenUi* GameUi::itemPresentScreenUi() {
  return GetOrCreateScreen(_itemPresentScreenUi, "ItemPresentScreenUi");
}

CurrencyContainerUi* GameUi::GetCurrencyContainer(std::string_view) { return coinContainerUi(); }

// Viewport coordinates run from 0 to 1 from a corner, so half the size is taken off to measure
// from the centre. On a 1080 by 1920 canvas the viewport point (0.75, 0.5) gives (810 - 540, 960 -
// 960) = (270, 0). Without a camera or canvas the result is (0, 0), which is also the valid centre
// position.
engine::Vector2 GameUi::WorldToCanvas(const engine::Vector3& worldPosition) const {
  if (!cam || !canvasRect) return {};
  const engine::Vector3 vp = cam->WorldToViewportPoint(worldPosition);
  const engine::Vector2 size = canvasRect->size();
  return {vp.x * size.x - size.x * 0.5f, vp.y * size.y - size.y * 0.5f};
}

// A pointer at x = 270 on a screen 1080 wide gives 0.25. A zero size yields 0 instead of a
// division by zero.
engine::Vector2 GameUi::GetRelativeMousePos() {
  const engine::Vector2 p = engine::Input::mousePosition();
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  return {w > 0 ? p.x / w : 0.0f, h > 0 ? p.y / h : 0.0f};
}

// The camera and the cached screens are not listed, as they are filled in at run time.
void GameUi::Fields(engine::FieldVisitor& v) {
  v("canvasRect", canvasRect);
  v("mainPrefabs", mainPrefabs);
  v("abTestPrefabOverrides", abTestPrefabOverrides);
  v("screensParent", screensParent);
  v("inputArea", inputArea);
  v("AllowInput", AllowInput);
}

}  // namespace game
