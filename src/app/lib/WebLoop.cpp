/*
 * Drives the app from browser callbacks, with one WebRun shared by all of them. WebMain mounts the
 * data folder and reads it in; when that is done the page calls blinkbow_web_start, which parses
 * the kept arguments and runs the app. RunInBrowser then installs Frame, which steps the app and
 * copies the folder out after a save.
 */
#ifdef __EMSCRIPTEN__
#include "app/lib/WebLoop.hpp"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/lib/App.hpp"
#include "app/lib/WebProbe.hpp"
#include "engine/core/KeyValueStore.hpp"
#include "platform/WebPlatform.hpp"

namespace app {

namespace {

// The arguments are kept because the app starts only after main has ended. The store is borrowed
// and stays null until RunInBrowser; frameMs gains one entry per frame.
struct WebRun {
  std::function<bool()> step;
  engine::KeyValueStore* store = nullptr;
  std::vector<float> frameMs;
  int argc = 0;
  char** argv = nullptr;
};

WebRun& WebState() {
  static WebRun* run = new WebRun;  // lives as long as the page
  return *run;
}

// Copies the data folder to IndexedDB; a copy asked for while one runs follows it.
void PersistDataFolder() {
  EM_ASM({
    if (Module.blinkbowSyncing) {
      // One flag is enough: several requests during a copy lead to a single further copy, which
      // takes in all their changes.
      Module.blinkbowSyncAgain = true;
      return;
    }
    Module.blinkbowSyncing = true;
    var done = function(err) {
      if (err) console.error('blinkbow: saving to IndexedDB failed: ' + err);
      else Module.blinkbowSaves = (Module.blinkbowSaves || 0) + 1;
      // The busy flag stays set through the repeat, so two copies never overlap.
      if (Module.blinkbowSyncAgain) {
        Module.blinkbowSyncAgain = false;
        FS.syncfs(false, done);
      } else {
        Module.blinkbowSyncing = false;
      }
    };
    FS.syncfs(false, done);
  });
}

void Frame(void*) {
  WebRun& run = WebState();
  // Read before the step: dirty before and clean after means the step wrote the file, and only
  // then is there something to copy.
  const bool dirty = run.store->IsDirty();
  const double start = emscripten_get_now();
  const bool more = run.step();
  run.frameMs.push_back(static_cast<float>(emscripten_get_now() - start));
  if (dirty && !run.store->IsDirty()) PersistDataFolder();
  if (!more) {
    // The store has to reach its file before the folder is copied.
    run.store->FlushIfDirty();
    PersistDataFolder();
    emscripten_cancel_main_loop();
  }
}

}  // namespace

void RunInBrowser(std::function<bool()> step, engine::KeyValueStore& store) {
  WebRun& run = WebState();
  run.step = std::move(step);
  run.store = &store;
  PersistDataFolder();  // a file quarantined while loading is kept aside in IndexedDB too
  // The first 0 leaves the pace to the browser's animation frames. The second makes this call
  // return, so the store must outlive it.
  emscripten_set_main_loop_arg(Frame, nullptr, 0, 0);
}

int WebMain(int argc, char** argv) {
  WebState().argc = argc;
  WebState().argv = argv;
  EM_ASM({
    FS.mkdir(UTF8ToString($0));
    FS.mount(IDBFS, {}, UTF8ToString($0));
    FS.syncfs(true, function(err) {
      // A failed read is only logged, and the app starts all the same.
      if (err) console.error('blinkbow: reading the saves from IndexedDB failed: ' + err);
      Module.ccall('blinkbow_web_start', null, [], []);
    });
    var persist = function() { Module.ccall('blinkbow_web_persist', null, [], []); };
    window.addEventListener('pagehide', persist);
    document.addEventListener('visibilitychange', function() { if (document.hidden) persist(); });
  }, kWebDataFolder);
  // Ends main but keeps the runtime alive for the callbacks; control does not come back here.
  emscripten_exit_with_live_runtime();
}

}  // namespace app

extern "C" {

EMSCRIPTEN_KEEPALIVE void blinkbow_web_start() {
  app::WebRun& run = app::WebState();
  app::AppOptions options;
  if (auto code = app::ParseOptions(run.argc, run.argv, options)) {
    std::fprintf(stderr, "blinkbow: bad page arguments (%d)\n", *code);
    return;
  }
  if (options.dataDir.empty()) options.dataDir = app::kWebDataFolder;
  platform::BindWebPlatform();
  static app::App* game = new app::App(std::move(options));  // lives as long as the page
  game->Run();
}

EMSCRIPTEN_KEEPALIVE void blinkbow_web_persist() {
  app::WebRun& run = app::WebState();
  // The page may be hidden before the loop is set up, when there is no store yet.
  if (run.store) run.store->FlushIfDirty();
  app::PersistDataFolder();
}

EMSCRIPTEN_KEEPALIVE const char* blinkbow_frame_stats() {
  static std::string text;
  // A copy, as sorting must not disturb the recorded order.
  std::vector<float> ms = app::WebState().frameMs;
  if (ms.empty()) return "0 0 0 0";
  double sum = 0;
  for (float m : ms) sum += m;
  std::sort(ms.begin(), ms.end());
  // With 200 frames this is index 198, the second largest time.
  const float p99 = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
  char line[96];
  std::snprintf(line, sizeof(line), "%zu %.3f %.3f %.3f", ms.size(), sum / static_cast<double>(ms.size()), p99,
                ms.back());
  text = line;
  return text.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* blinkbow_probe() {
  // Static, so the returned pointer stays valid until the next call.
  static std::string text;
  text = app::ProbeJson();
  return text.c_str();
}

}  // extern "C"
#endif
