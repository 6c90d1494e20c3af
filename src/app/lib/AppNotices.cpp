/*
 * Draws the program's own messages over a frame: a dimmed pause screen and a short note near the
 * top. ShowNote sets the text and its time left, Advance runs that time down and Draw only reads
 * both. An empty note_ means there is no note.
 */
#include "app/lib/AppNotices.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderBackend.hpp"
#include "game/localization/LocManager.hpp"

namespace app {
namespace {
constexpr float kNoteFade = 0.5f;  // the note's last half second fades out
}

std::string AppNotices::Text(const char* id, const char* english) {
  std::string text = game::LocManager::Get(id);
  return text.empty() ? english : text;
}

void AppNotices::ShowNote(std::string text) {
  // A new note replaces the current one and restarts the time; empty text takes the note away.
  note_ = std::move(text);
  noteLeft_ = note_.empty() ? 0.0f : kNoteSeconds;
}

void AppNotices::Advance(float realDt) {
  // The negated test also turns away NaN, which would otherwise stick in noteLeft_ and keep the
  // note from ever expiring.
  if (note_.empty() || !(realDt > 0.0f) || !std::isfinite(realDt)) return;
  noteLeft_ -= realDt;
  if (noteLeft_ <= 0.0f) note_.clear();
}

void AppNotices::Draw(engine::RenderBackend& backend) const {
  const float w = static_cast<float>(backend.Width()), h = static_cast<float>(backend.Height());
  // Sized to the screen's height, as the UI canvas is (720 at the reference size).
  const float unit = h / 720.0f;
  if (paused_) {
    backend.FillBox({w * 0.5f, h * 0.5f}, {w, h}, 0.0f, engine::Color(0.0f, 0.0f, 0.0f, 0.45f));
    engine::TextFormat f;
    f.size = 96.0f * unit;
    f.bold = true;
    f.style = engine::TextStyle::Outline;
    f.hAlign = engine::HAlign::Center;
    f.vAlign = engine::VAlign::Middle;
    backend.DrawText(Text("App.Paused", "Paused"), engine::Vector2{w * 0.5f, h * 0.5f}, f);
  }
  if (!note_.empty()) {
    // Fully opaque until kNoteFade seconds remain, then linear: 0.25 s left gives 0.5.
    const float alpha = std::clamp(noteLeft_ / kNoteFade, 0.0f, 1.0f);
    engine::TextFormat f;
    f.size = 24.0f * unit;
    f.bold = true;
    f.color = engine::Color(1.0f, 1.0f, 1.0f, alpha);
    f.hAlign = engine::HAlign::Center;
    f.vAlign = engine::VAlign::Middle;
    const float pad = 10.0f * unit;
    // Measured with the format it is drawn in, so the box fits. At a height of 1080, unit is 1.5
    // and the box is 30 larger each way than the text.
    const engine::Vector2 size = backend.MeasureText(note_, f) + engine::Vector2{pad * 2.0f, pad * 2.0f};
    const engine::Vector2 centre{w * 0.5f, 60.0f * unit};
    backend.FillBox(centre, size, 0.0f, engine::Color(0.0f, 0.0f, 0.0f, 0.65f * alpha));
    backend.DrawText(note_, centre, f);
  }
}

}  // namespace app
