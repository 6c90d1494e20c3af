#include "game/bots/BotComponents.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "game/bots/Bot.hpp"
#include "game/bots/BotArcher.hpp"
#include "game/bots/BotArcherBoss.hpp"
#include "game/bots/EnemyArcherFigure.hpp"

namespace game {

void RegisterBotComponents() {
  ENGINE_REGISTER_COMPONENTS(Bot, BotArcher, BotArcherBoss);
  RegisterEnemyArcherTemplates();
}

}  // namespace game
