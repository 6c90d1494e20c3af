#include "app/lib/GameInstall.hpp"

#include "app/lib/AppOptions.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Scene.hpp"

namespace app {

struct GameInstall::Impl {};

GameInstall::GameInstall(engine::Engine& e, const AppOptions&) : impl_(std::make_unique<Impl>()) {
  // Until the game's scenes exist, the start scene is an empty stage.
  e.scenes().Register("Splash", [](engine::Scene&) {});
}

GameInstall::~GameInstall() = default;

}  // namespace app
