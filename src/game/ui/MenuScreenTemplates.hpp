#pragma once
// The menu side's screen templates (main menu, navigation bar, settings, store, upgrades, the
// coin counter) and the coin counter's flying icon "CoinFlyIcon". ScreenTemplates registers the
// screens under their registry names.
namespace engine {
class Scene;
class Transform;
}  // namespace engine

namespace game {

class CurrencyContainerUi;
class MainMenuUi;
class NavBarUi;
class SettingsUi;
class StoreUi;
class UpgradesUi;

inline constexpr const char* kCoinFlyIconTemplate = "CoinFlyIcon";

void FillMainMenu(engine::Scene& scene, engine::Transform* root, MainMenuUi& s);
void FillNavBar(engine::Scene& scene, engine::Transform* root, NavBarUi& s);
void FillSettings(engine::Scene& scene, engine::Transform* root, SettingsUi& s);
void FillStore(engine::Scene& scene, engine::Transform* root, StoreUi& s);
void FillUpgrades(engine::Scene& scene, engine::Transform* root, UpgradesUi& s);
void FillCoins(engine::Scene& scene, engine::Transform* root, CurrencyContainerUi& s);
/// Registers the flying coin icon's template (again: harmless).
void RegisterCoinFlyIcon();

}  // namespace game
