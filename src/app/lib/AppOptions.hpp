#pragma once
// Command-line options of the game.
#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct AppOptions {
  bool headless = false;
  /// Stop after this many frames; 0 runs until the window closes.
  int frames = 0;
  uint32_t seed = 0;
  bool seedGiven = false;
  std::string dataDir;
  std::string scene;
  std::string screenshot;
  int windowWidth = 1280, windowHeight = 720;
  bool fullscreen = false;
  std::string lang;
  /// Play every sound cue and both music loops in turn, then exit.
  bool soundCheck = false;
};

/// Parses argv. Returns an exit code when the program should stop now (0 after --help or
/// --version, 2 with a one-line message on stderr for bad options), nothing to go on.
std::optional<int> ParseOptions(int argc, char** argv, AppOptions& out);

}  // namespace app
