/*
 * Builds the object trees of the menu screens in code and stores their working parts in the screen
 * components. A Fill function receives an existing root and component, creates panels, text and
 * buttons under that root with the uikit helpers, and assigns the references the component will
 * use. It binds no clicks: a component does that from its own fields, as MainMenuUi does in Awake,
 * so the references must be filled before then. The flying coin is a separate named template,
 * which the coin screen refers to by name.
 */
#include "game/ui/MenuScreenTemplates.hpp"

#include <string>

#include "engine/core/Scene.hpp"
#include "engine/core/Template.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/ui/CurrencyContainerUi.hpp"
#include "game/ui/CustomButton.hpp"
#include "game/ui/GameIcons.hpp"
#include "game/ui/MainMenuUi.hpp"
#include "game/ui/NavBarUi.hpp"
#include "game/ui/SettingsUi.hpp"
#include "game/ui/StoreUi.hpp"
#include "game/ui/UIGrayscale.hpp"
#include "game/ui/UiKit.hpp"
#include "game/ui/UpgradesUi.hpp"

namespace game {
namespace {

using engine::Scene;
using engine::Transform;
using engine::Vector2;
namespace kit = uikit;

using namespace uikit::anchors;
// Also the base for the main menu's lower buttons, so a change here moves them along with the bar.
constexpr float kNavBarHeight = 96.0f;

// A square image painted white, so the sprite keeps its own colours; a sprite that is not square
// is fitted without stretching.
engine::Image* Icon(Scene& scene, Transform* parent, const char* name, const char* sprite, Vector2 anchor,
                    Vector2 at, float side) {
  engine::Image* image = kit::Paint(kit::Box(scene, name, parent, anchor, at, {side, side}), engine::Color::white());
  image->sprite.name = sprite;
  image->preserveAspect = true;
  return image;
}

/// One tab of the bar: the sprite-swapping face, the caption, the grey-out.
engine::Button* Tab(Scene& scene, Transform* bar, const char* name, const char* caption, float x) {
  // Tabs are 236 wide and placed 256 apart, which leaves 20 between neighbours. With 10 below and
  // a height of 76 they stay inside the bar's 96.
  engine::RectTransform* box = kit::Box(scene, name, bar, kBottom, {x, 10}, {236, 76});
  engine::Image* face = kit::Paint(box, engine::Color::white(), true);
  face->sprite.name = kTabOffSprite;
  auto* button = box->gameObject().AddComponent<engine::Button>();
  button->targetGraphic = face;
  // The active tab is disabled so it cannot be pressed again; it shows by its sprite, not a tint.
  button->disabledColor = engine::Color::white();
  auto* press = box->gameObject().AddComponent<CustomButton>();
  press->buttonType = CustomType::SCALE_ANIMATION;
  press->scaleAmount = 0.06f;
  kit::Text(kit::Fill(scene, "Caption", &box->transform()), caption, 30.0f);
  // Comes after the caption is made, so the children to set up already exist.
  box->gameObject().AddComponent<UIGrayscale>()->SetupChildren();
  return button;
}

/// A settings row: the caption on the left, a button on the right whose caption is the value.
engine::Label* ToggleRow(Scene& scene, Transform* panel, const char* name, const char* caption, float y,
                         engine::Ref<engine::Button>& button) {
  engine::RectTransform* row = kit::Box(scene, name, panel, kTop, {0, y}, {560, 64});
  kit::Text(kit::Box(scene, "Caption", &row->transform(), kLeft, {10, 0}, {300, 64}), caption, 36.0f)->alignment =
      engine::TextAnchor::MiddleLeft;
  // The button goes out through the reference parameter and its label through the return value.
  // The caption starts empty because the value is written later.
  button = kit::MakeButton(scene, "Toggle", &row->transform(), "", kRight, {-10, 0}, {180, 64}, kit::kSecondary, 32.0f);
  return button->gameObject().GetComponentInChildren<engine::Label>();
}

/// The store and upgrades screens: a titled panel with one line, clear of the bar and the coins.
void InfoPanel(Scene& scene, Transform* root, const char* title, const char* line) {
  Transform* panel = &kit::Panel(scene, "Panel", root, kCentre, {0, 30}, {1100, 470})->transform();
  kit::Title(scene, panel, title, kTop, {0, -28});
  engine::Label* text = kit::Text(kit::Box(scene, "Line", panel, kCentre, {0, -20}, {900, 160}), line, 36.0f, false,
                                  kit::kMuted);
  // Lets a long sentence break within the 900-wide box instead of running on in one line.
  text->wrap = true;
}

}  // namespace

void FillMainMenu(Scene& scene, Transform* root, MainMenuUi& s) {
  kit::Title(scene, root, "BLINKBOW", kTop, {0, -120}, 110.0f);
  engine::RectTransform* level = kit::Box(scene, "LevelText", root, kTop, {0, -250}, {600, 60});
  s.levelText = kit::Text(level, "Level 1", 44.0f, true, kit::kMuted);
  // The offset is 96 + 50 = 146, which keeps the button above the navigation bar.
  s.playButton = kit::MakeButton(scene, "PlayButton", root, "PLAY", kBottom, {0, kNavBarHeight + 50}, {360, 110},
                                 kit::kPrimary, 64.0f);
  s.equipmentButton = kit::MakeButton(scene, "EquipmentButton", root, "Equipment", kBottomLeft,
                                      {40, kNavBarHeight + 60}, {260, 84}, kit::kSecondary, 34.0f);
  s.settingsButton =
      kit::MakeButton(scene, "SettingsButton", root, "Settings", kTopRight, {-28, -28}, {200, 64}, kit::kSecondary, 30.0f);
  s.quitButton = kit::MakeButton(scene, "QuitButton", root, "Quit", kTopLeft, {28, -28}, {160, 64}, kit::kSecondary, 30.0f);
  // The anchor is the bottom right corner, so the negative x pulls the button inward; it sits at
  // the same height as the equipment button on the left.
  s.freeRoamButton = kit::MakeButton(scene, "FreeRoamButton", root, "Free roam", {1.0f, 0.0f}, {-40, kNavBarHeight + 60},
                                     {220, 72}, kit::kSecondary, 30.0f);
}

void FillNavBar(Scene& scene, Transform* root, NavBarUi& s) {
  Transform* bar = &kit::Panel(scene, "Bar", root, kBottom, {0, 0}, {1280, kNavBarHeight})->transform();
  s.onButtonSprite.name = kTabOnSprite;
  s.offButtonSprite.name = kTabOffSprite;
  // The order must match NavBarUi::ButtonType, because the buttons are looked up by that enum, as
  // with UPGRADES just below. A tab added or moved here needs the same change there.
  s.buttons = {Tab(scene, bar, "EquipmentTab", "Gear", -512), Tab(scene, bar, "MainTab", "Home", -256),
               Tab(scene, bar, "UpgradesTab", "Upgrades", 0), Tab(scene, bar, "StoreTab", "Store", 256),
               Tab(scene, bar, "ComingSoonTab", "Soon", 512)};

  Transform* upgrades = &s.buttons[static_cast<size_t>(NavBarUi::ButtonType::UPGRADES)]->transform();
  // The lock and the badge are children of the upgrades tab and move with it. Their positive y
  // offset lifts them past the tab's top edge, at opposite corners.
  engine::RectTransform* lock = kit::Box(scene, "Locked", upgrades, kTopRight, {6, 18}, {120, 36});
  kit::Paint(lock, kit::kInk);
  Icon(scene, &lock->transform(), "Padlock", kLockSprite, kLeft, {4, 0}, 30.0f);
  s.levelUnlockText = {kit::Text(kit::Box(scene, "Level", &lock->transform(), kRight, {-4, 0}, {84, 34}), "LEVEL 5",
                                 20.0f, true, kit::kPrimary)};
  // The whole pill is kept, not just its text, so the padlock and the level caption can be
  // switched together.
  s.lockedConatiner = &lock->gameObject();
  engine::RectTransform* badge = kit::Box(scene, "New", upgrades, kTopLeft, {-6, 18}, {70, 34});
  kit::Paint(badge, kit::kPrimary);
  kit::Text(kit::Fill(scene, "Caption", &badge->transform()), "NEW", 22.0f, true, kit::kInk)->style =
      engine::TextStyle::Plain;
  s.newBadge = &badge->gameObject();
}

void FillSettings(Scene& scene, Transform* root, SettingsUi& s) {
  Transform* panel = kit::Dialog(scene, root, "SETTINGS", {680, 690});
  // The toggle rows are 70 apart and 64 high, leaving 6 between them; the wide buttons below use
  // steps of 72. A new row means moving those beneath it and checking the dialog's height.
  s.musicText = ToggleRow(scene, panel, "Music", "Music", -115, s.musicButton);
  s.sfxText = ToggleRow(scene, panel, "Effects", "Sound effects", -185, s.sfxButton);
  s.vibrationText = ToggleRow(scene, panel, "Vibration", "Vibration", -255, s.vibrationButton);
  s.controlsButton = kit::MakeButton(scene, "ControlsButton", panel, "", kTop, {0, -330}, {560, 64}, kit::kSecondary, 34.0f);
  // MakeButton returns the button, so its caption has to be fetched from the children to be
  // rewritten later.
  s.controlsText = s.controlsButton->gameObject().GetComponentInChildren<engine::Label>();
  s.languageButton = kit::MakeButton(scene, "LanguageButton", panel, "Language", kTop, {0, -402}, {560, 64},
                                     kit::kSecondary, 34.0f);
  s.languageText = s.languageButton->gameObject().GetComponentInChildren<engine::Label>();
  s.languageText->autoSize = true;
  // The upper limit equals the size the button was made with, so a short caption looks like its
  // neighbours, while a longer one may shrink down to 18.
  s.languageText->fontSizeMax = 34.0f;
  s.languageText->fontSizeMin = 18.0f;
  s.tutorialButton =
      kit::MakeButton(scene, "TutorialButton", panel, "Play tutorial", kTop, {0, -474}, {560, 64}, kit::kSecondary, 34.0f);
  // This field holds the scene object rather than the Button, hence the address of gameObject().
  s.gdprButton = &kit::MakeButton(scene, "PrivacyButton", panel, "Privacy", kBottomLeft, {24, 24}, {180, 64},
                                  kit::kSecondary, 28.0f)
                      ->gameObject();
  s.closeButton = kit::MakeButton(scene, "CloseButton", panel, "Close", kBottom, {0, 24}, {260, 80});
  // Both references name one button, so escape and Close lead to the same click handlers.
  s.escapeButton = s.closeButton;
}

// The component parameter is unnamed because the panel is fixed text with no parts to hand over.
void FillStore(Scene& scene, Transform* root, StoreUi&) {
  InfoPanel(scene, root, "STORE", "Coin packs and bundles are on their way. Keep collecting coins in the levels!");
}

void FillUpgrades(Scene& scene, Transform* root, UpgradesUi&) {
  InfoPanel(scene, root, "UPGRADES", "Stronger shots and longer teleports are coming soon.");
}

void FillCoins(Scene& scene, Transform* root, CurrencyContainerUi& s) {
  // The balance pill sits at the top centre; nothing here takes presses.
  engine::RectTransform* pill = kit::Box(scene, "Pill", root, kTop, {0, -24}, {260, 64});
  kit::Paint(pill, kit::kPanel);
  s.toVisualAnchor = &Icon(scene, &pill->transform(), "CoinIcon", kCoinSprite, kLeft, {10, 0}, 48.0f)->transform();
  engine::Label* amount = kit::Text(kit::Box(scene, "Amount", &pill->transform(), kRight, {-16, 0}, {180, 60}), "0", 36.0f);
  // Right alignment keeps the last digit in place while a growing balance extends to the left,
  // towards the coin.
  amount->alignment = engine::TextAnchor::MiddleRight;
  s.currencyText = amount;
  // Parented to the root rather than the pill, so it is placed from the middle of the screen.
  engine::Label* floating =
      kit::Text(kit::Box(scene, "FloatingAmount", root, kCentre, {0, 0}, {320, 70}), "", 54.0f, true, kit::kPrimary);
  // Only the alpha is cleared: the label starts invisible but keeps its colour, and raising the
  // alpha is enough to show it.
  floating->color.a = 0.0f;
  s.floatingAmount = floating;
  // Refers to the template by name, so RegisterCoinFlyIcon must have run before a coin is created
  // from it.
  s.visualClone.name = kCoinFlyIconTemplate;
}

// Registers a builder, not an object: the lambda runs for a requested copy and returns the root of
// a new 44 x 44 coin image under the given parent.
void RegisterCoinFlyIcon() {
  engine::Templates::Register(kCoinFlyIconTemplate, [](Scene& scene, Transform* parent, std::string&) {
    engine::RectTransform* box = kit::Box(scene, kCoinFlyIconTemplate, parent, kCentre, {0, 0}, {44, 44});
    // With the pivot in the middle, a position given to the coin is that of its centre, and
    // scaling leaves the centre in place.
    box->SetPivot(kCentre);
    engine::Image* image = kit::Paint(box, engine::Color::white());
    image->sprite.name = kCoinSprite;
    return &box->gameObject();
  });
}

}  // namespace game
