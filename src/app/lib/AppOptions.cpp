/*
 * Declares the command line with CLI11, whose options write straight into the caller's AppOptions,
 * so a failed parse may leave it partly filled. What a plain binding cannot express is settled
 * after parsing: whether a seed was given, the window size, and values that one option implies for
 * another.
 */
#include "app/lib/AppOptions.hpp"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <limits>
#include <string>

namespace app {

namespace {
// A whole number of at least `min`; CLI11's own range check would print its bound, the largest
// double, in three hundred digits.
CLI::Validator WholeNumberFrom(long long min) {
  return CLI::Validator(
      [min](std::string& in) -> std::string {
        long long v = 0;
        char rest = 0;
        // The trailing %c catches leftovers: "12" converts one item and passes, "12x" converts two
        // and "abc" none, so both are refused.
        const bool number = std::sscanf(in.c_str(), "%lld%c", &v, &rest) == 1;
        // The ceiling is int's because the checked options land in int fields; reading into a long
        // long lets 3000000000 be refused here.
        if (!number || v < min || v > std::numeric_limits<int>::max())
          return "wants a whole number from " + std::to_string(min) + " (got '" + in + "')";
        return {};
      },
      "N>=" + std::to_string(min));
}
}  // namespace

std::optional<int> ParseOptions(int argc, char** argv, AppOptions& o) {
  CLI::App cli{"Blinkbow: an archery game with physics-driven stick figures.", "blinkbow"};
  cli.set_version_flag("--version", std::string("blinkbow ") + BLINKBOW_VERSION);
  std::string window;
  cli.add_flag("--headless", o.headless, "Run without window or sound");
  cli.add_option("--frames", o.frames, "Stop after N frames")->check(WholeNumberFrom(0));
  auto* seed = cli.add_option("--seed", o.seed, "Seed of the random source, for reproducible runs");
  cli.add_option("--data-dir", o.dataDir, "Folder for settings and saves");
  cli.add_option("--scene", o.scene, "Start scene (for development)");
  cli.add_option("--screenshot", o.screenshot, "Render offscreen and write a PNG after --frames frames");
  cli.add_option("--window", window, "Window size, WIDTHxHEIGHT (default 1280x720)");
  cli.add_flag("--fullscreen", o.fullscreen, "Start in fullscreen");
  cli.add_option("--lang", o.lang, "Language code (e.g. en, pt, fr, es, de)");
  cli.add_flag("--sound-check", o.soundCheck, "Play every sound cue, then both music loops, and exit");
  auto* record = cli.add_option("--record", o.record, "Record the seed, frame times and input into FILE");
  auto* replay = cli.add_option("--replay", o.replay, "Play a recorded run back (it brings its own seed, scene, screen)")
                     ->check(CLI::ExistingFile);
  auto* autoplay = cli.add_flag("--autoplay", o.autoplay, "A built-in player plays the game");
  auto* levels = cli.add_option("--levels", o.levels, "With --autoplay: stop after N level ends")
                     ->check(WholeNumberFrom(1))
                     ->needs(autoplay);
  cli.add_option("--controls", o.controls, "With --autoplay: the control scheme to choose first (Tap or Joystick)")
      ->check(CLI::IsMember({"Tap", "Joystick"}))
      ->needs(autoplay);
  cli.add_option("--import-localization", o.importLocalization,
                 "Import a spreadsheet export (JSON) into the shipped string table, then exit")
      ->check(CLI::ExistingFile);
  auto* layout = cli.add_option("--layout-death-edges", o.layoutDeathEdges,
                                "Lay out the death border of the named scene files, write them and exit");
  // A replay's own header decides these; mixing them in would only make it play differently.
  replay->excludes(record)->excludes(autoplay)->excludes(levels)->excludes(seed);
  // get_option throws for an unregistered name, so this has to come after those four options are
  // added.
  for (const char* name : {"--frames", "--scene", "--window", "--lang"}) replay->excludes(cli.get_option(name));
  try {
    // CLI11 reports help and version as exceptions derived from ParseError; their handlers must
    // come first, or --help would end as an error with code 2.
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    std::fputs(cli.help().c_str(), stdout);
    return 0;
  } catch (const CLI::CallForVersion& e) {
    std::puts(cli.version().c_str());
    return 0;
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "blinkbow: %s (see --help)\n", e.what());
    return 2;
  }
  // The value alone cannot tell "--seed 0" from no seed, since the field starts at 0.
  o.seedGiven = seed->count() > 0;
  if (layout->count() > 0) o.headless = true;
  if (!window.empty()) {
    int w = 0, h = 0;
    char rest = 0;
    // Two conversions mean a clean size: "1280x720" gives 2, "1280x720p" gives 3. %5d stops at
    // five digits, so neither number can overflow an int, and a sixth digit fails the match.
    if (std::sscanf(window.c_str(), "%5dx%5d%c", &w, &h, &rest) != 2 || w < 16 || h < 16) {
      std::fprintf(stderr, "blinkbow: --window wants WIDTHxHEIGHT, like 1280x720 (got '%s')\n", window.c_str());
      return 2;
    }
    o.windowWidth = w;
    o.windowHeight = h;
  }
  // Zero frames would mean no limit, so a screenshot run stops after one, even with an explicit
  // "--frames 0"; a replay keeps its zero.
  if (!o.screenshot.empty() && o.frames == 0 && o.replay.empty()) o.frames = 1;
  return std::nullopt;
}

}  // namespace app
