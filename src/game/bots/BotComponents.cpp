/*
 * Registers the enemy behaviours and their two projectile types as components, then has the archer
 * and the other enemy figures register their templates; a behaviour left out of both lists here is
 * not registered by this function.
 */
#include "game/bots/BotComponents.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "game/bots/Bot.hpp"
#include "game/bots/BotArcher.hpp"
#include "game/bots/BotArcherBoss.hpp"
#include "game/bots/BotFlyer.hpp"
#include "game/bots/BotGolem.hpp"
#include "game/bots/BotPlagueDr.hpp"
#include "game/bots/BotWalker.hpp"
#include "game/bots/GolemRockProjectile.hpp"
#include "game/bots/LinearProjectile.hpp"
#include "game/bots/EnemyArcherFigure.hpp"
#include "game/bots/EnemyFigures.hpp"

namespace game {

void RegisterBotComponents() {
  ENGINE_REGISTER_COMPONENTS(Bot, BotArcher, BotArcherBoss);
  ENGINE_REGISTER_COMPONENTS(BotWalker, BotFlyer, BotGolem, BotPlagueDr, GolemRockProjectile, LinearProjectile);
  RegisterEnemyArcherTemplates();
  RegisterEnemyFigureTemplates();
}

}  // namespace game
