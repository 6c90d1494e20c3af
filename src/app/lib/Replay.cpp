/*
 * Converts a run between a Replay in memory and checksummed text, and moves frames between that
 * Replay and the engine's input queue. While recording, BeforeFrame copies the pending input into
 * a frame, and WriteReplayFile stores the text EncodeReplay makes of header and frames. Reading
 * runs the other way: ReadReplayFile hands the bytes to DecodeReplay, which walks them with a
 * LineReader and returns nothing at the first problem, and QueueNextFrame later queues one frame
 * per call. Encoder and decoder must agree on the order and form of the lines, so a change to one
 * needs the matching change in the other.
 */
#include "app/lib/Replay.hpp"

#include "engine/core/Cpp20.hpp"
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "app/lib/BuildId.hpp"
#include "engine/core/AtomicFile.hpp"
#include "engine/core/FileOps.hpp"
#include "engine/core/SettingsFile.hpp"

namespace app {

namespace {

constexpr std::string_view kMagic = "BLINKBOW-REPLAY";
// The trailing space belongs to the tag, so the digits start right where the decoder cuts it off.
constexpr std::string_view kChecksumTag = "checksum ";
// Every field of a frame is checked against these, so a decoded file cannot feed the engine
// values no recording could hold.
constexpr float kMaxFrameDelta = 1.0f;
// Exclusive: ids 0 to 63 pass, while the screen limit below is inclusive and lets 32768 through.
constexpr int kMaxPointerId = 64;
constexpr int kMaxScreenSide = 1 << 15;
// As deep as the settings store reads (its file uses two levels).
constexpr int kSettingsDepth = 32;

// Bytes are read as unsigned char so that 0x80 and above are not sign-extended before the xor. The
// xor comes before the multiply and the product wraps at 64 bits; swapping the two steps would
// make existing files fail their checksum.
uint64_t Fnv1a64(std::string_view bytes) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}

// Eight digits with leading zeros plus the terminator fill the buffer. The fixed width matters
// because ParseFloatBits accepts no other length: 1.0f becomes 3f800000 and 0.0f becomes 00000000.
void AppendHex32(std::string& out, uint32_t v) {
  char buf[9];
  std::snprintf(buf, sizeof(buf), "%08x", v);
  out += buf;
}
void AppendFloat(std::string& out, float f) { AppendHex32(out, std::bit_cast<uint32_t>(f)); }

char PointerLetter(engine::PointerEvent::Type t) {
  switch (t) {
    case engine::PointerEvent::Type::Down: return 'D';
    case engine::PointerEvent::Type::Move: return 'V';
    case engine::PointerEvent::Type::Up: return 'U';
    case engine::PointerEvent::Type::Cancel: return 'C';
  }
  return 'C';
}

// Strict readers over a line: whole tokens only, no signs or spaces where none belong.
template <class Int>
bool ParseInt(std::string_view s, Int& out) {
  if (s.empty()) return false;
  // from_chars stops at the first character it cannot use, so end has to reach the end of the
  // token: "12x" stops at the x and is refused. A number too large for Int is reported through ec.
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

bool ParseFloatBits(std::string_view s, float& out) {
  if (s.size() != 8) return false;
  uint32_t bits = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), bits, 16);
  if (ec != std::errc() || end != s.data() + s.size()) return false;
  out = std::bit_cast<float>(bits);
  return true;
}

bool ParseFiniteFloat(std::string_view s, float& out) { return ParseFloatBits(s, out) && std::isfinite(out); }

// Returns at least one part, even for empty text, which lets ParseFrame read tokens[0] without a
// check. Neighbouring separators give an empty part: "5,,t" splits into "5", "" and "t". The parts
// are views into s and must not outlive its text.
std::vector<std::string_view> Split(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    size_t at = s.find(sep, start);
    parts.push_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

// Reads the text line by line; a line must end in '\n'.
class LineReader {
 public:
  explicit LineReader(std::string_view text) : text_(text) {}
  bool Next(std::string_view& line) {
    size_t end = text_.find('\n', pos_);
    if (end == std::string_view::npos) return false;
    line = text_.substr(pos_, end - pos_);
    pos_ = end + 1;
    ++lineNumber_;
    return true;
  }
  /// A line "<tag> <value>"; false when the tag differs.
  bool Tagged(std::string_view tag, std::string_view& value) {
    // The line is consumed even when the tag differs, so a failed call cannot be repeated with
    // another tag. An empty value still passes as long as the space is there, as in "build ".
    std::string_view line;
    if (!Next(line) || line.size() < tag.size() + 1 || line.substr(0, tag.size()) != tag || line[tag.size()] != ' ')
      return false;
    value = line.substr(tag.size() + 1);
    return true;
  }
  bool Bytes(size_t n, std::string_view& out) {
    // Settings text may hold line breaks, so it is taken by length. For n = 2 the text "{}" needs
    // three bytes left, the third being the line break. The block counts as one line in
    // lineNumber, however many breaks it holds.
    if (text_.size() - pos_ < n + 1 || text_[pos_ + n] != '\n') return false;
    out = text_.substr(pos_, n);
    pos_ += n + 1;
    ++lineNumber_;
    return true;
  }
  size_t pos() const { return pos_; }
  int lineNumber() const { return lineNumber_; }

 private:
  std::string_view text_;
  size_t pos_ = 0;
  int lineNumber_ = 0;
};

// Adds one event to the frame: the first character picks the kind, the rest are its
// comma-separated fields. The frame may be partly filled when this returns false, so the caller
// has to drop it, as DecodeReplay does.
bool ParseEvent(std::string_view token, ReplayFrame& f) {
  if (token.empty()) return false;
  const char kind = token[0];
  const auto fields = Split(token.substr(1), ',');
  switch (kind) {
    case 'S': {
      // The encoder writes at most one size per frame, so a second S is refused instead of
      // replacing the first. "S1920,1080,3f800000" gives 1920 by 1080 at scale 1.
      if (f.resized || fields.size() != 3) return false;
      if (!ParseInt(fields[0], f.width) || !ParseInt(fields[1], f.height) || !ParseFiniteFloat(fields[2], f.pixelScale))
        return false;
      f.resized = true;
      return f.width > 0 && f.width <= kMaxScreenSide && f.height > 0 && f.height <= kMaxScreenSide && f.pixelScale > 0;
    }
    case 'M':
      if (f.hasMouseMove || fields.size() != 2) return false;
      f.hasMouseMove = true;
      return ParseFiniteFloat(fields[0], f.mouseMove.x) && ParseFiniteFloat(fields[1], f.mouseMove.y);
    case 'D':
    case 'V':
    case 'U':
    case 'C': {
      engine::PointerEvent e;
      e.type = kind == 'D' ? engine::PointerEvent::Type::Down
               : kind == 'V' ? engine::PointerEvent::Type::Move
               : kind == 'U' ? engine::PointerEvent::Type::Up
                             : engine::PointerEvent::Type::Cancel;
      if (fields.size() != 4 || !ParseInt(fields[0], e.id) || e.id < 0 || e.id >= kMaxPointerId) return false;
      if (!ParseFiniteFloat(fields[1], e.position.x) || !ParseFiniteFloat(fields[2], e.position.y)) return false;
      if (fields[3] != "m" && fields[3] != "t") return false;
      e.fromMouse = fields[3] == "m";
      f.pointers.push_back(e);
      return true;
    }
    case 'K': {
      engine::KeyEvent k;
      if (fields.size() != 2 || !ParseInt(fields[0], k.key) || (fields[1] != "1" && fields[1] != "0")) return false;
      k.down = fields[1] == "1";
      f.keys.push_back(k);
      return true;
    }
    default:
      return false;
  }
}

bool ParseFrame(std::string_view line, ReplayFrame& f) {
  if (line.size() < 2 || line.substr(0, 2) != "f ") return false;
  const auto tokens = Split(line.substr(2), ' ');
  // Infinity and NaN are refused before the range test. The usual 1/60 s reads from 3c888889, and
  // a delta of exactly 0 or 1 still passes.
  if (!ParseFiniteFloat(tokens[0], f.dt) || f.dt < 0.0f || f.dt > kMaxFrameDelta) return false;
  for (size_t i = 1; i < tokens.size(); ++i)
    if (!ParseEvent(tokens[i], f)) return false;
  return true;
}

bool Fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

// Returning nullopt_t lets a caller set the message and leave with an empty optional in one return
// statement.
std::nullopt_t Refuse(std::string* error, std::string text) {
  Fail(error, std::move(text));
  return std::nullopt;
}

}  // namespace

// Most header items begin with the line break that ends the item before them. A frame without
// input is just its delta, "f 3c888889". Pointer events keep their order within a frame and so do
// keys, but the order between a pointer event and a key event is not stored.
std::string EncodeReplay(const Replay& r) {
  const ReplayHeader& h = r.header;
  std::string out;
  out.reserve(512 + h.settings.size() + r.frames.size() * 12);
  out += kMagic;
  out += "\nformat " + std::to_string(kReplayFormat);
  out += "\ngame " + h.gameVersion;
  out += "\nbuild " + h.build;
  out += "\nseed " + std::to_string(h.seed);
  out += "\nscene " + h.startScene;
  out += "\nscreen " + std::to_string(h.screenWidth) + " " + std::to_string(h.screenHeight) + " ";
  AppendFloat(out, h.pixelScale);
  out += "\nlanguage " + h.language;
  out += "\nclock " + std::to_string(h.clockTicks);
  out += "\nsettings " + std::to_string(h.settings.size()) + "\n";
  out += h.settings;
  out += "\nframes " + std::to_string(r.frames.size()) + "\n";
  for (const ReplayFrame& f : r.frames) {
    out += "f ";
    AppendFloat(out, f.dt);
    if (f.resized) {
      out += " S" + std::to_string(f.width) + "," + std::to_string(f.height) + ",";
      AppendFloat(out, f.pixelScale);
    }
    if (f.hasMouseMove) {
      out += " M";
      AppendFloat(out, f.mouseMove.x);
      out += ',';
      AppendFloat(out, f.mouseMove.y);
    }
    for (const engine::PointerEvent& e : f.pointers) {
      out += ' ';
      out += PointerLetter(e.type);
      out += std::to_string(e.id) + ",";
      AppendFloat(out, e.position.x);
      out += ',';
      AppendFloat(out, e.position.y);
      out += e.fromMouse ? ",m" : ",t";
    }
    for (const engine::KeyEvent& k : f.keys) out += " K" + std::to_string(k.key) + (k.down ? ",1" : ",0");
    out += '\n';
  }
  char sum[17];
  // The hash is taken before the tag is appended, so it spans the same bytes the decoder hashes:
  // everything up to and including the line break before the checksum line.
  std::snprintf(sum, sizeof(sum), "%016llx", static_cast<unsigned long long>(Fnv1a64(out)));
  out += kChecksumTag;
  out += sum;
  out += '\n';
  return out;
}

// Magic and format come first, so a file of another format gets its own message before anything is
// assumed about its layout. The checksum follows, and after it the fields in the order
// EncodeReplay wrote them.
std::optional<Replay> DecodeReplay(std::string_view bytes, std::string* error) {
  LineReader in(bytes);
  std::string_view line, value;
  if (!in.Next(line) || line != kMagic) return Refuse(error, "not a replay file");
  int format = 0;
  if (!in.Tagged("format", value) || !ParseInt(value, format))
    return Refuse(error, "damaged (no format line)");
  if (format != kReplayFormat)
    return Refuse(error, "replay format " + std::to_string(format) + ", this game reads format " +
                             std::to_string(kReplayFormat));

  // The checksum covers everything before its line, which must be the file's last.
  const size_t tail = bytes.rfind(kChecksumTag);
  // The search runs from the end because the settings text could contain the same word. The tag
  // must also start a line, otherwise it is part of some other value.
  if (tail == std::string_view::npos || (tail > 0 && bytes[tail - 1] != '\n'))
    return Refuse(error, "damaged (cut short: no checksum)");
  std::string_view sumText = bytes.substr(tail + kChecksumTag.size());
  uint64_t sum = 0;
  // Sixteen hex digits and one line break, which also means nothing may follow the checksum line.
  if (sumText.size() != 17 || sumText.back() != '\n' ||
      std::from_chars(sumText.data(), sumText.data() + 16, sum, 16).ptr != sumText.data() + 16)
    return Refuse(error, "damaged (cut short: bad checksum line)");
  if (sum != Fnv1a64(bytes.substr(0, tail))) return Refuse(error, "damaged (checksum does not match)");

  Replay r;
  ReplayHeader& h = r.header;
  auto bad = [&](const char* what) {
    return Refuse(error, std::string("damaged (") + what + ", line " + std::to_string(in.lineNumber()) + ")");
  };
  if (!in.Tagged("game", value) || value.empty()) return bad("no game version");
  h.gameVersion = std::string(value);
  if (h.gameVersion != BLINKBOW_VERSION)
    return Refuse(error, "recorded by blinkbow " + h.gameVersion + ", this is " + BLINKBOW_VERSION);
  if (!in.Tagged("build", value)) return bad("no build line");
  h.build = std::string(value);
  const std::string& ours = ExecutableBuildId();
  // An empty id on either side means the builds cannot be compared, so the file is let through on
  // its game version alone.
  if (!h.build.empty() && !ours.empty() && h.build != ours)
    return Refuse(error, "recorded by another build of blinkbow " + h.gameVersion + " (build " + h.build.substr(0, 12) +
                             ", this is " + ours.substr(0, 12) + ")");
  if (!in.Tagged("seed", value) || !ParseInt(value, h.seed)) return bad("bad seed");
  if (!in.Tagged("scene", value) || value.empty()) return bad("no start scene");
  h.startScene = std::string(value);
  if (!in.Tagged("screen", value)) return bad("no screen size");
  {
    auto f = Split(value, ' ');
    if (f.size() != 3 || !ParseInt(f[0], h.screenWidth) || !ParseInt(f[1], h.screenHeight) ||
        !ParseFiniteFloat(f[2], h.pixelScale) || h.screenWidth <= 0 || h.screenWidth > kMaxScreenSide ||
        h.screenHeight <= 0 || h.screenHeight > kMaxScreenSide || !(h.pixelScale > 0))
      return bad("bad screen size");
  }
  if (!in.Tagged("language", value)) return bad("no language");
  h.language = std::string(value);
  if (!in.Tagged("clock", value) || !ParseInt(value, h.clockTicks)) return bad("bad clock");
  size_t settingsBytes = 0;
  std::string_view settings;
  if (!in.Tagged("settings", value) || !ParseInt(value, settingsBytes) || !in.Bytes(settingsBytes, settings))
    return bad("bad settings block");
  h.settings = std::string(settings);
  // The run starts from these; a block the store would refuse could not have been recorded.
  if (engine::DecodeSettings(h.settings, kSettingsDepth).status != engine::DecodedSettings::Status::Ok)
    return bad("settings the store cannot read");
  size_t count = 0;
  if (!in.Tagged("frames", value) || !ParseInt(value, count)) return bad("bad frame count");
  // Every frame takes at least a short line: a count the file cannot hold is damage, and no
  // memory is reserved for it.
  if (count > (tail - in.pos()) / 11) return bad("more frames counted than the file holds");
  // The shortest frame line is "f ", eight digits and a line break, 11 bytes. With 110 bytes left
  // before the checksum line, a count of 10 passes and 11 is refused before this reserve.
  r.frames.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    // Without the test against tail, a count that is too high would read the checksum line as a
    // frame.
    if (in.pos() >= tail || !in.Next(line)) return bad("fewer frames than counted");
    ReplayFrame f;
    if (!ParseFrame(line, f)) return bad("bad frame");
    r.frames.push_back(std::move(f));
  }
  // After the counted frames the reader must stand exactly at the checksum line; anything in
  // between is an uncounted line.
  if (in.pos() != tail) return bad("more frames than counted");
  return r;
}

bool WriteReplayFile(const std::string& path, const Replay& replay, std::string* error) {
  // A line break here would split one header line into two and the decoder would refuse the
  // result. The settings are left out of the test because they are stored by byte count.
  for (const std::string* s :
       {&replay.header.gameVersion, &replay.header.build, &replay.header.startScene, &replay.header.language})
    if (s->find('\n') != std::string::npos) return Fail(error, "a header value holds a line break");
  std::string why;
  if (!engine::WriteFileAtomically(engine::FileOps::Posix(), path, EncodeReplay(replay), why))
    return Fail(error, why);
  return true;
}

std::optional<Replay> ReadReplayFile(const std::string& path, std::string* error) {
  std::string bytes;
  int e = engine::FileOps::Posix().ReadFile(path, kMaxReplayBytes, bytes);
  if (e == EFBIG) return Refuse(error, path + ": too large for a replay");
  if (e != 0) return Refuse(error, path + ": " + engine::ErrorText(e));
  std::string why;
  // The reason goes into a local string first so the path can be put in front of it, and so that
  // error may be null.
  auto replay = DecodeReplay(bytes, &why);
  if (!replay) Fail(error, path + ": " + why);
  return replay;
}

// Size and scale are copied before the header is moved from in the body. They are the baseline for
// the first frame, which records a size only if it differs from the header's.
ReplayRecorder::ReplayRecorder(ReplayHeader header)
    : width_(header.screenWidth), height_(header.screenHeight), pixelScale_(header.pixelScale) {
  replay_.header = std::move(header);
}

void ReplayRecorder::BeforeFrame(float dt) {
  ReplayFrame f;
  f.dt = dt;
  const int w = engine::Screen::width(), h = engine::Screen::height();
  const float scale = engine::Screen::pixelScale();
  // The scale is compared by its bits, the same form the file stores. If 1280x720 becomes
  // 1920x1080 before the fifth frame, that frame alone carries the new size, because the
  // remembered values are updated along with it.
  if (w != width_ || h != height_ || std::bit_cast<uint32_t>(scale) != std::bit_cast<uint32_t>(pixelScale_)) {
    f.resized = true;
    f.width = width_ = w;
    f.height = height_ = h;
    f.pixelScale = pixelScale_ = scale;
  }
  // Must be read before the engine runs the frame, while the input is still waiting in the queue.
  const engine::Input::Pending pending = engine::Input::PendingEvents();
  f.hasMouseMove = pending.hasMouseMove;
  f.mouseMove = pending.mouseMove;
  f.pointers = pending.pointers;
  f.keys = pending.keys;
  replay_.frames.push_back(std::move(f));
}

const ReplayFrame& ReplayPlayer::QueueNextFrame() {
  // The index is not checked, so calling this when done() is true reads past the frames. The
  // returned reference points into the player's own replay and is valid as long as that is.
  const ReplayFrame& f = replay_.frames[next_++];
  if (f.hasMouseMove) engine::Input::QueueMouseMove(f.mouseMove);
  for (const engine::PointerEvent& e : f.pointers) engine::Input::QueuePointer(e);
  for (const engine::KeyEvent& k : f.keys) engine::Input::QueueKey(k);
  return f;
}

}  // namespace app
