// Recorded runs: the file round trip, every way a file is refused, and whole headless runs of
// the game recorded and played back to the same state hash.
#include "app/lib/Replay.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/lib/App.hpp"
#include "app/lib/AppOptions.hpp"
#include "app/lib/Autoplay.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Input.hpp"
#include "support/TestWorld.hpp"

namespace app {
namespace {

using engine::PointerEvent;
using testing_support::TempFolder;

// Binary mode keeps line breaks as they are, which byte comparisons and checksums need. A file
// that cannot be opened gives an empty string, not an error.
std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Builds the replay that the format tests encode. Its values are picked to break a careless
// format: numbers near type limits, floats that decimal text would blur, and settings that contain
// the format's own keywords. The refusal table searches for pieces of its encoded text, so a
// change here can mean changing the table too.
Replay Sample() {
  Replay r;
  r.header.gameVersion = BLINKBOW_VERSION;
  // Above 2147483647, so a reader that parses the seed as a signed 32-bit number would fail.
  r.header.seed = 4000000000u;
  r.header.startScene = "Level 2";
  r.header.screenWidth = 800;
  r.header.screenHeight = 600;
  r.header.pixelScale = 2.0f;
  r.header.language = "pt";
  // Doubles of this size are 128 apart, so the final digits survive only if the value stays an
  // integer all the way.
  r.header.clockTicks = 638400000000000123;
  // The text holds a decoy "checksum 0" and escaped line breaks, and ends in a real line break. A
  // reader that looks for the first "checksum" or stops at a line end would cut the block wrongly.
  r.header.settings = "{\"format\":1,\"strings\":{\"a\":\"line\\nbreak\\nchecksum 0\\n\"}}\n";
  ReplayFrame quiet;
  quiet.dt = 1.0f / 60.0f;
  ReplayFrame busy;
  // Zero is a valid frame delta; only a negative one is refused in the table below.
  busy.dt = 0.0f;
  busy.resized = true;
  busy.width = 1024;
  busy.height = 768;
  busy.pixelScale = 1.5f;
  busy.hasMouseMove = true;
  // Negative zero equals zero under ==, so only a comparison of bits shows whether its sign was
  // kept.
  busy.mouseMove = {-0.0f, 1e-30f};
  busy.pointers = {{PointerEvent::Type::Down, 0, {640.25f, 300.0f}, true},
                   {PointerEvent::Type::Move, 3, {0.1f, 719.9f}, false},
                   {PointerEvent::Type::Up, 0, {641.0f, 301.0f}, true},
                   {PointerEvent::Type::Cancel, 3, {1.0f, 2.0f}, false}};
  // Key 27 goes down and up within one frame, so the order inside the list has to survive as well.
  busy.keys = {{27, true}, {27, false}, {-5, true}};
  r.frames = {quiet, busy, quiet};
  return r;
}

// Compares the stored bits, since == would accept 0.0 for -0.0. Playback has to feed the engine
// exactly the floats that were recorded.
bool SameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

TEST(Replay, EveryFieldReadsBackBitForBit) {
  const Replay r = Sample();
  std::string error;
  auto back = DecodeReplay(EncodeReplay(r), &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->header.seed, r.header.seed);
  EXPECT_EQ(back->header.startScene, "Level 2");
  EXPECT_EQ(back->header.screenWidth, 800);
  EXPECT_EQ(back->header.screenHeight, 600);
  EXPECT_TRUE(SameBits(back->header.pixelScale, 2.0f));
  EXPECT_EQ(back->header.language, "pt");
  EXPECT_EQ(back->header.clockTicks, r.header.clockTicks);
  EXPECT_EQ(back->header.settings, r.header.settings) << "the block keeps its bytes, its line break included";
  ASSERT_EQ(back->frames.size(), 3u);
  const ReplayFrame& b = back->frames[1];
  EXPECT_TRUE(SameBits(back->frames[0].dt, 1.0f / 60.0f));
  // An uneventful frame must read back with nothing set, so fields of the busy frame cannot leak
  // into it.
  EXPECT_FALSE(back->frames[0].resized || back->frames[0].hasMouseMove);
  EXPECT_TRUE(back->frames[0].pointers.empty() && back->frames[0].keys.empty());
  EXPECT_TRUE(b.resized && b.width == 1024 && b.height == 768 && SameBits(b.pixelScale, 1.5f));
  EXPECT_TRUE(b.hasMouseMove && SameBits(b.mouseMove.x, -0.0f) && SameBits(b.mouseMove.y, 1e-30f));
  ASSERT_EQ(b.pointers.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    const PointerEvent& want = r.frames[1].pointers[i];
    EXPECT_EQ(b.pointers[i].type, want.type) << i;
    EXPECT_EQ(b.pointers[i].id, want.id) << i;
    EXPECT_TRUE(SameBits(b.pointers[i].position.x, want.position.x) && SameBits(b.pointers[i].position.y, want.position.y)) << i;
    EXPECT_EQ(b.pointers[i].fromMouse, want.fromMouse) << i;
  }
  ASSERT_EQ(b.keys.size(), 3u);
  EXPECT_TRUE(b.keys[0].key == 27 && b.keys[0].down && b.keys[1].key == 27 && !b.keys[1].down && b.keys[2].key == -5);
}

// Re-signs an edited file, so the checks behind the checksum are reached.
std::string Resign(std::string text) {
  // Searches from the end, because the settings block in the sample contains the word "checksum"
  // too.
  const size_t at = text.rfind("checksum ");
  text.resize(at);
  // This is 64-bit FNV-1a over all bytes before the checksum line. It must stay equal to what
  // EncodeReplay computes, or each re-signed case would stop at the checksum and never reach the
  // check it is meant for.
  uint64_t h = 0xcbf29ce484222325ull;
  // Unsigned char matters: a signed byte above 0x7f would be sign-extended and change the upper
  // bits of the hash.
  for (unsigned char c : text) h = (h ^ c) * 0x100000001b3ull;
  char sum[32];
  // Always sixteen digits with leading zeros. The line takes 26 characters and a terminator, so it
  // fits the buffer.
  std::snprintf(sum, sizeof(sum), "checksum %016llx\n", static_cast<unsigned long long>(h));
  return text + sum;
}

// Changes the first match only. If the text is not there, the test fails with the text named but
// goes on with the input unchanged, instead of throwing from replace.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(Replay, DamagedOrForeignFilesAreRefusedWithTheReason) {
  const std::string good = EncodeReplay(Sample());
  std::string flipped = good;
  flipped[good.find("frames") + 12] ^= 0x01;
  struct Case {
    const char* what;
    std::string bytes;
    const char* reason;
  };
  // Rows without Resign must be caught by the checksum or by a check before it; the newer format
  // is one of these, so the format number is read first. Re-signed rows have a valid checksum and
  // must be caught by the content. Floats are stored as hex bits: 3c888889 is 1/60 and bc888889
  // the same with the sign bit set, 44201000 is 640.25 and 7fc00000 is not a number.
  const Case cases[] = {
      {"empty", "", "not a replay"},
      {"another file", "{\"format\":1}\n", "not a replay"},
      {"cut in the frames", good.substr(0, good.size() / 2 + 40), "cut short"},
      {"cut inside the checksum", good.substr(0, good.size() - 3), "cut short"},
      {"last line break lost", good.substr(0, good.size() - 1), "cut short"},
      {"one bit flipped", flipped, "checksum does not match"},
      {"a byte appended", good + "x", "cut short"},
      {"another game version", Resign(Replace(good, std::string("game ") + BLINKBOW_VERSION, "game 0.0.9")),
       "recorded by blinkbow 0.0.9"},
      {"another build of this version", Resign(Replace(good, "\nbuild \n", "\nbuild 0123456789abcdef\n")),
       "recorded by another build"},
      {"a newer format", Replace(good, "format 1", "format 2"), "replay format 2"},
      {"a frame fewer than counted", Resign(Replace(good, "frames 3", "frames 4")), "fewer frames"},
      {"a frame more than counted", Resign(Replace(good, "frames 3", "frames 2")), "more frames than counted"},
      {"an unknown event", Resign(Replace(good, " K27,1", " X27,1")), "bad frame"},
      {"a negative delta", Resign(Replace(good, "f 3c888889", "f bc888889")), "bad frame"},
      {"a pointer position that is not a number", Resign(Replace(good, "D0,44201000", "D0,7fc00000")), "bad frame"},
      {"a pointer id out of range", Resign(Replace(good, "D0,", "D999,")), "bad frame"},
      {"a frame count no file could hold", Resign(Replace(good, "frames 3", "frames 99999999999")), "more frames counted"},
      {"a bad seed", Resign(Replace(good, "seed 4000000000", "seed -1")), "bad seed"},
      {"settings the store would refuse", Resign(Replace(good, "{\"format\":1", "{\"format\":x")), "settings"},
  };
  // Uses EXPECT throughout, so one wrong row does not hide the rows after it.
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(DecodeReplay(c.bytes, &error)) << c.what;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
  }
}

TEST(Replay, TheRecorderTakesWhatTheFrameWillApplyAndThePlayerQueuesItAgain) {
  testing_support::TestWorld world;
  // The same size as in the header, which is why the first recorded frame must not be marked as
  // resized.
  engine::Screen::SetSize(1280, 720);
  ReplayHeader h;
  h.screenWidth = 1280;
  h.screenHeight = 720;
  ReplayRecorder rec(h);
  engine::Input::QueueMouseMove({5, 6});
  engine::Input::QueuePointer({PointerEvent::Type::Down, 0, {10, 20}, true});
  engine::Input::QueueKey({32, true});
  engine::Input::QueuePointer({PointerEvent::Type::Move, 0, {11, 21}, true});
  // The recorder has to run before the frame: it reads the pending events, and Frame then consumes
  // them.
  rec.BeforeFrame(0.25f);
  world.engine().Frame(0.25f);
  engine::Input::CancelAll();  // focus lost: queued by the input itself, not by a Queue call
  engine::Screen::SetSize(640, 480, 2.0f);
  rec.BeforeFrame(0.5f);
  world.engine().Frame(0.5f);
  engine::Screen::SetSize(1280, 720);

  const Replay& r = rec.replay();
  ASSERT_EQ(r.frames.size(), 2u);
  EXPECT_EQ(r.frames[0].dt, 0.25f);
  // A frame is marked as resized only when the screen differs from the size before it, at first
  // that of the header.
  EXPECT_FALSE(r.frames[0].resized);
  EXPECT_TRUE(r.frames[0].hasMouseMove);
  ASSERT_EQ(r.frames[0].pointers.size(), 2u);
  EXPECT_EQ(r.frames[0].pointers[1].type, PointerEvent::Type::Move);
  ASSERT_EQ(r.frames[0].keys.size(), 1u);
  ASSERT_EQ(r.frames[1].pointers.size(), 1u);
  EXPECT_EQ(r.frames[1].pointers[0].type, PointerEvent::Type::Cancel);
  ASSERT_EQ(r.frames[1].keys.size(), 1u) << "the held key is let go as well";
  EXPECT_FALSE(r.frames[1].keys[0].down);
  EXPECT_TRUE(r.frames[1].resized && r.frames[1].width == 640 && r.frames[1].pixelScale == 2.0f);

  ReplayPlayer player(r);
  // The player only queues the events and hands back the delta; running the frame with it is left
  // to the caller.
  EXPECT_EQ(player.QueueNextFrame().dt, 0.25f);
  // Looking at the pending events does not remove them, as the mouse position after the next frame
  // shows.
  const engine::Input::Pending p = engine::Input::PendingEvents();
  EXPECT_TRUE(p.hasMouseMove && p.mouseMove.x == 5.0f);
  ASSERT_EQ(p.pointers.size(), 2u);
  EXPECT_EQ(p.pointers[0].position.y, 20.0f);
  EXPECT_EQ(p.keys.size(), 1u);
  world.engine().Frame(0.25f);
  // The mouse move to 5 was followed by a pointer move to 11, and the later position holds.
  EXPECT_EQ(engine::Input::mousePosition().x, 11.0f);
  EXPECT_EQ(player.QueueNextFrame().dt, 0.5f);
  // True as soon as the last frame has been queued, before it has been run.
  EXPECT_TRUE(player.done());
}

// Runs the whole game headless on a fresh data folder; returns the exit code and stdout.
struct RunResult {
  // Neither 0 nor 2, the codes the tests expect, so a run that never set it cannot pass.
  int code = -1;
  std::string out;
};
RunResult RunGame(AppOptions o) {
  o.headless = true;
  testing::internal::CaptureStdout();
  RunResult r;
  {
    // The inner block destroys the game before the capture ends, so anything it prints while
    // closing is captured, and its files are finished when the caller reads them.
    App game(std::move(o));
    r.code = game.Run();
  }
  r.out = testing::internal::GetCapturedStdout();
  return r;
}

// Returns the hash line without its line break, or an empty string when the run printed none. Two
// runs without a hash would therefore compare equal, so a test for equality should first make sure
// one of them is not empty.
std::string HashLine(const std::string& out) {
  const size_t at = out.find("state hash: ");
  return at == std::string::npos ? std::string() : out.substr(at, out.find('\n', at) - at);
}

// Records a run into one file and plays it back. Record always uses the folder "record", so a
// second call in the same test starts from the profile the first one left, and it overwrites the
// recording.
class RecordedRun : public ::testing::Test {
 protected:
  /// The splash, the privacy notice, the tutorial played to its end by the built-in player.
  RunResult Record(uint32_t seed = 5) {
    AppOptions o;
    o.autoplay = true;
    o.levels = 1;
    o.seed = seed;
    o.seedGiven = true;
    o.dataDir = (folder.path() / "record").string();
    o.record = file.string();
    return RunGame(o);
  }
  RunResult Play(const std::filesystem::path& recording, std::string dataDir = {}) {
    AppOptions o;
    o.replay = recording.string();
    o.dataDir = std::move(dataDir);
    return RunGame(o);
  }

  TempFolder folder;
  // Built from folder, so it has to be declared after it. Tests may point it elsewhere before
  // calling Record.
  std::filesystem::path file = folder.path() / "run.replay";
};

TEST_F(RecordedRun, AReplayEndsInTheStateTheRecordingEndedIn) {
  const RunResult rec = Record();
  ASSERT_EQ(rec.code, 0) << rec.out;
  EXPECT_NE(rec.out.find("autoplay: completed 1, failed 0"), std::string::npos) << rec.out;
  const std::string hash = HashLine(rec.out);
  // The label is followed by a hash of sixteen characters.
  ASSERT_EQ(hash.size(), std::string("state hash: ").size() + 16) << rec.out;

  // Twice: into a temporary folder and into an empty one of our own, which then holds the
  // finished profile.
  const RunResult again = Play(file);
  EXPECT_EQ(again.code, 0);
  EXPECT_EQ(HashLine(again.out), hash);
  const std::filesystem::path mine = folder.path() / "mine";
  const RunResult kept = Play(file, mine.string());
  EXPECT_EQ(HashLine(kept.out), hash);
  // The progress sits in JSON stored as a string inside JSON, hence the backslash before the
  // quote. This also proves the file is not empty, since ReadFile would give equal empty strings
  // for two missing files.
  EXPECT_NE(ReadFile(mine / "settings.json").find("LevelProgress\\\":1"), std::string::npos);
  EXPECT_EQ(ReadFile(mine / "settings.json"), ReadFile(folder.path() / "record" / "settings.json"))
      << "the profile on disk comes out the same, install date included";

  // The same seed and input from a profile that already exists (a returning player).
  const RunResult second = Record();
  ASSERT_EQ(second.code, 0);
  // Play uses a fresh folder here, so the existing profile can only come from the settings stored
  // in the recording.
  EXPECT_EQ(HashLine(Play(file).out), HashLine(second.out));
}

TEST_F(RecordedRun, ADifferentInputOrSeedEndsElsewhere) {
  ASSERT_EQ(Record().code, 0);
  std::string error;
  auto replay = ReadReplayFile(file.string(), &error);
  ASSERT_TRUE(replay) << error;
  const std::string hash = HashLine(Play(file).out);

  // The first aimed drag a little higher, from its press to its release: that shot flies
  // elsewhere, and the figures end elsewhere.
  Replay edited = *replay;
  // A tap gives Down, Up with no move counted, so done stays false and the search goes on. The
  // first drag gives Down, some moves, each raised by 3, then Up, which sets done because moved is
  // above 0. The break leaves only the inner loop, but done stays true, so later frames are left
  // unchanged.
  int moved = 0;
  bool pressed = false, done = false;
  for (ReplayFrame& f : edited.frames)
    for (PointerEvent& e : f.pointers) {
      // Button presses (the privacy notice, the menus) have no moves; the first press that
      // moves is the first drag.
      if (done) break;
      if (e.type == PointerEvent::Type::Down) pressed = true;
      if (pressed && e.type == PointerEvent::Type::Move) e.position.y += 3.0f, ++moved;
      if (e.type == PointerEvent::Type::Up) pressed = false, done = moved > 0;
    }
  ASSERT_GT(moved, 2);
  // Writing encodes the replay again with a matching checksum, so the edited run is played and not
  // refused; the exit code below confirms it.
  ASSERT_TRUE(WriteReplayFile(file.string(), edited, &error)) << error;
  const RunResult elsewhere = Play(file);
  EXPECT_EQ(elsewhere.code, 0);
  EXPECT_NE(HashLine(elsewhere.out), hash);

  // Starts again from the untouched replay, so the seed is the only difference.
  edited = *replay;
  edited.header.seed += 1;
  ASSERT_TRUE(WriteReplayFile(file.string(), edited, &error)) << error;
  EXPECT_NE(HashLine(Play(file).out), hash);
}

TEST_F(RecordedRun, ALevelWithSeveralArchersReplaysToTheSameState) {
  // Five levels played first, unrecorded: the recording starts from a returning player whose
  // next level holds two archer bots and a standing one, all of them shooting or falling.
  AppOptions warmUp;
  warmUp.autoplay = true;
  warmUp.levels = 5;
  warmUp.seed = 3;
  warmUp.seedGiven = true;
  // The folder Record uses too, which is how the recording gets to start from this profile.
  warmUp.dataDir = (folder.path() / "record").string();
  ASSERT_EQ(RunGame(warmUp).code, 0);
  const RunResult rec = Record(11);
  ASSERT_EQ(rec.code, 0) << rec.out;
  std::string error;
  const auto replay = ReadReplayFile(file.string(), &error);
  ASSERT_TRUE(replay) << error;
  // The header keeps the settings as they were when the recording began, so progress is still 5
  // although one more level was played.
  EXPECT_NE(replay->header.settings.find("LevelProgress\\\":5"), std::string::npos) << "starts at the sixth level";
  const std::string hash = HashLine(rec.out);
  ASSERT_FALSE(hash.empty()) << rec.out;
  EXPECT_EQ(HashLine(Play(file).out), hash);
}

TEST_F(RecordedRun, ABrokenRecordingIsRefusedBeforeAnyFrame) {
  ASSERT_EQ(Record().code, 0);
  const std::string good = ReadFile(file);
  std::string flipped = good;
  flipped[good.size() / 2] ^= 0x20;
  const std::pair<const char*, std::string> cases[] = {
      {"truncated", good.substr(0, good.size() * 2 / 3)},
      {"one byte flipped", flipped},
      {"another version", Resign(Replace(good, std::string("game ") + BLINKBOW_VERSION, "game 9.9.9"))},
  };
  for (const auto& [what, bytes] : cases) {
    WriteFile(file, bytes);
    // Each case has its own data folder, so a folder made by one could not be blamed on another.
    const std::filesystem::path data = folder.path() / (std::string("data-") + what);
    const RunResult r = Play(file, data.string());
    EXPECT_EQ(r.code, 2) << what;
    EXPECT_EQ(HashLine(r.out), "") << what;
    EXPECT_FALSE(std::filesystem::exists(data)) << what << ": nothing was started, not even the data folder";
  }
}

TEST_F(RecordedRun, ARecordingThatCouldNotBeSavedIsRefusedBeforeTheSession) {
  // The first path lies in a folder that does not exist, the second is a folder itself. Both must
  // be noticed before the game runs, or a whole session would be lost at its end.
  for (const std::filesystem::path& where : {folder.path() / "no-such-folder" / "run.replay", folder.path()}) {
    file = where;
    const RunResult r = Record();
    EXPECT_EQ(r.code, 2) << where;
    EXPECT_EQ(r.out, "") << where;
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "record")) << where << ": no data folder made";
  }
}

TEST_F(RecordedRun, AReplayDoesNotOverwriteAProfileInItsFolder) {
  // Leaves a finished profile in "record", the folder the replay is then pointed at.
  ASSERT_EQ(Record().code, 0);
  const std::filesystem::path data = folder.path() / "record";
  const std::string before = ReadFile(data / "settings.json");
  const RunResult r = Play(file, data.string());
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(ReadFile(data / "settings.json"), before);
}

TEST(ReplayOptions, TheRecordingDecidesWhatItWasRecordedWith) {
  TempFolder folder;
  const std::string file = (folder.path() / "a.replay").string();
  // The content is no valid replay: parsing the options only needs the file to be there, and
  // decoding it comes later.
  WriteFile(file, "x");
  struct Case {
    std::vector<std::string> args;
    bool ok;
  };
  const Case cases[] = {
      {{"--replay", file}, true},
      {{"--replay", file, "--headless", "--data-dir", "d"}, true},
      {{"--replay", file, "--seed", "3"}, false},
      {{"--replay", file, "--frames", "3"}, false},
      {{"--replay", file, "--scene", "Menu"}, false},
      {{"--replay", file, "--window", "640x480"}, false},
      {{"--replay", file, "--record", "b"}, false},
      {{"--replay", file, "--autoplay"}, false},
      {{"--replay", (folder.path() / "missing").string()}, false},
      {{"--record", "b", "--autoplay", "--levels", "2"}, true},
      {{"--levels", "2"}, false},
      {{"--autoplay", "--levels", "0"}, false},
  };
  for (const Case& c : cases) {
    // All words are in place before pointers to them are taken, since a growing vector could move
    // the strings.
    std::vector<std::string> words = {"blinkbow"};
    words.insert(words.end(), c.args.begin(), c.args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    AppOptions o;
    // Refused rows may print their reason; it is captured and dropped to keep the test output
    // readable.
    testing::internal::CaptureStderr();
    auto code = ParseOptions(static_cast<int>(argv.size()), argv.data(), o);
    testing::internal::GetCapturedStderr();
    // No value means the program should go on, while a value is the exit code to stop with. Every
    // row has at least two arguments, so only words[3] needs the length check.
    EXPECT_EQ(!code.has_value(), c.ok) << words[1] << " " << (words.size() > 3 ? words[3] : "");
  }
}

}  // namespace
}  // namespace app
