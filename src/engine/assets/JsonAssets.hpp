#pragma once
// The JSON asset sources installed into an engine: templates from ROOT/templates (through
// Templates::SetSource) and scenes from ROOT/scenes (through the engine's scene manager).
//   auto assets = engine::InstallJsonAssets(engine);   // ROOT = AssetPaths::Root()
// Keep the returned object alive while the engine loads assets; destroying it uninstalls both
// sources. Templates already loaded stay registered (Templates::Clear() drops them). Component
// types must be registered first (see ComponentRegistry.hpp).
#include <filesystem>
#include <memory>

#include "engine/assets/AssetPaths.hpp"
#include "engine/assets/JsonSceneSource.hpp"
#include "engine/assets/JsonTemplateSource.hpp"

namespace engine {

class Engine;

class JsonAssets {
 public:
  JsonAssets(Engine& engine, const std::filesystem::path& root, int sceneObjectsPerStep = 4);
  ~JsonAssets();
  JsonAssets(const JsonAssets&) = delete;
  JsonAssets& operator=(const JsonAssets&) = delete;

  const std::filesystem::path& root() const { return root_; }
  JsonTemplateSource& templates() { return templates_; }
  JsonSceneSource& scenes() { return scenes_; }

 private:
  Engine* engine_;
  std::filesystem::path root_;
  JsonTemplateSource templates_;
  JsonSceneSource scenes_;
};

std::unique_ptr<JsonAssets> InstallJsonAssets(Engine& engine, const std::filesystem::path& root = AssetPaths::Root(),
                                              int sceneObjectsPerStep = 4);

}  // namespace engine
