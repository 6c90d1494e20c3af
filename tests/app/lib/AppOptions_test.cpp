// Bad counts on the command line stop the game with one short line and exit code 2.
#include "app/lib/AppOptions.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace app {
namespace {

// The outcome of one parse: an exit code if the program is to stop, the stderr text, and the
// options as filled in.
struct Parsed {
  std::optional<int> exit;
  std::string message;
  AppOptions options;
};

Parsed Parse(std::vector<std::string> args) {
  // By convention argv[0] is the program name, so the arguments under test start at index 1.
  args.insert(args.begin(), "blinkbow");
  std::vector<char*> argv;
  // These pointers aim into the strings of args, which must not be resized or changed before the
  // parse is done.
  for (std::string& a : args) argv.push_back(a.data());
  Parsed p;
  testing::internal::CaptureStderr();
  p.exit = ParseOptions(static_cast<int>(argv.size()), argv.data(), p.options);
  p.message = testing::internal::GetCapturedStderr();
  return p;
}

TEST(AppOptions, BadCountsGiveOneShortLine) {
  const std::vector<std::vector<std::string>> bad = {
      {"--frames", "-5"}, {"--frames", "x"}, {"--frames", "1e3"}, {"--frames", "99999999999"},
      {"--autoplay", "--levels", "0"}};
  for (const auto& args : bad) {
    const Parsed p = Parse(args);
    // The last two entries label a failure, as in "--levels 0"; each row has at least two.
    SCOPED_TRACE(args[args.size() - 2] + " " + args.back());
    EXPECT_EQ(p.exit, 2);
    EXPECT_NE(p.message.find("wants a whole number from"), std::string::npos) << p.message;
    EXPECT_LT(p.message.size(), 100u) << p.message;
    EXPECT_EQ(std::count(p.message.begin(), p.message.end(), '\n'), 1) << p.message;
  }
}

TEST(AppOptions, GoodCountsAreTaken) {
  // Zero is a good frame count, although zero levels is refused above.
  Parsed p = Parse({"--frames", "0"});
  EXPECT_FALSE(p.exit);
  EXPECT_EQ(p.options.frames, 0);
  p = Parse({"--frames", "120", "--autoplay", "--levels", "3"});
  EXPECT_FALSE(p.exit) << p.message;
  EXPECT_EQ(p.options.frames, 120);
  EXPECT_EQ(p.options.levels, 3);
}

}  // namespace
}  // namespace app
