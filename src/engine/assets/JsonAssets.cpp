/*
 * Ties the JSON template and scene sources to an engine for as long as one object lives: the
 * constructor installs them, the destructor takes them out.
 */
#include "engine/assets/JsonAssets.hpp"

#include "engine/core/Engine.hpp"

namespace engine {

JsonAssets::JsonAssets(Engine& engine, const std::filesystem::path& root, int sceneObjectsPerStep)
    : engine_(&engine),
      root_(root),
      templates_(AssetPaths::Templates(root)),
      scenes_(AssetPaths::Scenes(root), sceneObjectsPerStep) {
  // Both calls pass pointers to members, so this object must stay alive while they are installed.
  Templates::SetSource(&templates_);
  engine.scenes().SetSource(&scenes_);
}

JsonAssets::~JsonAssets() {
  Templates::SetSource(nullptr);
  // The engine may already be gone (or replaced) when this outlives it.
  if (Engine::Exists() && &Engine::Get() == engine_) engine_->scenes().SetSource(nullptr);
}

std::unique_ptr<JsonAssets> InstallJsonAssets(Engine& engine, const std::filesystem::path& root,
                                              int sceneObjectsPerStep) {
  // The caller must keep the result, as dropping it uninstalls both sources at once.
  return std::make_unique<JsonAssets>(engine, root, sceneObjectsPerStep);
}

}  // namespace engine
