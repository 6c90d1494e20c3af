#pragma once
// Command-line options of the game.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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
  /// Write the run's start and every frame's input here at the end (see Replay.hpp).
  std::string record;
  /// Play a recorded run back instead of live input; it brings its own seed, scene and screen.
  std::string replay;
  /// The built-in player drives the pointer.
  bool autoplay = false;
  /// With autoplay: stop after this many level ends (completed or failed); 0 plays on.
  /// With autoplay: the control scheme it chooses in the settings before its first level
  /// ("Tap" or "Joystick"); empty keeps the profile's.
  std::string controls;
  int levels = 0;
  /// A spreadsheet export to import into the shipped string table (a tool; no game runs).
  std::string importLocalization;
  /// Lay out the death border of these scene files and exit (scene authoring; implies headless).
  std::vector<std::string> layoutDeathEdges;
};

/// Parses argv. Returns an exit code when the program should stop now (0 after --help or
/// --version, 2 with a one-line message on stderr for bad options), nothing to go on.
std::optional<int> ParseOptions(int argc, char** argv, AppOptions& out);

}  // namespace app
