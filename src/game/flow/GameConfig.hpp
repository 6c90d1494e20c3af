#pragma once
// The level lists and the rule that picks the level to play from the player's progress.
//
// File form (assets/config/GameConfig.json): each entry is a scene name, standing for
// scenes/NAME.json, or {"name": ..., "path": ...} for a scene stored elsewhere.
//   {"tutorialLevels": ["Tutorial"], "levels": ["Level 1", {"name": "Boss", "path": "scenes/b.json"}]}
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Fields.hpp"
#include "game/flow/SceneReference.hpp"

namespace game {

class GameConfig {
 public:
  static constexpr const char* kAssetPath = "config/GameConfig.json";

  std::vector<SceneReference> tutorialLevels;  // played first, in order, once each
  std::vector<SceneReference> levels;          // played after them, in order, for ever

  /// The scene path to play at `progress` (levels completed, the tutorial included): tutorial
  /// level p while p < T, else level (p - T) mod L. A negative progress counts as 0. Empty when
  /// the list it falls into is empty (nothing to load).
  std::string GetLevelToLoadBasedOnProgress(int progress) const;

  /// The progress at which the scene named `levelName` is played: its index in tutorialLevels
  /// (first match), else T + its index in levels (first match), else 0.
  int CalculateLevelIndexBasedOnLevelName(std::string_view levelName) const;

  /// Parses the file form; nothing, with `error` set ("levels[2]: ..."), for anything malformed.
  static std::optional<GameConfig> FromJson(std::string_view text, std::string* error = nullptr);
  /// Reads and parses a file; errors name the file.
  static std::optional<GameConfig> LoadFile(const std::string& path, std::string* error = nullptr);

  void Fields(engine::FieldVisitor& v) {
    v("tutorialLevels", tutorialLevels);
    v("levels", levels);
  }
};

}  // namespace game
