/*
 * Builds the game's screens in code and registers each as a named template.
 * RegisterScreenTemplates pairs a name with a fill function. When a template is created, the
 * callback from RegisterScreen makes the root with its screen component, lets the fill function
 * add the children and store references to them in the component's fields, and then localizes the
 * finished tree. ResultDialog serves both result screens, and MakeEquipmentButton serves the
 * equipment screen and its popup.
 */
#include "game/ui/ScreenTemplates.hpp"

#include <string>

#include "engine/core/Scene.hpp"
#include "engine/core/Template.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/GridLayoutGroup.hpp"
#include "engine/ui/HorizontalLayoutGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/flow/LoadingScreenUi.hpp"
#include "game/localization/ScreenLabels.hpp"
#include "game/ui/CurrencyContainerUi.hpp"
#include "game/ui/CustomButton.hpp"
#include "game/ui/EquipmentButton.hpp"
#include "game/ui/EquipmentPopupUi.hpp"
#include "game/ui/EquipmentUi.hpp"
#include "game/ui/GameOverUi.hpp"
#include "game/ui/HudUi.hpp"
#include "game/ui/ItemPresentScreenUi.hpp"
#include "game/ui/LevelCompleteUi.hpp"
#include "game/ui/MainMenuUi.hpp"
#include "game/ui/MenuScreenTemplates.hpp"
#include "game/ui/NavBarUi.hpp"
#include "game/ui/RecordEntry.hpp"
#include "game/ui/RecordsContainer.hpp"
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

using namespace uikit::anchors;

/// The screen's root: fills the screens parent and carries the fading group and the screen.
template <class T>
T* ScreenRoot(Scene& scene, Transform* parent, const char* name, Transform*& root) {
  // The caller needs both the component, which is returned, and its transform, which comes back
  // through the root parameter.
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

// T is given explicitly and must match the last parameter of fill, so pairing a screen with
// another screen's fill function does not compile.
template <class T>
void RegisterScreen(const char* name, void (*fill)(Scene&, Transform*, T&)) {
  // The callback keeps the name pointer, not a copy of the text, so the name must outlive the
  // registration. String literals do.
  engine::Templates::Register(name, [name, fill](Scene& scene, Transform* parent, std::string&) {
    Transform* root = nullptr;
    T* screen = ScreenRoot<T>(scene, parent, name, root);
    fill(scene, root, *screen);
    // Comes after fill, because the labels to localize do not exist before it.
    LocalizeScreen(name, *root);
    return &root->gameObject();
  });
}

void FillHud(Scene& scene, Transform* root, HudUi& s) {
  // Joystick base and knob rest together bottom-left, centred on their pivots (the input modes
  // place them by their centres). Siblings, so each moves alone; the knob draws over the base.
  // Nothing here but the back button takes presses: the HUD lies over the full-screen input area.
  auto joystickPart = [&](const char* name, Vector2 size, engine::Color color) {
    engine::RectTransform* part = kit::Box(scene, name, root, {0.0f, 0.0f}, {140, 140}, size);
    // At {140, 140} the base spans 30 to 250 from the corner and the knob 92 to 188, so the two
    // share one centre.
    part->SetPivot(kCentre);
    kit::Paint(part, color)->sprite.name = "disc";
    return &part->gameObject();
  };
  s.joystickBottom = joystickPart("JoystickBottom", {220, 220}, {1.0f, 1.0f, 1.0f, 0.18f});
  // Made second on purpose: the later sibling is drawn on top, so swapping these two lines would
  // put the knob under the base.
  s.joystickTop = joystickPart("JoystickTop", {96, 96}, {1.0f, 1.0f, 1.0f, 0.55f});

  // The tracker template: kept inactive, copied once per target.
  engine::RectTransform* tracker = kit::Box(scene, "TrackerTemplate", root, kCentre, {0, 0}, {56, 56});
  kit::Paint(tracker, engine::Color::white())->sprite.name = "enemy_icon";
  tracker->gameObject().SetActive(false);
  s.trakerPrefab = &tracker->gameObject();

  // The counter row: one icon, copied per enemy by the HUD; the layout keeps the row centred.
  engine::RectTransform* row = kit::Box(scene, "EnemyCounters", root, kTop, {0, -30}, {720, 36});
  auto* layout = row->gameObject().AddComponent<engine::HorizontalLayoutGroup>();
  // With icons 30 wide, 18 of them take 18 * 30 + 17 * 10 = 710 of the row's 720. One more would
  // not fit.
  layout->spacing = 10.0f;
  layout->childAlignment = engine::TextAnchor::MiddleCenter;
  engine::RectTransform* icon = kit::Box(scene, "EnemyCounter", &row->transform(), kCentre, {0, 0}, {30, 30});
  // The colour is read from the screen's own field, so the first icon starts in the HUD's off
  // colour.
  engine::Image* counter = kit::Paint(icon, s.counterOffColor);
  counter->sprite.name = "disc";
  s.enemyCounters = {counter};

  s.backButton = kit::MakeButton(scene, "BackButton", root, "Menu", kTopLeft, {24, -24}, {160, 64}, kit::kSecondary, 32.0f);
  // Both fields refer to one button, so whatever acts through escapeButton reaches the button the
  // player sees.
  s.escapeButton = s.backButton;
}

/// The records table of the result screens: a header, then one row per record with its caption,
/// this match's value, the best value and the new-record tag.
RecordsContainer* RecordsTable(Scene& scene, Transform* panel) {
  engine::RectTransform* table = kit::Box(scene, "Records", panel, kCentre, {0, 5}, {720, 190});
  auto* records = table->gameObject().AddComponent<RecordsContainer>();
  Transform* t = &table->transform();
  // Headers and rows share these offsets, which keeps each heading above its column. The columns
  // are 160 wide, so those at 50 and 210 meet at 130, and the tag at 312 ends at 350, inside the
  // table's half width of 360.
  constexpr float kMatchX = 50.0f, kBestX = 210.0f, kTagX = 312.0f;
  kit::Text(kit::Box(scene, "MatchHeader", t, kCentre, {kMatchX, 62}, {160, 40}), "This match", 26.0f, true, kit::kMuted);
  kit::Text(kit::Box(scene, "BestHeader", t, kCentre, {kBestX, 62}, {160, 40}), "Best", 26.0f, true, kit::kMuted);
  auto row = [&](const char* name, const char* caption, float y) {
    engine::RectTransform* line = kit::Box(scene, name, t, kCentre, {0, y}, {720, 46});
    auto* entry = line->gameObject().AddComponent<RecordEntry>();
    Transform* l = &line->transform();
    // The caption runs from -340 to -40 and so stops just before the match column, which starts at
    // -30.
    kit::Text(kit::Box(scene, "Caption", l, kCentre, {-190, 0}, {300, 48}), caption, 32.0f)->alignment =
        engine::TextAnchor::MiddleLeft;
    entry->entry1 = kit::Text(kit::Box(scene, "Match", l, kCentre, {kMatchX, 0}, {160, 48}), "0", 36.0f);
    entry->entry2 = kit::Text(kit::Box(scene, "Best", l, kCentre, {kBestX, 0}, {160, 48}), "0", 36.0f);
    engine::RectTransform* tag = kit::Box(scene, "NewTag", l, kCentre, {kTagX, 0}, {76, 34});
    kit::Paint(tag, kit::kPrimary);
    kit::Text(kit::Fill(scene, "Caption", &tag->transform()), "NEW", 22.0f, true, kit::kInk)->style =
        engine::TextStyle::Plain;
    // Hidden until RecordEntry::SetEntries reports a new record.
    tag->gameObject().SetActive(false);
    entry->newTag = &tag->gameObject();
    return entry;
  };
  records->totalDamageEntry = row("DamageLine", "Damage", 14);
  records->headshotsEntry = row("CritsLine", "Critical hits", -30);
  records->hitCombosEntry = row("ComboLine", "Best combo", -74);
  return records;
}

/// The dialog both result screens share; fills the records, coin label and continue button.
template <class T>
Transform* ResultDialog(Scene& scene, Transform* root, const char* title, T& s) {
  // T needs no common base class, only fields named records, totalCoins and continueButton with
  // fitting types.
  Transform* panel = Dialog(scene, root, title, {760, 540});
  s.records = RecordsTable(scene, panel);
  // The counter's burst and its floating "+N" start at the label's pivot, which sits at the
  // box's left end, so the fading "+N" stands beside the label's text instead of over it.
  engine::RectTransform* coins = kit::Box(scene, "TotalCoins", panel, kCentre, {0, -128}, {400, 52});
  // Changing the pivot changes which point the position refers to, so the position is set again: a
  // box 400 wide centred on 0 has its left end at -200.
  coins->SetPivot({0.0f, 0.5f});
  coins->SetAnchoredPosition({-200, -128});
  s.totalCoins = kit::Text(coins, "", 44.0f, true, kit::kPrimary);
  s.continueButton = kit::MakeButton(scene, "ContinueButton", panel, "Continue", kBottom, {0, 22}, {300, 84});
  return panel;
}

void FillLevelComplete(Scene& scene, Transform* root, LevelCompleteUi& s) {
  // The shared dialog returns its panel so that this screen can add its level line. The game over
  // screen adds nothing and ignores it.
  Transform* panel = ResultDialog(scene, root, "LEVEL COMPLETE", s);
  s.levelText = kit::Text(kit::Box(scene, "LevelText", panel, kTop, {0, -118}, {600, 48}), "", 38.0f, true, kit::kMuted);
}

void FillGameOver(Scene& scene, Transform* root, GameOverUi& s) { ResultDialog(scene, root, "GAME OVER", s); }

void FillTutorial(Scene& scene, Transform* root, TutorialUi& s) {
  // A panel at the bottom edge rather than a Dialog, which would dim the whole screen.
  Transform* panel = &kit::Panel(scene, "Panel", root, kBottomCentre, {0, 40}, {900, 190})->transform();
  s.tutorialText = kit::Text(kit::Box(scene, "Text", panel, kTop, {0, -16}, {860, 90}), "", 36.0f);
  s.okButton = kit::MakeButton(scene, "OkButton", panel, "OK", kBottom, {0, 22}, {200, 64}, kit::kPrimary, 34.0f);
}

void FillLoading(Scene& scene, Transform* root, LoadingScreenUi& s) {
  // Made first, so that the title and the progress text are drawn over it.
  kit::Paint(kit::Fill(scene, "Backdrop", root), kit::kInk, true);
  kit::Title(scene, root, "Loading", kCentre, {0, 70}, 72.0f);
  s.progressText = kit::Text(kit::Box(scene, "Progress", root, kCentre, {0, -40}, {400, 90}), "0%", 64.0f, true,
                             kit::kPrimary);
}

/// An item's button: a tile with the item's icon, or a question mark while it is not owned.
engine::SceneObject* BuildEquipmentButton(Scene& scene, Transform* parent, std::string&) {
  engine::RectTransform* tile = kit::Box(scene, "EquipmentButton", parent, kCentre, {0, 0}, {96, 96});
  kit::Paint(tile, kit::kPanelEdge);
  // The face is inset by 3 on each side, so the tile behind it shows as a thin border: on a 96
  // tile the face is 90 wide.
  engine::Image* face = kit::Paint(kit::Fill(scene, "Face", &tile->transform(), 3.0f), kit::kInk, true);
  auto* button = tile->gameObject().AddComponent<engine::Button>();
  // The button works on the face, so the border tile is not its target graphic.
  button->targetGraphic = face;
  auto* press = tile->gameObject().AddComponent<CustomButton>();
  press->buttonType = CustomType::SCALE_ANIMATION;
  press->scaleAmount = 0.08f;
  engine::RectTransform* mark = kit::Fill(scene, "QuestionMark", &tile->transform());
  kit::Text(mark, "?", 56.0f, true, kit::kMuted);
  engine::Image* icon = kit::Paint(kit::Fill(scene, "Icon", &tile->transform(), 10.0f), engine::Color::white());
  // Keeps an icon that is not square from being stretched to the tile.
  icon->preserveAspect = true;
  auto* item = tile->gameObject().AddComponent<EquipmentButton>();
  item->mainIcon = icon;
  // Neither the icon nor the mark is hidden here. The component gets both references, so it can
  // switch between them.
  item->questionMark = &mark->gameObject();
  return &tile->gameObject();
}

EquipmentButton* MakeEquipmentButton(Scene& scene, Transform* parent, const char* name, Vector2 anchor, Vector2 at,
                                     float side) {
  // Needed only because the builder has the template signature. The builder never writes to it, so
  // it is not checked.
  std::string error;
  engine::SceneObject* obj = BuildEquipmentButton(scene, parent, error);
  // The builder gives each tile the same name, so the slot's own name is set afterwards.
  obj->name = name;
  auto* rt = obj->GetComponent<engine::RectTransform>();
  // Replaces the builder's centred 96 tile placement. Both anchors and the pivot are the same
  // point, so the size delta is the full size and the position is the offset from that point of
  // the parent.
  rt->SetAnchors(anchor, anchor);
  rt->SetPivot(anchor);
  rt->SetSizeDelta({side, side});
  rt->SetAnchoredPosition(at);
  return obj->GetComponent<EquipmentButton>();
}

void FillEquipment(Scene& scene, Transform* root, EquipmentUi& s) {
  // The figure stands left of centre (the menu camera moves to it); the worn items run down
  // beside it, every item sits in the grid on the right; the navigation bar keeps the bottom.
  struct Slot {
    const char* name;
    const char* caption;
    engine::Ref<EquipmentButton> EquipmentUi::*field;
  };
  // One row per worn item. The member pointer says which field of the screen receives the button,
  // so a single loop can fill five different fields.
  const Slot slots[] = {{"HatSlot", "Hat", &EquipmentUi::hatButton},
                        {"ArmorSlot", "Armour", &EquipmentUi::armorButton},
                        {"BowSlot", "Bow", &EquipmentUi::bowButton},
                        {"GloveSlot", "Gloves", &EquipmentUi::gloveButton},
                        {"ShoeSlot", "Shoes", &EquipmentUi::shoeButton}};
  engine::RectTransform* column = kit::Box(scene, "Slots", root, kLeft, {30, 10}, {190, 500});
  // The bound must match the number of rows in the table above. y runs 200, 100, 0, -100, -200,
  // and the top slot, 84 high, reaches 242 within the column's half height of 250.
  for (int i = 0; i < 5; ++i) {
    const float y = 200.0f - 100.0f * static_cast<float>(i);
    // For i = 1 this writes s.armorButton.
    s.*(slots[i].field) = MakeEquipmentButton(scene, &column->transform(), slots[i].name, kLeft, {0, y}, 84.0f);
    // The slot is 84 wide, so starting at 94 leaves a gap of 10 before the caption.
    kit::Text(kit::Box(scene, std::string(slots[i].name) + "Caption", &column->transform(), kLeft, {94, y}, {100, 40}),
              slots[i].caption, 24.0f,
              true, kit::kMuted)
        ->alignment = engine::TextAnchor::MiddleLeft;
  }
  Transform* panel = &kit::Panel(scene, "Panel", root, kRight, {-30, 10}, {560, 500})->transform();
  kit::Title(scene, panel, "EQUIPMENT", kTop, {0, -10}, 44.0f);
  engine::RectTransform* grid = kit::Box(scene, "Grid", panel, kTop, {0, -86}, {500, 400});
  auto* layout = grid->gameObject().AddComponent<engine::GridLayoutGroup>();
  // Five columns take 5 * 88 + 4 * 10 = 480 of the grid's 500 width, and four rows take 382 of its
  // 400 height. A fifth row, so more than 20 items, would run past the bottom.
  layout->cellSize = {88, 88};
  layout->spacing = {10, 10};
  layout->constraint = engine::GridConstraint::FixedColumnCount;
  layout->constraintCount = 5;
  layout->childAlignment = engine::TextAnchor::UpperCenter;
  // The grid is handed over empty; no item buttons are created here.
  s.equipmentButtonsContainer = &grid->transform();
  s.returnButton = kit::MakeButton(scene, "BackButton", root, "Back", kTopLeft, {24, -24}, {160, 64}, kit::kSecondary,
                                   32.0f);  s.escapeButton = s.returnButton;
}

void FillEquipmentPopup(Scene& scene, Transform* root, EquipmentPopupUi& s) {
  // The title is empty because the item's name has its own label below the icon.
  Transform* panel = Dialog(scene, root, "", {620, 500});
  // Measured down from the panel's top, the icon ends at 186, the name runs from 196 to 252 and
  // the description from 256 to 356. The buttons begin at 386, so a taller part would run into the
  // next one.
  s.equipmentIcon = MakeEquipmentButton(scene, panel, "Icon", kTop, {0, -36}, 150.0f);
  s.equipmentName = kit::Text(kit::Box(scene, "Name", panel, kTop, {0, -196}, {560, 56}), "", 44.0f);
  engine::Label* description =
      kit::Text(kit::Box(scene, "Description", panel, kTop, {0, -256}, {540, 100}), "", 28.0f, false, kit::kMuted);
  description->wrap = true;
  description->alignment = engine::TextAnchor::UpperCenter;
  s.equipmentDescription = description;
  // Equip, unequip and buy lie on the same spot and none is hidden here, so the popup must keep
  // only one of them active at a time.
  s.equipButton = &kit::MakeButton(scene, "EquipButton", panel, "Equip", kBottom, {0, 30}, {260, 84})->gameObject();
  s.unequipButton =
      &kit::MakeButton(scene, "UnequipButton", panel, "Unequip", kBottom, {0, 30}, {260, 84}, kit::kSecondary)->gameObject();
  s.buyButton = kit::MakeButton(scene, "BuyButton", panel, "", kBottom, {0, 30}, {260, 84});
  // MakeButton creates the caption inside the button, so the label is looked up among the
  // children. It starts empty and is kept in buyText for the price or other text to be set.
  s.buyText = s.buyButton->gameObject().GetComponentInChildren<engine::Label>();
  s.closeButton = kit::MakeButton(scene, "CloseButton", panel, "X", kTopRight, {-16, -16}, {64, 64}, kit::kSecondary);
  s.escapeButton = s.closeButton;
}

void FillItemPresent(Scene& scene, Transform* root, ItemPresentScreenUi& s) {
  // The whole screen is the tap that continues; the dialog only shows the item.
  engine::RectTransform* tap = kit::Fill(scene, "Tap", root);
  // Made before the card, so the card is drawn over it while the tap area still covers the whole
  // screen.
  kit::Paint(tap, kit::kShade, true);
  s.continueButton = tap->gameObject().AddComponent<engine::Button>();
  s.escapeButton = s.continueButton;
  engine::RectTransform* card = kit::Panel(scene, "Panel", root, kCentre, {0, 0}, {560, 460});
  card->gameObject().GetComponent<engine::Image>()->raycastTarget = false;  // a tap on it continues too
  Transform* panel = &card->transform();
  kit::Title(scene, panel, "NEW ITEM!", kTop, {0, -24}, 56.0f);
  engine::Image* icon = kit::Paint(kit::Box(scene, "Icon", panel, kCentre, {0, -10}, {220, 220}), engine::Color::white());
  icon->preserveAspect = true;
  s.mainIcon = icon;
  engine::RectTransform* hint = kit::Box(scene, "TapToContinue", panel, kBottom, {0, 26}, {500, 50});
  kit::Text(hint, "Tap to continue", 32.0f, true, kit::kMuted);
  // Kept as an object rather than a label, so the whole hint can be switched on and off.
  s.tapToContinue = &hint->gameObject();
}

}  // namespace

// Each name serves twice, as the template's key and as the name passed to LocalizeScreen, so a
// renamed screen must be changed for both uses.
void RegisterScreenTemplates() {
  RegisterScreen<MainMenuUi>("MainMenuUi", FillMainMenu);
  RegisterScreen<HudUi>("HudUi", FillHud);
  RegisterScreen<LevelCompleteUi>("LevelCompleteUi", FillLevelComplete);
  RegisterScreen<GameOverUi>("GameOverUi", FillGameOver);
  RegisterScreen<SettingsUi>("SettingsUi", FillSettings);
  RegisterScreen<TutorialUi>("TutorialUi", FillTutorial);
  // The registered name differs from the class name here, so the template has to be requested as
  // "CoinContainerUi".
  RegisterScreen<CurrencyContainerUi>("CoinContainerUi", FillCoins);
  RegisterScreen<LoadingScreenUi>("LoadingScreenUi", FillLoading);
  RegisterScreen<NavBarUi>("NavBarUi", FillNavBar);
  RegisterScreen<StoreUi>("StoreUi", FillStore);
  RegisterScreen<UpgradesUi>("UpgradesUi", FillUpgrades);
  RegisterScreen<EquipmentUi>("EquipmentUi", FillEquipment);
  RegisterScreen<EquipmentPopupUi>("EquipmentPopupUi", FillEquipmentPopup);
  RegisterScreen<ItemPresentScreenUi>("ItemPresentScreenUi", FillItemPresent);
  // Registered directly, because an item button is no screen: it gets no full-size root, no fading
  // group and no localization step.
  engine::Templates::Register("EquipmentButton", BuildEquipmentButton);
  RegisterCoinFlyIcon();
}

}  // namespace game
