#pragma once

namespace game {

/// Registers the enemy behaviours (Bot, BotArcher, BotArcherBoss) by name for scene and
/// template files, and the archer figures they drive ("figure_enemy_archer", "figure_boss").
void RegisterBotComponents();

}  // namespace game
