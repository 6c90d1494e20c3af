#pragma once
// What the app itself tells the player over the game's picture: the "Paused" banner while the
// window is in the background, and a short note (a saved screenshot's name) that fades after a
// few seconds of real time. Drawn by the render system over each finished frame, never into a
// screenshot; it touches no game state, so recordings and replays are unaffected.
#include <string>

namespace engine {
class RenderBackend;
}

namespace app {

class AppNotices {
 public:
  static constexpr float kNoteSeconds = 3.0f;

  void SetPaused(bool paused) { paused_ = paused; }
  bool paused() const { return paused_; }

  /// Shows `text` for kNoteSeconds from now (replacing an earlier note).
  void ShowNote(std::string text);
  /// The note on screen, empty when none.
  const std::string& note() const { return note_; }

  /// The localized text of `id`, or `english` when the table lacks it.
  static std::string Text(const char* id, const char* english);

  /// Real seconds since the last call; ages the note.
  void Advance(float realDt);
  void Draw(engine::RenderBackend& backend) const;

 private:
  bool paused_ = false;
  std::string note_;
  float noteLeft_ = 0.0f;
};

}  // namespace app
