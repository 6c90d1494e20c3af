#include "app/lib/GameInstall.hpp"

#include "app/lib/AppOptions.hpp"
#include "engine/core/Engine.hpp"
#include "engine/assets/JsonAssets.hpp"
#include "engine/core/Scene.hpp"

namespace app {

struct GameInstall::Impl {
  std::unique_ptr<engine::JsonAssets> assets;
};

GameInstall::GameInstall(engine::Engine& e, const AppOptions&) : impl_(std::make_unique<Impl>()) {
  impl_->assets = engine::InstallJsonAssets(e);
}

GameInstall::~GameInstall() = default;

}  // namespace app
