#pragma once
// Everything the game adds to a fresh engine: component types, asset sources, scenes, systems.
#include <memory>

namespace engine {
class Engine;
}

namespace app {

struct AppOptions;

class GameInstall {
 public:
  GameInstall(engine::Engine& engine, const AppOptions& options);
  ~GameInstall();
  GameInstall(const GameInstall&) = delete;
  GameInstall& operator=(const GameInstall&) = delete;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace app
