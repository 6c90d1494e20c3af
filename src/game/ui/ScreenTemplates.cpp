#include "game/ui/ScreenTemplates.hpp"

#include <string>

#include "engine/core/Scene.hpp"
#include "engine/core/Template.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/HorizontalLayoutGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/flow/LoadingScreenUi.hpp"
#include "game/localization/ScreenLabels.hpp"
#include "game/ui/CurrencyContainerUi.hpp"
#include "game/ui/EquipmentPopupUi.hpp"
#include "game/ui/EquipmentUi.hpp"
#include "game/ui/GameOverUi.hpp"
#include "game/ui/HudUi.hpp"
#include "game/ui/ItemPresentScreenUi.hpp"
#include "game/ui/LevelCompleteUi.hpp"
#include "game/ui/MainMenuUi.hpp"
#include "game/ui/MenuScreenTemplates.hpp"
#include "game/ui/NavBarUi.hpp"
#include "game/ui/SettingsUi.hpp"
#include "game/ui/StoreUi.hpp"
#include "game/ui/TutorialUi.hpp"
#include "game/ui/UiKit.hpp"
#include "game/ui/UpgradesUi.hpp"

namespace game {
namespace {

using engine::Scene;
using engine::Transform;
using engine::Vector2;
namespace kit = uikit;

constexpr Vector2 kTop{0.5f, 1.0f}, kCentre{0.5f, 0.5f}, kBottom{0.5f, 0.0f};
constexpr Vector2 kTopLeft{0.0f, 1.0f}, kTopRight{1.0f, 1.0f}, kBottomCentre{0.5f, 0.0f};

/// The screen's root: fills the screens parent and carries the fading group and the screen.
template <class T>
T* ScreenRoot(Scene& scene, Transform* parent, const char* name, Transform*& root) {
  engine::RectTransform* rt = kit::Fill(scene, name, parent);
  root = &rt->transform();
  auto* group = rt->gameObject().AddComponent<engine::CanvasGroup>();
  T* screen = rt->gameObject().template AddComponent<T>();
  screen->canvasGroup = group;
  return screen;
}

/// A centred dialog over a dimmed screen, with its title; returns the dialog.
Transform* Dialog(Scene& scene, Transform* root, const std::string& title, Vector2 size) {
  return kit::Dialog(scene, root, title, size);
}

template <class T>
void RegisterScreen(const char* name, void (*fill)(Scene&, Transform*, T&)) {
  engine::Templates::Register(name, [name, fill](Scene& scene, Transform* parent, std::string&) {
    Transform* root = nullptr;
    T* screen = ScreenRoot<T>(scene, parent, name, root);
    fill(scene, root, *screen);
    LocalizeScreen(name, *root);
    return &root->gameObject();
  });
}

void FillHud(Scene& scene, Transform* root, HudUi& s) {
  // Joystick base and knob rest together bottom-left, centred on their pivots (the input modes
  // place them by their centres). Siblings, so each moves alone; the knob draws over the base.
  // Nothing here but the back button takes presses: the HUD lies over the full-screen input area.
  auto joystickPart = [&](const char* name, Vector2 size, engine::Color color) {
    engine::RectTransform* part = kit::Box(scene, name, root, {0.0f, 0.0f}, {200, 200}, size);
    part->SetPivot(kCentre);
    kit::Paint(part, color)->sprite.name = "disc";
    return &part->gameObject();
  };
  s.joystickBottom = joystickPart("JoystickBottom", {220, 220}, {1.0f, 1.0f, 1.0f, 0.18f});
  s.joystickTop = joystickPart("JoystickTop", {96, 96}, {1.0f, 1.0f, 1.0f, 0.55f});

  // The tracker template: kept inactive, copied once per target.
  engine::RectTransform* tracker = kit::Box(scene, "TrackerTemplate", root, kCentre, {0, 0}, {56, 56});
  kit::Paint(tracker, engine::Color::white())->sprite.name = "enemy_icon";
  tracker->gameObject().SetActive(false);
  s.trakerPrefab = &tracker->gameObject();

  // The counter row: one icon, copied per enemy by the HUD; the layout keeps the row centred.
  engine::RectTransform* row = kit::Box(scene, "EnemyCounters", root, kTop, {0, -30}, {720, 36});
  auto* layout = row->gameObject().AddComponent<engine::HorizontalLayoutGroup>();
  layout->spacing = 10.0f;
  layout->childAlignment = engine::TextAnchor::MiddleCenter;
  engine::RectTransform* icon = kit::Box(scene, "EnemyCounter", &row->transform(), kCentre, {0, 0}, {30, 30});
  engine::Image* counter = kit::Paint(icon, s.counterOffColor);
  counter->sprite.name = "disc";
  s.enemyCounters = {counter};

  s.backButton = kit::MakeButton(scene, "BackButton", root, "Menu", kTopLeft, {24, -24}, {160, 64}, kit::kSecondary, 32.0f);
}

void FillLevelComplete(Scene& scene, Transform* root, LevelCompleteUi& s) {
  Transform* panel = Dialog(scene, root, "LEVEL COMPLETE", {680, 420});
  s.levelText = kit::Text(kit::Box(scene, "LevelText", panel, kCentre, {0, 20}, {600, 60}), "", 44.0f, true, kit::kMuted);
  s.continueButton = kit::MakeButton(scene, "ContinueButton", panel, "Continue", kBottom, {0, 40}, {320, 96});
}

void FillGameOver(Scene& scene, Transform* root, GameOverUi& s) {
  Transform* panel = Dialog(scene, root, "GAME OVER", {680, 420});
  s.continueButton = kit::MakeButton(scene, "ContinueButton", panel, "Continue", kBottom, {0, 40}, {320, 96});
}

void FillTutorial(Scene& scene, Transform* root, TutorialUi& s) {
  Transform* panel = &kit::Panel(scene, "Panel", root, kBottomCentre, {0, 40}, {900, 190})->transform();
  s.tutorialText = kit::Text(kit::Box(scene, "Text", panel, kTop, {0, -16}, {860, 90}), "", 36.0f);
  s.okButton = kit::MakeButton(scene, "OkButton", panel, "OK", kBottom, {0, 22}, {200, 64}, kit::kPrimary, 34.0f);
}

void FillLoading(Scene& scene, Transform* root, LoadingScreenUi& s) {
  kit::Paint(kit::Fill(scene, "Backdrop", root), kit::kInk, true);
  kit::Title(scene, root, "Loading", kCentre, {0, 70}, 72.0f);
  s.progressText = kit::Text(kit::Box(scene, "Progress", root, kCentre, {0, -40}, {400, 90}), "0%", 64.0f, true,
                             kit::kPrimary);
}

template <class T>
void FillTitled(Scene& scene, Transform* root, const char* title) {
  Transform* panel = &kit::Panel(scene, "Panel", root, kCentre, {0, 0}, {1100, 600})->transform();
  kit::Title(scene, panel, title, kTop, {0, -28});
}

void FillEquipment(Scene& scene, Transform* root, EquipmentUi&) { FillTitled<EquipmentUi>(scene, root, "EQUIPMENT"); }
void FillEquipmentPopup(Scene& scene, Transform* root, EquipmentPopupUi&) { Dialog(scene, root, "ITEM", {600, 480}); }
void FillItemPresent(Scene& scene, Transform* root, ItemPresentScreenUi&) {
  Dialog(scene, root, "NEW ITEM", {600, 480});
}

}  // namespace

void RegisterScreenTemplates() {
  RegisterScreen<MainMenuUi>("MainMenuUi", FillMainMenu);
  RegisterScreen<HudUi>("HudUi", FillHud);
  RegisterScreen<LevelCompleteUi>("LevelCompleteUi", FillLevelComplete);
  RegisterScreen<GameOverUi>("GameOverUi", FillGameOver);
  RegisterScreen<SettingsUi>("SettingsUi", FillSettings);
  RegisterScreen<TutorialUi>("TutorialUi", FillTutorial);
  RegisterScreen<CurrencyContainerUi>("CoinContainerUi", FillCoins);
  RegisterScreen<LoadingScreenUi>("LoadingScreenUi", FillLoading);
  RegisterScreen<NavBarUi>("NavBarUi", FillNavBar);
  RegisterScreen<StoreUi>("StoreUi", FillStore);
  RegisterScreen<UpgradesUi>("UpgradesUi", FillUpgrades);
  RegisterScreen<EquipmentUi>("EquipmentUi", FillEquipment);
  RegisterScreen<EquipmentPopupUi>("EquipmentPopupUi", FillEquipmentPopup);
  RegisterScreen<ItemPresentScreenUi>("ItemPresentScreenUi", FillItemPresent);
  RegisterCoinFlyIcon();
}

}  // namespace game
