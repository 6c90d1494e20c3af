#pragma once
// Recorded runs: what a run started from and the input of every frame, so the run can be played
// again and end in the same state.
//
// File (text, one item per line, every float as the 8 hex digits of its bits so it reads back
// exactly):
//   BLINKBOW-REPLAY
//   format 1
//   game 0.1.0                       the version that recorded it; others refuse the file
//   build 021e55c8...                the executable's build-id (may be empty); others refuse it
//   seed 1234
//   scene Splash                     start scene (the rest of the line; names hold spaces)
//   screen 1280 720 3f800000         pixels and pixel scale before frame 1
//   language en
//   clock 638400000000000000         the profile's UTC clock at the start, 100 ns ticks
//   settings 123                     byte count, then that many bytes of settings.json text
//   {...}
//   frames 600
//   f 3c888889 [events...]           one line per frame: the real frame delta, then its input
//   checksum 0123456789abcdef        FNV-1a 64 of every byte before this line
// Frame events: S<w>,<h>,<scale> screen size changed; M<x>,<y> hover; D|V|U|C<id>,<x>,<y>,<m|t>
// pointer down / move / up / cancel from the mouse or a touch; K<key>,<1|0> key down / up.
//
// The run starts from the recorded settings, not from whatever the data folder holds: a replay
// writes them into a fresh folder (or an empty --data-dir) before anything loads them. Its own
// clock runs from the recorded start at the pace of the recorded frames.
//
// A file is checked whole (magic, format, checksum, game version, every field and count) before
// anything of it is used; a damaged one is refused, never half-played.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Input.hpp"
#include "engine/core/Vector.hpp"

namespace app {

inline constexpr int kReplayFormat = 1;
/// Larger files are refused unread (an hour of play is a few megabytes).
inline constexpr std::size_t kMaxReplayBytes = 256u << 20;

struct ReplayHeader {
  std::string gameVersion;
  /// ExecutableBuildId() of the recording program; empty when it had none.
  std::string build;
  uint32_t seed = 0;
  std::string startScene;
  int screenWidth = 1280, screenHeight = 720;
  float pixelScale = 1.0f;
  std::string language;
  /// UTC ticks (100 ns since 0001-01-01) the profile's clock shows at frame 1.
  int64_t clockTicks = 0;
  /// settings.json text the run started from.
  std::string settings;
};

struct ReplayFrame {
  float dt = 0.0f;
  /// The screen size changed before this frame.
  bool resized = false;
  int width = 0, height = 0;
  float pixelScale = 1.0f;
  bool hasMouseMove = false;
  engine::Vector2 mouseMove;
  std::vector<engine::PointerEvent> pointers;
  std::vector<engine::KeyEvent> keys;
};

struct Replay {
  ReplayHeader header;
  std::vector<ReplayFrame> frames;
};

/// Strings of the header must not hold a line break (they are single lines).
std::string EncodeReplay(const Replay& replay);
/// The whole text checked; nothing with a one-line reason when it is not a usable replay. A
/// file from another version, or from another build when both builds are known, is refused.
std::optional<Replay> DecodeReplay(std::string_view bytes, std::string* error);

/// Atomic: a failed write leaves no partial file.
bool WriteReplayFile(const std::string& path, const Replay& replay, std::string* error);
std::optional<Replay> ReadReplayFile(const std::string& path, std::string* error);

/// Collects the run's frames. Call BeforeFrame right before each Engine::Frame.
class ReplayRecorder {
 public:
  explicit ReplayRecorder(ReplayHeader header);
  /// Takes the input the coming frame will apply (whoever queued it) and its delta.
  void BeforeFrame(float dt);
  const Replay& replay() const { return replay_; }
  bool Write(const std::string& path, std::string* error) const { return WriteReplayFile(path, replay_, error); }

 private:
  Replay replay_;
  int width_, height_;
  float pixelScale_;
};

/// Feeds a replay's frames to the engine's input, one per call.
class ReplayPlayer {
 public:
  explicit ReplayPlayer(Replay replay) : replay_(std::move(replay)) {}
  const ReplayHeader& header() const { return replay_.header; }
  std::size_t frameCount() const { return replay_.frames.size(); }
  std::size_t nextFrame() const { return next_; }
  bool done() const { return next_ >= replay_.frames.size(); }
  /// Queues the next frame's input and returns the frame (its delta, and its screen size for
  /// the caller to apply). Needs !done().
  const ReplayFrame& QueueNextFrame();

 private:
  Replay replay_;
  std::size_t next_ = 0;
};

}  // namespace app
