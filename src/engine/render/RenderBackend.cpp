/*
 * Turns shape, sprite and text calls into meshes and placed text lines for a concrete backend. A
 * shape call clears the shared scratch_ mesh, tessellates into it and passes it to SubmitMesh,
 * which counts it and calls the virtual DrawMesh. Text sizes come from the glyph strikes, failing
 * that from SDL_ttf, failing that from fixed proportions, and the same measurements then place the
 * lines given to DrawTextLine. Because the scratch buffers belong to the backend object, two of
 * these calls must not run on it at once.
 */
#include "engine/render/RenderBackend.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace engine {
namespace {

// Stand-in metrics when no font can be had, so layouts stay sane (DejaVu Sans proportions).
constexpr float kFallbackAdvance = 0.6f;
constexpr float kFallbackLineHeight = 1.17f;

// How far an outline ring reaches under its fill, pixels. SDL's software rasteriser does not fill
// the pixels along some edges two triangles share (which triangle takes a column depends on how
// the two are wound), so a ring meeting its fill exactly shows a hairline of background there.
constexpr float kRingUnder = 1.0f;

// A ring costs about as many triangles more than the outline's whole shape as its outline has
// points; the whole shape costs the fill's area drawn twice. Rasterising a triangle costs about as
// much as filling this many pixels, so a small shape (an arrow's fletching) keeps the two layers.
constexpr float kPixelsPerTriangle = 32.0f;

// The area may carry a sign from the winding, so its magnitude is compared. For 4 points the limit
// is 32 * (4 + 2) = 192 pixels: a 10 x 10 square (100) keeps two layers, a 20 x 20 one (400) gets
// a ring.
bool RingPays(float fillArea, int outlinePoints) {
  return std::fabs(fillArea) > kPixelsPerTriangle * static_cast<float>(outlinePoints + 2);
}

// Counts the bytes that are not UTF-8 continuation bytes (binary 10xxxxxx), so a two-byte
// character such as C3 A9 counts once.
int CodePoints(std::string_view s) {
  int n = 0;
  for (char c : s)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

// Calls f(line, index) at least once, even for empty text, and a trailing '\n' yields a last empty
// line: "a\n" gives "a" as 0 and "" as 1. The lines are views into text, so they are not
// null-terminated.
template <class F>
void ForEachLine(std::string_view text, F&& f) {
  int index = 0;
  size_t start = 0;
  while (true) {
    size_t end = text.find('\n', start);
    f(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start), index++);
    if (end == std::string_view::npos) break;
    // After a trailing '\n' this equals text.size(), which find and substr both accept; the next
    // pass then hands out the empty line and stops.
    start = end + 1;
  }
}

}  // namespace

// ---- geometry ----

void RenderBackend::SubmitMesh(const Mesh& mesh, TextureId texture) {
  // Counted before DrawMesh runs, so a mesh the backend ends up not showing is in the totals too;
  // a direct DrawMesh call is not.
  ++geometry_.meshes;
  geometry_.triangles += static_cast<std::int64_t>(mesh.indices.size() / 3);
  geometry_.vertices += static_cast<std::int64_t>(mesh.vertices.size());
  DrawMesh(mesh, texture);
}

void RenderBackend::FillTriangle(Vector2 a, Vector2 b, Vector2 c, const Color& ca, const Color& cb,
                                 const Color& cc) {
  if (!Draws()) return;
  scratch_.Clear();
  Tessellate::Triangle(scratch_, a, b, c, ToRgba8(ca), ToRgba8(cb), ToRgba8(cc));
  SubmitMesh(scratch_);
}

void RenderBackend::FillCircle(Vector2 center, float radius, const Color& color) {
  if (!Draws()) return;
  scratch_.Clear();
  Tessellate::Circle(scratch_, center, radius, ToRgba8(color));
  SubmitMesh(scratch_);
}

void RenderBackend::FillCapsule(Vector2 a, Vector2 b, float radius, const Color& color) {
  if (!Draws()) return;
  scratch_.Clear();
  Tessellate::Capsule(scratch_, a, b, radius, ToRgba8(color));
  SubmitMesh(scratch_);
}

void RenderBackend::FillBox(Vector2 center, Vector2 size, float angle, const Color& color) {
  if (!Draws()) return;
  scratch_.Clear();
  Tessellate::Box(scratch_, center, size, angle, ToRgba8(color));
  SubmitMesh(scratch_);
}

void RenderBackend::FillConvexPolygon(std::span<const Vector2> points, const Color& color) {
  if (!Draws()) return;
  scratch_.Clear();
  Tessellate::ConvexPolygon(scratch_, points, ToRgba8(color));
  SubmitMesh(scratch_);
}

// work_ is the tessellator's working storage, shared with the polyline and outline calls, so
// nothing in it may be relied on after a call.
void RenderBackend::FillPolygon(std::span<const Vector2> points, const Color& color) {
  if (!Draws()) return;
  scratch_.Clear();
  Tessellate::Polygon(scratch_, points, ToRgba8(color), work_);
  SubmitMesh(scratch_);
}

void RenderBackend::DrawPolyline(std::span<const Vector2> points, const PolylineStyle& style, const Color& color,
                                 std::span<const Color> colors) {
  if (!Draws()) return;
  scratch_.Clear();
  // Must be emptied even when no colours are given, or those of the previous polyline would be
  // used. It also stays empty when the counts differ, and the line then has the single colour.
  colorScratch_.clear();
  if (colors.size() == points.size())
    for (const Color& c : colors) colorScratch_.push_back(ToRgba8(c));
  Tessellate::Polyline(scratch_, points, colorScratch_, ToRgba8(color), style, work_);
  SubmitMesh(scratch_);
}

void RenderBackend::StrokeCircle(Vector2 center, float radius, float width, const Color& color) {
  if (!Draws()) return;
  scratch_.Clear();
  Tessellate::Ring(scratch_, center, radius, width, ToRgba8(color));
  SubmitMesh(scratch_);
}

void RenderBackend::StrokePolygon(std::span<const Vector2> points, float width, const Color& color) {
  if (!Draws()) return;
  scratch_.Clear();
  PolylineStyle style{.width = width, .join = LineJoin::Miter, .closed = true};
  Tessellate::Polyline(scratch_, points, {}, ToRgba8(color), style, work_);
  SubmitMesh(scratch_);
}

// Picks one of three builds: the fill alone when the outline is invisible, a ring for a large
// opaque fill, or two stacked capsules otherwise. The area is a 2r by length rectangle plus a full
// circle from the two caps. With radius 5 and length 50 that is 500 + 78.5 = 578.5; if CapSteps
// gave 6, the outline would have 14 points and the limit would be 32 * 16 = 512, so the ring is
// used.
void RenderBackend::FillCapsuleOutlined(Vector2 a, Vector2 b, float radius, const Color& color, float outline,
                                        const Color& outlineColor) {
  if (!Draws()) return;
  scratch_.Clear();
  Rgba8 fill = ToRgba8(color), ring = ToRgba8(outlineColor);
  // Written as a negated comparison so that a NaN outline also ends up here.
  if (ring.a == 0 || !(outline > 0.0f)) {
    Tessellate::Capsule(scratch_, a, b, radius, fill);
  } else if (fill.a == 255 && RingPays(2.0f * radius * Vector2::Distance(a, b) + Mathf::PI * radius * radius,
                                         2 * (Tessellate::CapSteps(radius + outline) + 1))) {
    Tessellate::OutlinedCapsule(scratch_, a, b, radius, outline, kRingUnder, fill, ring);
  } else {
    // The order matters: the fill's triangles come later in the mesh and cover the middle of the
    // larger capsule.
    Tessellate::Capsule(scratch_, a, b, radius + outline, ring);
    Tessellate::Capsule(scratch_, a, b, radius, fill);
  }
  SubmitMesh(scratch_);
}

void RenderBackend::FillConvexPolygonOutlined(std::span<const Vector2> points, std::span<const Vector2> outer,
                                              const Color& color, const Color& outlineColor) {
  if (!Draws()) return;
  scratch_.Clear();
  Rgba8 fill = ToRgba8(color), ring = ToRgba8(outlineColor);
  // The outline needs one outer point for each point of the fill, so a count mismatch falls back
  // to the plain fill.
  if (ring.a == 0 || outer.size() != points.size()) {
    Tessellate::ConvexPolygon(scratch_, points, fill);
  } else if (fill.a == 255 && RingPays(Tessellate::SignedArea(points), static_cast<int>(points.size()))) {
    Tessellate::OutlinedConvex(scratch_, points, outer, kRingUnder, fill, ring);
  } else {
    Tessellate::ConvexPolygon(scratch_, outer, ring);
    Tessellate::ConvexPolygon(scratch_, points, fill);
  }
  SubmitMesh(scratch_);
}

void RenderBackend::FillPolygonOutlined(std::span<const Vector2> points, const Color& color, float outline,
                                        const Color& outlineColor) {
  if (!Draws()) return;
  scratch_.Clear();
  Rgba8 fill = ToRgba8(color), ring = ToRgba8(outlineColor);
  // Half of a centred stroke lies outside the edge, so an outline of 3 needs a width of 6. The
  // ring and outer-edge builds below use only its miter limit, which gives sharp corners the same
  // limit whichever build is chosen.
  PolylineStyle stroke{.width = outline * 2.0f, .join = LineJoin::Miter, .closed = true};
  if (ring.a == 0 || !(outline > 0.0f)) {
    Tessellate::Polygon(scratch_, points, fill, work_);
  } else if (fill.a == 255 && RingPays(Tessellate::SignedArea(points), static_cast<int>(points.size()))) {
    Tessellate::OutlinedPolygon(scratch_, points, outline, kRingUnder, stroke.miterLimit, fill, ring, work_);
  } else if (fill.a == 255) {
    // Small opaque shape: the outer edge is computed into outerScratch_ and filled whole, then the
    // fill goes on top. Being opaque, the fill hides all of the outline colour beneath it.
    Tessellate::OutlineOuterEdge(points, outline, stroke.miterLimit, outerScratch_, work_);
    Tessellate::Polygon(scratch_, outerScratch_, ring, work_);
    Tessellate::Polygon(scratch_, points, fill, work_);
  } else {
    // A stroke centred on the edge, twice as wide, under the fill: half of it shows around it
    // (a translucent fill shows the inner half through it, as it always did).
    Tessellate::Polyline(scratch_, points, {}, ring, stroke, work_);
    Tessellate::Polygon(scratch_, points, fill, work_);
  }
  SubmitMesh(scratch_);
}

void RenderBackend::DrawSprite(TextureId texture, const SpriteDraw& sprite) {
  if (!Draws()) return;
  Vector2 texSize = TextureSize(texture);
  // A stale handle reports a size of (0, 0), so it leaves here before any geometry is built.
  if (texSize.x <= 0.0f) return;
  SpriteDraw s = sprite;
  // A zero size means the natural size of the uv part: a 64 x 64 texture with a uv rectangle 0.5
  // wide and 1 high is drawn at 32 x 64.
  if (s.size == Vector2{}) s.size = {texSize.x * s.uv.width, texSize.y * s.uv.height};
  scratch_.Clear();
  Tessellate::Sprite(scratch_, s);
  SubmitMesh(scratch_, texture);
}

// ---- text ----

TTF_Font* RenderBackend::FontFor(const TextFormat& format, int outline) {
  std::string error;
  TTF_Font* font = fonts_.Font(format.fontSet, format.bold, TextPixelSize(format), outline, &error);
  if (!font) {
    // Sets 0 to 14 take two bits each, regular then bold, so set 3 bold is bit 7. All other set
    // numbers share bit 31, which keeps the shift in range, and only the first failure among them
    // is logged.
    int bit = format.fontSet >= 0 && format.fontSet < 15 ? format.fontSet * 2 + (format.bold ? 1 : 0) : 31;
    if (!(reportedFontErrors_ & (1u << bit))) {
      reportedFontErrors_ |= 1u << bit;
      SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "text: %s", error.c_str());
    }
  }
  return font;
}

// Without any font the height is estimated and rounded up: at 20 pixels, 20 * 1.17 = 23.4 becomes
// 24.
float RenderBackend::LineHeight(const TextFormat& format) {
  int height = 0, skip = 0;
  if (glyphs_.Metrics(format.fontSet, format.bold, TextPixelSize(format), height, skip)) return static_cast<float>(height);
  TTF_Font* font = FontFor(format);
  if (!font) return std::ceil(static_cast<float>(TextPixelSize(format)) * kFallbackLineHeight);
  return static_cast<float>(TTF_FontHeight(font));
}

// Returns the fill's width without outline. Widths from the strikes or SDL_ttf are cached; the
// estimate for a missing font is not, so the font is asked for again next time. That estimate for
// 4 characters at 20 pixels is 4 * 20 * 0.6 = 48.
float RenderBackend::LineWidth(std::string_view line, const TextFormat& format) {
  if (line.empty()) return 0.0f;
  const int px = TextPixelSize(format);
  // Any negative result means the line is not cached; 0 is a valid cached width.
  if (int cached = lineWidths_.Find(line, format.fontSet, format.bold, px); cached >= 0)
    return static_cast<float>(cached);
  int w = 0, h = 0;
  if (glyphs_.Layout(format.fontSet, format.bold, px, 0, line, w, h)) {
    lineWidths_.Insert(line, format.fontSet, format.bold, px, w);
    return static_cast<float>(w);
  }
  TTF_Font* font = FontFor(format);
  if (!font) return static_cast<float>(CodePoints(line)) * static_cast<float>(px) * kFallbackAdvance;
  // SDL_ttf reads up to a null byte, but line may be cut from the middle of a longer text, so it
  // needs a terminated copy.
  cString_.assign(line);
  if (TTF_SizeUTF8(font, cString_.c_str(), &w, &h) != 0) return 0.0f;
  lineWidths_.Insert(line, format.fontSet, format.bold, px, w);
  return static_cast<float>(w);
}

Vector2 RenderBackend::MeasureText(std::string_view text, const TextFormat& format) {
  if (text.empty()) return {};
  float width = 0.0f;
  int lines = 0;
  ForEachLine(text, [&](std::string_view line, int) {
    width = std::max(width, LineWidth(line, format));
    ++lines;
  });
  // The first line takes its full height and each further one adds the skip: with height 24 and
  // skip 28, three lines are 24 + 2 * 28 = 80 high.
  return {width, LineHeight(format) + LineSkip(format) * static_cast<float>(lines - 1)};
}

float RenderBackend::LineSkip(const TextFormat& format) {
  int height = 0, skip = 0;
  if (glyphs_.Metrics(format.fontSet, format.bold, TextPixelSize(format), height, skip)) return static_cast<float>(skip);
  TTF_Font* font = FontFor(format);
  // With no font the skip equals the estimated line height, so lines stack without gap or overlap.
  return font ? static_cast<float>(TTF_FontLineSkip(font)) : LineHeight(format);
}

void RenderBackend::DrawTextBlock(std::string_view text, Vector2 anchor, const TextFormat& format) {
  Vector2 size = MeasureText(text, format);
  Vector2 origin = anchor + AlignOffset(size, format.hAlign, format.vAlign);
  float height = LineHeight(format);
  float skip = LineSkip(format);
  // The effect pass covers all lines before the first fill, so the outline or shadow of one line
  // cannot cover the letters of its neighbour.
  for (TextLayer layer : {TextLayer::Effect, TextLayer::Fill}) {
    if (layer == TextLayer::Effect && format.style == TextStyle::Plain) continue;
    ForEachLine(text, [&](std::string_view line, int index) {
      if (line.empty()) return;
      float w = LineWidth(line, format);
      float x = origin.x + (format.hAlign == HAlign::Left     ? 0.0f
                            : format.hAlign == HAlign::Center ? (size.x - w) * 0.5f
                                                              : size.x - w);
      float y = origin.y + size.y - height - skip * static_cast<float>(index);
      // The layout is done unrotated; each line's corner is then turned about the anchor, and
      // DrawTextLine turns the line about that corner, so the block rotates as one piece.
      DrawTextLine(line, anchor + RotateOffset(Vector2{x, y} - anchor, format.rotation), format, layer);
    });
  }
}

void RenderBackend::DrawText(std::string_view text, Vector2 anchor, const TextFormat& format) {
  // A NaN or infinite anchor is dropped here, before it can spread into every line position.
  if (!Draws() || text.empty() || !std::isfinite(anchor.x) || !std::isfinite(anchor.y)) return;
  DrawTextBlock(text, anchor, format);
}

void RenderBackend::DrawText(std::string_view text, const RectF& rect, const TextFormat& format) {
  DrawText(text, AlignAnchor(rect, format.hAlign, format.vAlign), format);
}

float RenderBackend::IconWidth(const TextRun& run, float lineHeight) const {
  Vector2 tex = TextureSize(run.icon);
  float w = tex.x * run.uv.width, h = tex.y * run.uv.height;
  if (!(w > 0.0f) || !(h > 0.0f)) return lineHeight;
  return lineHeight * w / h;
}

Vector2 RenderBackend::MeasureRuns(std::span<const TextRun> runs, const TextFormat& format) {
  if (runs.empty()) return {};
  float height = LineHeight(format);
  float width = 0.0f;
  for (const TextRun& run : runs) width += run.icon ? IconWidth(run, height) : LineWidth(run.text, format);
  return {width, height};
}

// Runs the same two passes as the block layout. Both passes must advance x by the same widths that
// MeasureRuns summed, or the fill would drift from its outline and the row from its alignment.
void RenderBackend::DrawRuns(std::span<const TextRun> runs, Vector2 anchor, const TextFormat& format) {
  if (!Draws() || runs.empty() || !std::isfinite(anchor.x) || !std::isfinite(anchor.y)) return;
  Vector2 size = MeasureRuns(runs, format);
  Vector2 origin = anchor + AlignOffset(size, format.hAlign, format.vAlign);
  for (TextLayer layer : {TextLayer::Effect, TextLayer::Fill}) {
    if (layer == TextLayer::Effect && format.style == TextStyle::Plain) continue;
    float x = origin.x;
    for (const TextRun& run : runs) {
      if (run.icon) {
        float w = IconWidth(run, size.y);
        // Icons have no effect pass, but x still moves past them in both.
        if (layer == TextLayer::Fill) {
          Color tint = run.tint;
          // Icons fade along with the text: a tint alpha of 0.8 under a text alpha of 0.5 gives
          // 0.4.
          tint.a *= format.color.a;
          // The icon's corner is rounded to whole pixels before the rotation, while text positions
          // are passed on unrounded.
          Vector2 at = anchor + RotateOffset(Vector2{std::round(x), std::round(origin.y)} - anchor, format.rotation);
          DrawSprite(run.icon, {.position = at,
                                .size = {w, size.y},
                                .pivot = {0.0f, 0.0f},
                                .rotation = format.rotation,
                                .uv = run.uv,
                                .tint = tint});
        }
        x += w;
      } else {
        if (!run.text.empty())
          DrawTextLine(run.text, anchor + RotateOffset(Vector2{x, origin.y} - anchor, format.rotation), format, layer);
        x += LineWidth(run.text, format);
      }
    }
  }
}

void RenderBackend::DrawRuns(std::span<const TextRun> runs, const RectF& rect, const TextFormat& format) {
  DrawRuns(runs, AlignAnchor(rect, format.hAlign, format.vAlign), format);
}

// ---- pixels ----

bool RenderBackend::SavePng(const std::string& path, std::string* error) {
  PixelBuffer pixels;
  // On failure the message, if any, is the one ReadPixels put into error.
  if (!ReadPixels(pixels, error)) return false;
  std::error_code ec;
  std::filesystem::path parent = std::filesystem::path(path).parent_path();
  // A bare file name has no parent and skips this. A folder that already exists is not an error,
  // and failures arrive in ec instead of as an exception.
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  if (ec) {
    if (error) *error = "cannot create folder " + parent.string() + ": " + ec.message();
    return false;
  }
  // The surface borrows the memory of pixels without copying it, so pixels must outlive it, and
  // freeing the surface leaves the vector alone. RGBA32 means the bytes R, G, B, A in memory order
  // on any platform, matching PixelBuffer, as do the rows from the top.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.rgba.data(), pixels.width, pixels.height, 32,
                                                            pixels.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    if (error) *error = std::string("cannot wrap pixels: ") + SDL_GetError();
    return false;
  }
  bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
  SDL_FreeSurface(surface);
  if (!ok && error) *error = "cannot write " + path + ": " + IMG_GetError();
  return ok;
}

}  // namespace engine
