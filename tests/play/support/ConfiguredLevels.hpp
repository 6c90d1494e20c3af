#pragma once
// The scene names of every level the shipped game config lists: the tutorial levels, then the rest.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/AssetPaths.hpp"
#include "game/flow/GameConfig.hpp"
#include "game/flow/GameManager.hpp"

namespace testing_support {

inline std::vector<std::string> ConfiguredLevels() {
  std::string error;
  const auto config =
      game::GameConfig::LoadFile((engine::AssetPaths::Root() / game::GameConfig::kAssetPath).string(), &error);
  EXPECT_TRUE(config) << error;
  std::vector<std::string> names;
  if (!config) return names;
  for (const auto& r : config->tutorialLevels) names.push_back(game::GameManager::SceneNameOf(r.path));
  for (const auto& r : config->levels) names.push_back(game::GameManager::SceneNameOf(r.path));
  return names;
}

}  // namespace testing_support
