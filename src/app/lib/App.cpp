#include "app/lib/App.hpp"

#include "app/lib/AudioHost.hpp"
#include "app/lib/BuildId.hpp"
#include "app/lib/Autoplay.hpp"
#include "game/flow/GameManager.hpp"
#include "app/lib/Display.hpp"
#include "app/lib/GameInstall.hpp"
#include "app/lib/Replay.hpp"
#include "app/lib/SoundCheck.hpp"
#include "app/lib/DeathEdgeLayout.hpp"
#include "engine/assets/AssetPaths.hpp"
#include "app/lib/StateHash.hpp"
#include "app/lib/TestScene.hpp"
#include "game/audio/AudioManager.hpp"
#include "game/localization/LanguageSetting.hpp"
#include "game/localization/LocManager.hpp"
#include "game/localization/LocalizationAsset.hpp"
#include "game/profile/NumberCulture.hpp"
#include "game/profile/PlayerData.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>

#include "engine/assets/AssetPaths.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/AtomicFile.hpp"
#include "engine/core/DataFolder.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/FileOps.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/KeyValueStore.hpp"
#include "engine/core/SettingsFile.hpp"
#include "engine/core/Time.hpp"
#include "platform/DesktopSystemLanguage.hpp"
#include "platform/SystemLanguage.hpp"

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

// A recorded or replayed run reads its clocks from the frames, so the profile (its install date)
// and the coin chain come out the same in both: the recorded start plus the unscaled game time.
void PinClocks(int64_t startTicks) {
  game::PlayerData::utcClock = [startTicks] {
    return startTicks + static_cast<int64_t>(std::llround(engine::Time::unscaledTimeAsDouble() * 1e7));
  };
  game::AudioManager::clock = [] { return engine::Time::unscaledTimeAsDouble(); };
}

void UnpinClocks() {
  game::PlayerData::utcClock = nullptr;
  game::AudioManager::clock = nullptr;
}

// A recording is written at the end of the run; a path that cannot take it is refused before
// the session, not after it.
bool CanWriteRecording(const std::string& path, std::string& error) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    error = "it is a folder";
    return false;
  }
  const std::string probe = path + ".tmp";  // the name the atomic write uses
  std::FILE* f = std::fopen(probe.c_str(), "wb");
  if (!f) {
    error = engine::ErrorText(errno);
    return false;
  }
  std::fclose(f);
  std::remove(probe.c_str());
  return true;
}

/// A fresh folder under the system's temporary folder; empty with `error` set when none can be made.
std::string MakeTemporaryFolder(std::string& error) {
  std::error_code ec;
  std::string pattern = (std::filesystem::temp_directory_path(ec) / "blinkbow-replay-XXXXXX").string();
  if (ec || !mkdtemp(pattern.data())) {
    error = ec ? ec.message() : engine::ErrorText(errno);
    return {};
  }
  return pattern;
}

// A replay brings what decides how the run plays: its seed, start scene, language and screen
// (in window points for a window, in pixels where the backend is sized in pixels).
void TakeOptionsFrom(const ReplayHeader& h, AppOptions& o) {
  o.seed = h.seed;
  o.seedGiven = true;
  o.scene = h.startScene;
  o.lang = h.language;
  const bool pixels = o.headless || !o.screenshot.empty();
  const float scale = pixels ? 1.0f : h.pixelScale;
  o.windowWidth = std::max(16, static_cast<int>(std::lround(static_cast<float>(h.screenWidth) / scale)));
  o.windowHeight = std::max(16, static_cast<int>(std::lround(static_cast<float>(h.screenHeight) / scale)));
}

// The recorded settings are a replay's start. A settings file already in the folder is the
// player's and not ours to overwrite.
bool SeedSettings(const engine::KeyValueStore& store, const std::string& text, std::string& error) {
  const std::string path = store.FilePath();
  std::error_code ec;
  if (std::filesystem::exists(path, ec) || ec) {
    error = "--replay starts from the recorded settings, and " + path + " exists already (use an empty --data-dir)";
    return false;
  }
  if (engine::WriteFileAtomically(engine::FileOps::Posix(), path, text, error)) return true;
  error = "cannot write " + path + ": " + error;
  return false;
}

ReplayHeader RecordingHeader(uint32_t seed, const std::string& startScene, const engine::KeyValueStore& store) {
  ReplayHeader h;
  h.gameVersion = BLINKBOW_VERSION;
  h.build = ExecutableBuildId();
  h.seed = seed;
  h.startScene = startScene;
  h.screenWidth = engine::Screen::width();
  h.screenHeight = engine::Screen::height();
  h.pixelScale = engine::Screen::pixelScale();
  // What the run shows, which is what its replay must show (a language that is not served shows English).
  const game::Language shown = game::LocManager::CurrentLanguage();
  h.language = game::IsServed(shown) ? game::LanguageCode(shown) : game::LanguageCode(game::Language::English);
  h.clockTicks = game::PlayerData::SystemUtcTicks();
  h.settings = engine::EncodeSettings(store.Values());
  return h;
}

void ReportMenus(const Autoplay& autoplay) {
  const game::GameManager* gm = game::GameManager::Instance;
  std::fprintf(stderr, "autoplay: opened %s; control %s\n", autoplay.menus().visited().c_str(),
               gm ? gm->playerData.ControlType.value_or("?").c_str() : "?");
}

void ReportLevelEnds(const Autoplay& autoplay, size_t from) {
  for (size_t i = from; i < autoplay.results().size(); ++i) {
    const AutoplayLevelResult& r = autoplay.results()[i];
    std::fprintf(stderr, "autoplay: %s %s after %llu frames, %d shots, %d teleports\n", r.scene.c_str(),
                 r.completed ? "completed" : r.abandoned ? "given up" : "failed",
                 static_cast<unsigned long long>(r.frames), r.shots, r.teleports);
  }
}

// Who drives the frames besides the display: a replay's input and clock, a recorder taking
// them down, the built-in player.
struct Drivers {
  ReplayPlayer* player = nullptr;
  ReplayRecorder* recorder = nullptr;
  Autoplay* autoplay = nullptr;
};

struct LoopEnd {
  int frames = 0;
  bool windowClosed = false;
};

LoopEnd RunFrames(engine::Engine& e, Display& display, int maxFrames, const Drivers& d) {
  LoopEnd end;
  int width = 0, height = 0;
  float pixelScale = 1.0f;
  if (d.player) {
    const ReplayHeader& h = d.player->header();
    width = h.screenWidth, height = h.screenHeight, pixelScale = h.pixelScale;
  }
  // Paused frames do not count towards --frames: no frame advances while paused.
  for (;;) {
    if (d.player ? d.player->done() : (maxFrames != 0 && end.frames >= maxFrames)) break;
    if (!display.PumpEvents()) {
      end.windowClosed = true;
      break;
    }
    if (display.paused()) {
      display.WaitWhilePaused();
      continue;
    }
    if (d.autoplay) {
      const size_t ends = d.autoplay->results().size();
      const bool toured = d.autoplay->menus().done();
      d.autoplay->BeforeFrame();
      ReportLevelEnds(*d.autoplay, ends);
      if (!toured && d.autoplay->menus().done()) ReportMenus(*d.autoplay);
      if (d.autoplay->finished() || !d.autoplay->error().empty()) break;
    }
    float dt = display.NextFrameDelta();  // in a replay only to keep the pacing clock running
    if (d.player) {
      const ReplayFrame& f = d.player->QueueNextFrame();
      if (f.resized) width = f.width, height = f.height, pixelScale = f.pixelScale;
      // Drawing resets the screen to the backend's size; the game must see the recorded one.
      display.ApplyScreenSize(width, height, pixelScale);
      dt = f.dt;
    }
    if (d.recorder) d.recorder->BeforeFrame(dt);
    e.Frame(dt);
    ++end.frames;
    if (engine::Application::quitRequested()) break;
    display.Pace();
  }
  return end;
}

}  // namespace

struct App::Impl {
  AppOptions options;
  std::unique_ptr<engine::KeyValueStore> store;
  std::unique_ptr<SettingsFlusher> flusher;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<Display> display;
  std::unique_ptr<AudioHost> audio;
  std::unique_ptr<GameInstall> game;
  /// The replay's own data folder, removed at the end.
  std::string temporaryFolder;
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
  impl_->store.reset();
  UnpinClocks();
  game::LanguageSetting::SetRunLanguage("");
  if (!impl_->temporaryFolder.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(impl_->temporaryFolder, ec);
  }
}

int App::Run() {
  auto& o = impl_->options;
  if (!o.importLocalization.empty())
    return game::ImportLocalization(o.importLocalization, engine::AssetPaths::Root(), stdout, stderr);
  std::string error;
  // A replay is read and checked whole before anything else happens.
  std::optional<ReplayPlayer> player;
  if (!o.replay.empty()) {
    auto replay = ReadReplayFile(o.replay, &error);
    if (!replay) {
      std::fprintf(stderr, "blinkbow: cannot replay %s\n", error.c_str());
      return 2;
    }
    TakeOptionsFrom(replay->header, o);
    player.emplace(std::move(*replay));
  }
  if (!o.record.empty() && !CanWriteRecording(o.record, error)) {
    std::fprintf(stderr, "blinkbow: cannot record into %s: %s\n", o.record.c_str(), error.c_str());
    return 2;
  }

  engine::Application::SetHeadless(o.headless);
  game::NumberCulture::SetCurrent(game::NumberCulture::FromSystemLocale());
  if (!o.lang.empty()) {
    std::string note;
    const std::string code = game::ServedCodeFor(o.lang, note);
    if (!note.empty()) std::fprintf(stderr, "blinkbow: %s\n", note.c_str());
    platform::DesktopSystemLanguage::SetCommandLineLanguage(code);
    game::LanguageSetting::SetRunLanguage(code);
  }
  std::string folderError;
  std::string folder = o.dataDir.empty() ? engine::DefaultDataFolder(&folderError) : o.dataDir;
  if (player && o.dataDir.empty()) folder = impl_->temporaryFolder = MakeTemporaryFolder(folderError);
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
  if (player && !SeedSettings(*impl_->store, player->header().settings, error)) {
    std::fprintf(stderr, "blinkbow: %s\n", error.c_str());
    return 2;
  }
  impl_->store->Load();
  engine::Settings::Bind(impl_->store.get());

  engine::EngineOptions eo;
  eo.seed = o.seedGiven ? o.seed : std::random_device{}();
  impl_->engine = std::make_unique<engine::Engine>(eo);
  engine::Engine& e = *impl_->engine;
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
  if (!o.layoutDeathEdges.empty()) return RunDeathEdgeLayout(e, o.layoutDeathEdges, engine::AssetPaths::Root());

  const std::string start = o.scene.empty() ? kDefaultStartScene : o.scene;
  std::optional<ReplayRecorder> recorder;
  std::optional<Autoplay> autoplay;
  if (player) {
    const ReplayHeader& h = player->header();
    display.SetLiveInput(false);
    display.ApplyScreenSize(h.screenWidth, h.screenHeight, h.pixelScale);
    PinClocks(h.clockTicks);
  } else if (!o.record.empty()) {
    recorder.emplace(RecordingHeader(eo.seed, start, *impl_->store));
    PinClocks(recorder->replay().header.clockTicks);
  }
  if (o.autoplay) autoplay.emplace(AutoplayOptions{.levels = o.levels, .controls = o.controls});

  if (!e.scenes().CanLoad(start) || !e.scenes().LoadSceneNow(start, &error)) {
    if (error.empty()) error = "no such scene";
    std::fprintf(stderr, "blinkbow: cannot load scene '%s': %s\n", start.c_str(), error.c_str());
    return 2;
  }

  const Drivers drivers{player ? &*player : nullptr, recorder ? &*recorder : nullptr, autoplay ? &*autoplay : nullptr};
  const LoopEnd end = RunFrames(e, display, o.frames, drivers);
  impl_->store->FlushIfDirty();

  int code = engine::Application::exitCode();
  if (player && end.windowClosed) {
    std::fprintf(stderr, "blinkbow: the replay was stopped after frame %zu of %zu\n", player->nextFrame(),
                 player->frameCount());
    code = 1;
  } else if (player || recorder) {
    std::printf("%s\n", StateHashLine(ComputeStateHash()).c_str());
  }
  if (recorder && !recorder->Write(o.record, &error)) {
    std::fprintf(stderr, "blinkbow: cannot write the recording %s: %s\n", o.record.c_str(), error.c_str());
    code = 2;
  }
  if (autoplay) {
    std::printf("%s\n", autoplay->SummaryLine(static_cast<uint64_t>(end.frames)).c_str());
    std::printf("%s\n", autoplay->shop().SummaryLine().c_str());
    if (!autoplay->error().empty()) {
      std::fprintf(stderr, "blinkbow: autoplay: %s\n", autoplay->error().c_str());
      code = 2;
    }
  }
  std::fflush(stdout);
  if (!o.screenshot.empty() && !display.WriteScreenshot(o.screenshot, &error)) {
    std::fprintf(stderr, "blinkbow: cannot write the screenshot: %s\n", error.c_str());
    return 2;
  }
  return code;
}

}  // namespace app
