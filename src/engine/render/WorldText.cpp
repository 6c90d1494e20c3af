/*
 * Turns a world-space text into one screen-space draw call. Draw asks Layout for a format and a
 * pixel anchor and hands both, with the string, to the backend. Layout projects the object's drawn
 * pose through the camera view and refuses when nothing would be visible.
 */
#include "engine/render/WorldText.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.hpp"
#include "engine/render/RenderBackend.hpp"

namespace engine {
namespace {
// Names in files; local so as not to clash with the UI's names for the same enums.
constexpr std::string_view kStyles[] = {"Plain", "Outline", "DropOutline", "Shadow"};
constexpr std::string_view kHAligns[] = {"Left", "Center", "Right"};
constexpr std::string_view kVAligns[] = {"Top", "Middle", "Bottom"};

// The enum makes a round trip through an int, so a visitor that changes i changes the field.
template <class E, size_t N>
void VisitNamed(FieldVisitor& v, const char* name, E& value, const std::string_view (&names)[N]) {
  int i = static_cast<int>(value);
  v.VisitEnum(name, i, names);
  value = static_cast<E>(i);
}
}  // namespace

void WorldText::Fields(FieldVisitor& v) {
  Renderer::Fields(v);
  v("text", text);
  v("fontSize", fontSize);
  v("fontSet", fontSet);
  v("bold", bold);
  VisitNamed(v, "style", style, kStyles);
  v("effectColor", effectColor);
  VisitNamed(v, "hAlign", hAlign, kHAligns);
  VisitNamed(v, "vAlign", vAlign, kVAligns);
}

bool WorldText::Layout(const CameraView& view, TextFormat& f, Vector2& anchor) const {
  if (text.empty() || color.a <= 0.0f) return false;
  Pose pose = DrawnPose();
  Vector3 scale = transform().lossyScale();
  Vector3 s = view.WorldToScreen(pose.position);
  if (!view.InDepthRange(s.z)) return false;
  // The absolute value keeps a mirrored object's size positive: fontSize 0.5, scale.y -2 and 40
  // pixels per unit give 40.
  float px = fontSize * std::fabs(scale.y) * view.PixelsPerUnit(s.z);
  // Negated so that a NaN size is refused too.
  if (!(px >= 1.0f)) return false;
  f = TextFormat{};
  f.fontSet = fontSet;
  f.bold = bold;
  f.size = px;
  f.color = color;
  f.style = style;
  f.effectColor = effectColor;
  f.hAlign = hAlign;
  f.vAlign = vAlign;
  // The turn seen on screen: the object's x axis, projected, against the screen's x axis.
  Vector3 right = view.ToCameraSpace(pose.position + pose.rotation * Vector3::right()) - view.ToCameraSpace(pose.position);
  // A projected axis of (1, 1) gives 45 degrees.
  f.rotation = std::atan2(right.y, right.x) * Mathf::Rad2Deg;
  // Snaps rounding noise to exactly zero, so upright text carries no stray turn.
  if (std::fabs(f.rotation) < 0.01f) f.rotation = 0.0f;
  anchor = s.xy();
  return true;
}

void WorldText::Draw(RenderContext& ctx) {
  TextFormat f;
  Vector2 anchor;
  if (ctx.backend.Draws() && Layout(ctx.view, f, anchor)) ctx.backend.DrawText(text, anchor, f);
}

}  // namespace engine
