/*
 * Gathers the registration calls of the game's areas into one function, so a caller needs a single
 * call before it loads anything. Areas with a registration function of their own are called by
 * name, while a group of flow types and most of the UI screens and controls are listed directly in
 * two macro calls. The function takes nothing, returns nothing and branches on nothing, so each
 * call registers the same set.
 */
#include "game/GameComponents.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "game/bots/BotComponents.hpp"
#include "game/combat/CombatComponents.hpp"
#include "game/combat/FigureBuilder.hpp"
#include "game/combat/RagdollComponents.hpp"
#include "game/effects/EffectsComponents.hpp"
#include "game/flow/BrellowSplashScreen.hpp"
#include "game/flow/FlowComponents.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/LoadingScreenUi.hpp"
#include "game/flow/MenuScene.hpp"
#include "game/flow/SplashPresentation.hpp"
#include "game/input/InputComponents.hpp"
#include "game/profile/CustomizationComponents.hpp"
#include "game/profile/ProfileComponents.hpp"
#include "game/localization/LocalizationComponents.hpp"
#include "game/ui/BaseScreenUi.hpp"
#include "game/ui/CurrencyContainerUi.hpp"
#include "game/ui/CustomButton.hpp"
#include "game/ui/EquipmentPopupUi.hpp"
#include "game/ui/EquipmentUi.hpp"
#include "game/ui/GameOverUi.hpp"
#include "game/ui/GameUi.hpp"
#include "game/ui/HudUi.hpp"
#include "game/ui/ItemPresentScreenUi.hpp"
#include "game/ui/LevelCompleteUi.hpp"
#include "game/ui/MainMenuUi.hpp"
#include "game/ui/NavBarUi.hpp"
#include "game/ui/ResultScreenComponents.hpp"
#include "game/ui/GameIcons.hpp"
#include "game/combat/AimMarkerSprites.hpp"
#include "game/ui/ScreenTemplates.hpp"
#include "game/ui/SettingsUi.hpp"
#include "game/ui/StoreUi.hpp"
#include "game/ui/TutorialUi.hpp"
#include "game/ui/UIGrayscale.hpp"
#include "game/ui/UpgradesUi.hpp"
#include "game/world/DoorComponents.hpp"
#include "game/world/WorldComponents.hpp"
#include "game/hazards/HazardComponents.hpp"
#include "game/decor/DecorComponents.hpp"
#include "game/freeroam/FreeRoamComponents.hpp"

namespace game {

// A component type added to the game has to be reachable from here, either through its area's own
// function or by name in one of the two macro lists below. It reports no result, so a caller can't
// tell from it whether a type was left out.
void RegisterGameComponents() {
  RegisterFlowComponents();
  RegisterCombatComponents();
  RegisterRagdollComponents();
  RegisterFigureTemplates();
  RegisterBotComponents();
  RegisterEffectsComponents();
  RegisterWorldComponents();
  RegisterDoorAndCoinComponents();
  RegisterInputComponents();
  RegisterProfileComponents();
  RegisterLocalizationComponents();
  // Types listed by name here rely on their headers being included above, unlike those registered
  // inside an area's own function.
  ENGINE_REGISTER_COMPONENTS(GameManager, LoadingScreenUi, MenuScene, Brellow::BrellowSplashScreen,
                             Brellow::SplashPresentation);
  ENGINE_REGISTER_COMPONENTS(GameUi, BaseScreenUi, CustomButton, UIGrayscale, MainMenuUi, HudUi, LevelCompleteUi,
                             GameOverUi, SettingsUi, TutorialUi, CurrencyContainerUi, NavBarUi, StoreUi, UpgradesUi,
                             EquipmentUi, EquipmentPopupUi, ItemPresentScreenUi);
  RegisterResultScreenComponents();
  RegisterCustomizationComponents();
  RegisterScreenTemplates();
  RegisterGameIcons();
  RegisterAimMarkerSprites();
  RegisterHazardComponents();
  RegisterDecorComponents();
  RegisterFreeRoamComponents();
}

}  // namespace game
