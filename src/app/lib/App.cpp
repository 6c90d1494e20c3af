#include "app/lib/App.hpp"

#include "app/lib/AudioHost.hpp"
#include "app/lib/Display.hpp"
#include "app/lib/GameInstall.hpp"
#include "game/audio/AudioManager.hpp"
#include "app/lib/SoundCheck.hpp"
#include "app/lib/TestScene.hpp"

#include <cstdio>
#include <filesystem>
#include <random>

#include "engine/core/Application.hpp"
#include "engine/core/DataFolder.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/KeyValueStore.hpp"
#include "engine/core/Time.hpp"
#include "platform/DesktopSystemLanguage.hpp"

namespace app {

namespace {
constexpr const char* kDefaultStartScene = "Splash";

// Writes changed settings at the end of a frame, so a crash loses at most one frame of them.
// After a failed write (disk full) it waits a few seconds before the next try.
class SettingsFlusher : public engine::EngineSystem {
 public:
  explicit SettingsFlusher(engine::KeyValueStore& s) : store_(s) {}
  void EndFrame() override {
    if (!store_.IsDirty() || engine::Time::unscaledTimeAsDouble() < retryAt_) return;
    if (!store_.FlushIfDirty()) retryAt_ = engine::Time::unscaledTimeAsDouble() + 3.0;
  }

 private:
  engine::KeyValueStore& store_;
  double retryAt_ = 0;
};
}  // namespace

struct App::Impl {
  AppOptions options;
  std::unique_ptr<engine::KeyValueStore> store;
  std::unique_ptr<SettingsFlusher> flusher;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<Display> display;
  std::unique_ptr<AudioHost> audio;
  std::unique_ptr<GameInstall> game;
};

App::App(AppOptions options) : impl_(std::make_unique<Impl>()) { impl_->options = std::move(options); }

App::~App() {
  // Game objects go before the devices they hold voices and textures of.
  impl_->game.reset();
  impl_->engine.reset();
  impl_->display.reset();
  game::AudioManager::device = nullptr;
  impl_->audio.reset();
  engine::Settings::Bind(nullptr);
}

int App::Run() {
  auto& o = impl_->options;
  engine::Application::SetHeadless(o.headless);
  if (!o.lang.empty()) platform::DesktopSystemLanguage::SetCommandLineLanguage(o.lang);
  std::string folderError;
  std::string folder = o.dataDir.empty() ? engine::DefaultDataFolder(&folderError) : o.dataDir;
  if (!o.dataDir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) folderError = ec.message(), folder.clear();
  }
  if (folder.empty()) {
    std::fprintf(stderr, "blinkbow: no data folder (%s); use --data-dir\n", folderError.c_str());
    return 2;
  }
  engine::Application::SetPersistentDataPath(folder);
  engine::KeyValueStoreOptions so;
  so.folder = folder;
  impl_->store = std::make_unique<engine::KeyValueStore>(so);
  impl_->store->Load();
  engine::Settings::Bind(impl_->store.get());

  engine::EngineOptions eo;
  eo.seed = o.seedGiven ? o.seed : std::random_device{}();
  impl_->engine = std::make_unique<engine::Engine>(eo);
  engine::Engine& e = *impl_->engine;
  std::string error;
  impl_->flusher = std::make_unique<SettingsFlusher>(*impl_->store);
  e.AddSystem(impl_->flusher.get());
  impl_->display = std::make_unique<Display>(e, o);
  if (!impl_->display->Open(&error)) {
    std::fprintf(stderr, "blinkbow: %s\n", error.c_str());
    return 2;
  }
  Display& display = *impl_->display;
  impl_->audio = std::make_unique<AudioHost>(display.mode() != Display::Mode::Window);
  e.AddSystem(impl_->audio.get());
  display.SetPauseHandler([this](bool paused) {
    impl_->audio->SetPaused(paused);
    if (paused) impl_->store->FlushIfDirty();
  });
  RegisterRenderTestScene(e.scenes());
  game::AudioManager::device = &impl_->audio->device();
  impl_->game = std::make_unique<GameInstall>(e, o);
  if (o.soundCheck) return RunSoundCheck(e, impl_->audio->device());

  std::string start = o.scene.empty() ? kDefaultStartScene : o.scene;
  if (!e.scenes().CanLoad(start) || !e.scenes().LoadSceneNow(start, &error)) {
    if (error.empty()) error = "no such scene";
    std::fprintf(stderr, "blinkbow: cannot load scene '%s': %s\n", start.c_str(), error.c_str());
    return 2;
  }

  // Paused frames do not count towards --frames: no frame advances while paused.
  for (int frame = 0; o.frames == 0 || frame < o.frames;) {
    if (!display.PumpEvents()) break;  // the window was closed
    if (display.paused()) {
      display.WaitWhilePaused();
      continue;
    }
    e.Frame(display.NextFrameDelta());
    ++frame;
    if (engine::Application::quitRequested()) break;
    display.Pace();
  }
  impl_->store->FlushIfDirty();
  if (!o.screenshot.empty() && !display.WriteScreenshot(o.screenshot, &error)) {
    std::fprintf(stderr, "blinkbow: cannot write the screenshot: %s\n", error.c_str());
    return 2;
  }
  return engine::Application::exitCode();
}

}  // namespace app
