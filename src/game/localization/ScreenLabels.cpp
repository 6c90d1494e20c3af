/*
 * Connects the labels of code-built screens to string IDs through one constant table.
 * LocalizeScreen goes through the table for the rows of the given screen, finds each label below
 * the root by its path, sets up shrinking, and gives it a LocalizerTMP that fills in the text. The
 * label's font size and offsets must already be set when it is called, because the shrink limits
 * and the side margin are derived from them.
 */
#include "game/localization/ScreenLabels.hpp"

#include <cstdio>

#include "engine/core/SceneObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/localization/LocalizerTMP.hpp"

namespace game {

namespace {
// Applied on the left and on the right, so a box that is 200 wide leaves 180 for its text.
constexpr float kSideMargin = 10.0f;  // canvas units

// Rows of one screen need not stand together, since LocalizeScreen scans the whole table. Screen
// names are compared exactly, and an ID may serve several labels, as "Generic.Continue" does.
// Renaming an object in a screen means changing its path here too, or the row is reported and
// skipped.
constexpr ScreenLabel kRows[] = {
    {"MainMenuUi", "PlayButton/Caption", "MainMenu.Play"},
    {"MainMenuUi", "SettingsButton/Caption", "MainMenu.Settings"},
    {"HudUi", "BackButton/Caption", "Generic.Menu"},
    {"LevelCompleteUi", "Panel/Title", "LevelComplete.Title"},
    {"LevelCompleteUi", "Panel/ContinueButton/Caption", "Generic.Continue"},
    {"GameOverUi", "Panel/Title", "GameOver.Title"},
    {"GameOverUi", "Panel/ContinueButton/Caption", "Generic.Continue"},
    {"SettingsUi", "Panel/Title", "Settings.Title"},
    {"SettingsUi", "Panel/TutorialButton/Caption", "Settings.PlayTutorial"},
    {"SettingsUi", "Panel/CloseButton/Caption", "Generic.Close"},
    {"LoadingScreenUi", "Title", "Generic.Loading"},
    {"StoreUi", "Panel/Title", "Store.Title"},
    {"UpgradesUi", "Panel/Title", "Upgrades.Title"},
    {"EquipmentUi", "Panel/Title", "Equipment.Title"},
    {"ItemPresentScreenUi", "Panel/Title", "ItemPresent.Title"},
    {"MainMenuUi", "QuitButton/Caption", "MainMenu.Quit"},
    {"MainMenuUi", "EquipmentButton/Caption", "MainMenu.Equipment"},
    {"MainMenuUi", "FreeRoamButton/Caption", "MainMenu.FreeRoam"},
    {"NavBarUi", "Bar/EquipmentTab/Caption", "NavBar.Equipment"},
    {"NavBarUi", "Bar/MainTab/Caption", "NavBar.Main"},
    {"NavBarUi", "Bar/UpgradesTab/Caption", "NavBar.Upgrades"},
    {"NavBarUi", "Bar/StoreTab/Caption", "NavBar.Store"},
    {"NavBarUi", "Bar/ComingSoonTab/Caption", "NavBar.ComingSoon"},
    {"NavBarUi", "Bar/UpgradesTab/New/Caption", "Generic.New"},
    {"SettingsUi", "Panel/Music/Caption", "Settings.Music"},
    {"SettingsUi", "Panel/Effects/Caption", "Settings.Effects"},
    {"SettingsUi", "Panel/Vibration/Caption", "Settings.Vibration"},
    {"SettingsUi", "Panel/PrivacyButton/Caption", "Settings.Privacy"},
    {"StoreUi", "Panel/Line", "Store.ComingSoon"},
    {"UpgradesUi", "Panel/Line", "Upgrades.ComingSoon"},
    {"LevelCompleteUi", "Panel/Records/MatchHeader", "Records.ThisMatch"},
    {"LevelCompleteUi", "Panel/Records/BestHeader", "Records.Best"},
    {"LevelCompleteUi", "Panel/Records/DamageLine/Caption", "Records.Damage"},
    {"LevelCompleteUi", "Panel/Records/CritsLine/Caption", "Records.Headshots"},
    {"LevelCompleteUi", "Panel/Records/ComboLine/Caption", "Records.HitCombos"},
    {"LevelCompleteUi", "Panel/Records/DamageLine/NewTag/Caption", "Generic.New"},
    {"LevelCompleteUi", "Panel/Records/CritsLine/NewTag/Caption", "Generic.New"},
    {"LevelCompleteUi", "Panel/Records/ComboLine/NewTag/Caption", "Generic.New"},
    {"GameOverUi", "Panel/Records/MatchHeader", "Records.ThisMatch"},
    {"GameOverUi", "Panel/Records/BestHeader", "Records.Best"},
    {"GameOverUi", "Panel/Records/DamageLine/Caption", "Records.Damage"},
    {"GameOverUi", "Panel/Records/CritsLine/Caption", "Records.Headshots"},
    {"GameOverUi", "Panel/Records/ComboLine/Caption", "Records.HitCombos"},
    {"GameOverUi", "Panel/Records/DamageLine/NewTag/Caption", "Generic.New"},
    {"GameOverUi", "Panel/Records/CritsLine/NewTag/Caption", "Generic.New"},
    {"GameOverUi", "Panel/Records/ComboLine/NewTag/Caption", "Generic.New"},
    {"EquipmentUi", "BackButton/Caption", "Generic.Back"},
    {"EquipmentUi", "Slots/HatSlotCaption", "Equipment.Hat"},
    {"EquipmentUi", "Slots/ArmorSlotCaption", "Equipment.Armour"},
    {"EquipmentUi", "Slots/BowSlotCaption", "Equipment.Bow"},
    {"EquipmentUi", "Slots/GloveSlotCaption", "Equipment.Glove"},
    {"EquipmentUi", "Slots/ShoeSlotCaption", "Equipment.Shoe"},
    {"EquipmentPopupUi", "Panel/EquipButton/Caption", "Equipment.Equip"},
    {"EquipmentPopupUi", "Panel/UnequipButton/Caption", "Equipment.Unequip"},
    {"ItemPresentScreenUi", "Panel/TapToContinue", "ItemPresent.TapToContinue"},
    {"TutorialUi", "Panel/OkButton/Caption", "Generic.Ok"},
};
}  // namespace

// The span views a constant array that lives as long as the program, so callers may keep it.
std::span<const ScreenLabel> ScreenLabels() { return kRows; }

void LocalizeScreen(std::string_view screen, engine::Transform& root) {
  for (const ScreenLabel& row : kRows) {
    if (row.screen != screen) continue;
    engine::Transform* at = root.Find(row.path);
    // A path that leads nowhere and an object without a Label are handled alike: both give null
    // and end in the message below.
    engine::Label* label = at ? at->gameObject().GetComponent<engine::Label>() : nullptr;
    if (!label) {
      std::fprintf(stderr, "localization: %s has no label at '%s' for '%s'\n", row.screen, row.path, row.locId);
      // Goes on with the next row, so one wrong path does not leave the rest of the screen without
      // its texts.
      continue;
    }
    // A shrunk text keeps clear of the sides of a box it fills (a button's face).
    auto* rect = label->gameObject().GetComponent<engine::RectTransform>();
    // True when the box is stretched over its parent's full width with no inset. The exact
    // comparison with zero also keeps a second call from adding the margin again, since the
    // offsets are then 10 and -10. Labels with their own horizontal layout are left as they are.
    if (rect && rect->anchorMin().x == 0.0f && rect->anchorMax().x == 1.0f && rect->offsetMin().x == 0.0f &&
        rect->offsetMax().x == 0.0f) {
      // Just the x offsets change; y is passed back as it was, so the height of the box stays the
      // same.
      rect->SetOffsetMin({kSideMargin, rect->offsetMin().y});
      rect->SetOffsetMax({-kSideMargin, rect->offsetMax().y});
    }
    label->autoSize = true;
    // The size the label was laid out with becomes the upper limit, so text may shrink but not
    // grow: a label of size 40 ranges from 20 to 40.
    label->fontSizeMax = label->fontSize;
    label->fontSizeMin = label->fontSize * 0.5f;
    auto* localizer = label->gameObject().GetComponent<LocalizerTMP>();
    // An existing localizer is reused, so localizing the same screen again does not stack a second
    // one on the label.
    if (!localizer) localizer = label->gameObject().AddComponent<LocalizerTMP>();
    // Has to be set before Apply, which looks the text up by this ID.
    localizer->locId = row.locId;
    // An active one woke before it knew its ID; a hidden one (a "NEW" tag) is right when shown.
    localizer->Apply();
  }
}

}  // namespace game
