#pragma once
// The app in a web page (the web build only). main() mounts the data folder on the browser's
// IndexedDB and starts the app once the stored files are read back; the app then hands its frame
// loop to the browser's animation callback and returns. Whenever the settings store has written
// its file (the same atomic write, .bak and quarantine as on the desktop), the folder is copied
// back to IndexedDB in one transaction; so is it when the page is hidden or closed.
//
// For the page and its tests: blinkbow_frame_stats() ("frames mean_ms p99_ms max_ms" of the loop's
// own work per frame) and blinkbow_probe() (a JSON line on the screen's state, see WebProbe.hpp).
#include <functional>

namespace engine {
class KeyValueStore;
}

namespace app {

/// The folder the web build keeps its saves in.
inline constexpr const char* kWebDataFolder = "/data";

/// main() of the web build: returns at once; the app starts once the saves are read back.
int WebMain(int argc, char** argv);

/// Runs `step` from the browser's animation callback, from the next frame on, until it returns false.
void RunInBrowser(std::function<bool()> step, engine::KeyValueStore& store);

}  // namespace app
