/*
 * Turns a byte string into a few played frames. Both entry points fetch one shared Game, which
 * writes the bytes to a fixed file under its root and loads a scene by name that leads to that
 * file. The first call builds the Game; later inputs reuse its engine, so each run ends by
 * unloading what it built.
 */
#include "FuzzGame.hpp"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/lib/AppOptions.hpp"
#include "app/lib/GameInstall.hpp"
#include "engine/assets/AssetPaths.hpp"
#include "engine/assets/JsonAssets.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Settings.hpp"
#include "engine/core/Template.hpp"
#include "platform/Analytics.hpp"
#include "platform/RecordingAnalytics.hpp"

namespace fuzzing {

namespace fs = std::filesystem;

namespace {

constexpr int kFrames = 10;

class Game {
 public:
  Game() {
    engine::Application::SetHeadless(true);
    engine::Settings::Bind(&settings_);
    platform::Analytics::Bind(&analytics_);
    engine::EngineOptions o;
    o.seed = 1;
    engine_ = std::make_unique<engine::Engine>(o);
    install_ = std::make_unique<app::GameInstall>(*engine_, options_);

    // The process id keeps fuzzers running side by side apart. Clearing first drops what an
    // earlier process with the same id left; remove_all deletes links, not their targets.
    root_ = fs::temp_directory_path() / ("blinkbow-fuzz-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    const fs::path real = engine::AssetPaths::Root();
    // Linked file by file into real folders, so that a fuzzed file lands here and not among the
    // real assets.
    for (const char* folder : {"scenes", "templates"}) {
      fs::create_directories(root_ / folder);
      for (const auto& entry : fs::directory_iterator(real / folder))
        fs::create_symlink(entry.path(), root_ / folder / entry.path().filename());
    }
    fs::create_directory_symlink(real / "config", root_ / "config");
    // A fixed wrapper scene: loading it is what instantiates the fuzzed template.
    std::ofstream(root_ / "scenes" / "FuzzTemplate.json")
        << R"({"scene": "FuzzTemplate", "objects": [{"template": "fuzz_template"}]})";
    std::ofstream(root_ / "scenes" / "FuzzEmpty.json") << R"({"scene": "FuzzEmpty", "objects": []})";
    assets_ = engine::InstallJsonAssets(*engine_, root_);
  }
  void Run(const fs::path& file, std::string_view bytes, const std::string& scene) {
    // The temporary stream closes at the end of this statement, so the bytes are on file before
    // the load reads them. A refused scene skips the frames but not the cleanup.
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    std::string error;
    if (engine_->scenes().LoadSceneNow(scene, &error))
      for (int i = 0; i < kFrames; ++i) engine_->Frame(1.0f / 60.0f);
    // Nothing built from the fuzzed template may outlive it: the next input's file is read anew.
    engine_->scenes().LoadSceneNow("FuzzEmpty", &error);
    engine::Templates::Forget("fuzz_template");
  }

  fs::path root_;

 private:
  engine::MemorySettings settings_;
  platform::RecordingAnalytics analytics_;
  app::AppOptions options_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<app::GameInstall> install_;
  std::unique_ptr<engine::JsonAssets> assets_;
};

// Never torn down: the process ends with the fuzzer, and static objects the engine leans on may
// already be gone by then.
Game& TheGame() {
  static Game* game = [] {
    auto* g = new Game;
    // A static copy, since atexit takes a plain function and the lambda can't capture. Constructed
    // before the handler is registered, it is destroyed only after the handler has run.
    static fs::path root = g->root_;
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(root, ec);
    });
    return g;
  }();
  return *game;
}

}  // namespace

void RunSceneFile(std::string_view bytes) {
  Game& game = TheGame();
  game.Run(game.root_ / "scenes" / "Fuzz.json", bytes, "Fuzz");
}

void RunTemplateFile(std::string_view bytes) {
  Game& game = TheGame();
  game.Run(game.root_ / "templates" / "fuzz_template.json", bytes, "FuzzTemplate");
}

}  // namespace fuzzing
