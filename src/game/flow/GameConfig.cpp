/*
 * Picks scenes from two level lists and reads those lists from strict JSON. LoadFile reads the
 * text and hands it to FromJson, which checks the root's keys and builds both lists through
 * ReadList and ReadScene. The helpers report bad input by throwing ParseFailure, which FromJson
 * turns into an empty result and a message, so a caller gets a whole config or none.
 */
#include "game/flow/GameConfig.hpp"

#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/core/FileOps.hpp"

namespace game {

std::string GameConfig::GetLevelToLoadBasedOnProgress(int progress) const {
  // Both checks keep a bad profile (a negative progress) or an empty list from indexing
  // outside the lists; the game then simply has nothing to load.
  const long long p = progress < 0 ? 0 : progress;
  const long long tutorials = static_cast<long long>(tutorialLevels.size());
  if (p < tutorials) return tutorialLevels[static_cast<std::size_t>(p)].path;
  if (levels.empty()) return {};
  // With 1 tutorial and 3 levels, progress 5 gives (5 - 1) % 3 = 1, the second level.
  return levels[static_cast<std::size_t>((p - tutorials) % static_cast<long long>(levels.size()))].path;
}

// An unknown name gives 0, the same answer as the first tutorial.
int GameConfig::CalculateLevelIndexBasedOnLevelName(std::string_view levelName) const {
  for (std::size_t i = 0; i < tutorialLevels.size(); ++i)
    if (tutorialLevels[i].name == levelName) return static_cast<int>(i);
  // Offset by the tutorial count: with 1 tutorial, levels[2] gives 3, the progress of its first
  // round.
  for (std::size_t i = 0; i < levels.size(); ++i)
    if (levels[i].name == levelName) return static_cast<int>(tutorialLevels.size() + i);
  return 0;
}

namespace {

using Json = nlohmann::json;

// Carries a message from the helpers to FromJson, which catches it.
struct ParseFailure {
  std::string message;
};

// `where` is the entry's place in the file, such as "levels[2]", and starts each message.
SceneReference ReadScene(const Json& entry, const std::string& where) {
  if (entry.is_string()) {
    const auto& name = entry.get_ref<const std::string&>();
    if (name.empty()) throw ParseFailure{where + ": empty scene name"};
    return SceneReference::Named(name);
  }
  if (!entry.is_object()) throw ParseFailure{where + ": expected a scene name or {\"name\": ..., \"path\": ...}"};
  // Unknown keys are refused, so a misspelt "path" is reported instead of being ignored.
  for (const auto& [key, value] : entry.items())
    if (key != "name" && key != "path") throw ParseFailure{where + ": unknown key '" + key + "'"};
  const auto name = entry.find("name");
  if (name == entry.end() || !name->is_string() || name->get_ref<const std::string&>().empty())
    throw ParseFailure{where + ": \"name\" must be a non-empty string"};
  // The reference is built from the name first; a "path" entry then replaces the path it came
  // with.
  SceneReference scene = SceneReference::Named(name->get<std::string>());
  if (const auto path = entry.find("path"); path != entry.end()) {
    if (!path->is_string() || path->get_ref<const std::string&>().empty())
      throw ParseFailure{where + ": \"path\" must be a non-empty string"};
    scene.path = path->get<std::string>();
  }
  return scene;
}

std::vector<SceneReference> ReadList(const Json& root, const char* key) {
  std::vector<SceneReference> out;
  const auto list = root.find(key);
  // A missing list counts as empty, not as an error.
  if (list == root.end()) return out;
  if (!list->is_array()) throw ParseFailure{std::string(key) + ": expected a list of scenes"};
  for (std::size_t i = 0; i < list->size(); ++i)
    out.push_back(ReadScene((*list)[i], std::string(key) + "[" + std::to_string(i) + "]"));
  return out;
}

}  // namespace

std::optional<GameConfig> GameConfig::FromJson(std::string_view text, std::string* error) {
  try {
    const Json root = Json::parse(text);
    if (!root.is_object()) throw ParseFailure{"expected one JSON object"};
    for (const auto& [key, value] : root.items())
      if (key != "tutorialLevels" && key != "levels") throw ParseFailure{"unknown key '" + key + "'"};
    GameConfig config;
    config.tutorialLevels = ReadList(root, "tutorialLevels");
    config.levels = ReadList(root, "levels");
    return config;
  } catch (const ParseFailure& failure) {
    if (error) *error = failure.message;
  } catch (const Json::exception& e) {
    // Syntax errors from the parser arrive here; ParseFailure is a separate type and has its own
    // handler above.
    if (error) *error = e.what();
  }
  return std::nullopt;
}

std::optional<GameConfig> GameConfig::LoadFile(const std::string& path, std::string* error) {
  constexpr std::size_t kMaxBytes = 1 << 20;
  std::string text;
  if (const int e = engine::FileOps::Posix().ReadFile(path, kMaxBytes, text); e != 0) {
    // A nonzero result is an errno value, so strerror can word it.
    if (error) *error = path + ": " + std::strerror(e);
    return std::nullopt;
  }
  std::string problem;
  auto config = FromJson(text, &problem);
  if (!config && error) *error = path + ": " + problem;
  return config;
}

}  // namespace game
