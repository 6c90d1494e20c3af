#include "app/lib/GameInstall.hpp"

#include "app/lib/AppOptions.hpp"
#include "app/lib/RenderComponents.hpp"
#include "engine/assets/ComponentRegistry.hpp"
#include "engine/core/Engine.hpp"
#include "engine/assets/JsonAssets.hpp"
#include "engine/core/Scene.hpp"
#include "engine/physics2d/Physics2DComponents.hpp"
#include "engine/physics2d/Physics2DWorld.hpp"
#include "engine/physics3d/Physics3DWorld.hpp"
#include "engine/ui/UiComponents.hpp"
#include "game/GameComponents.hpp"
#include "game/combat/FigureLayers.hpp"
#include "game/audio/AudioComponents.hpp"

namespace app {

struct GameInstall::Impl {
  std::unique_ptr<engine::Physics2DWorld> physics;
  std::unique_ptr<engine::Physics3DWorld> physics3d;
  std::unique_ptr<engine::JsonAssets> assets;
};

GameInstall::GameInstall(engine::Engine& e, const AppOptions&) : impl_(std::make_unique<Impl>()) {
  // The asset sources only resolve names when something is loaded, so they can come first; the
  // game's registration already reads the item assets, whose worn looks are template files.
  impl_->assets = engine::InstallJsonAssets(e);
  RegisterRenderComponents();
  engine::RegisterPhysics2DComponents();
  engine::RegisterUiComponents<engine::ComponentRegistry>();
  game::RegisterAudioComponents();
  game::RegisterGameComponents();
  impl_->physics = std::make_unique<engine::Physics2DWorld>(e);
  impl_->physics3d = std::make_unique<engine::Physics3DWorld>(e);
  game::figure_layers::SetupFigureLayerCollisions();
}

GameInstall::~GameInstall() = default;

}  // namespace app
