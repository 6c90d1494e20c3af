#pragma once
// The drawing layer under cameras and renderers. All positions are screen pixels with the origin
// at the bottom-left corner and y up; the SDL backends flip to SDL's top-left y-down once, when
// geometry is submitted. Angles are degrees counter-clockwise. Colours blend by their alpha.
//
// A frame is BeginFrame, any draws, EndFrame. Shapes are tessellated here and handed to DrawMesh;
// text layout (lines, alignment, runs with icons, effect-behind-fill order) is done here too, so a
// backend supplies only mesh submission, textures, line rasterising and pixel read-back.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/render/FontLibrary.hpp"
#include "engine/render/GlyphStrikes.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/PixelBuffer.hpp"
#include "engine/render/RectF.hpp"
#include "engine/render/SpriteDraw.hpp"
#include "engine/render/Tessellate.hpp"
#include "engine/render/TextFormat.hpp"
#include "engine/render/TextSizeCache.hpp"
#include "engine/render/TextureId.hpp"

namespace engine {

class RenderBackend {
 public:
  RenderBackend() = default;
  virtual ~RenderBackend() = default;
  RenderBackend(const RenderBackend&) = delete;
  RenderBackend& operator=(const RenderBackend&) = delete;

  // ---- frame ----
  /// Drawable size in pixels.
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  Vector2 Size() const { return {static_cast<float>(Width()), static_cast<float>(Height())}; }
  /// Pixels per layout point (above 1 on high-density displays).
  virtual float PixelScale() const { return 1.0f; }
  virtual void BeginFrame(const Color& clear) = 0;
  /// Clears to a vertical gradient, `top` at the top edge and `bottom` at the bottom edge.
  virtual void BeginFrame(const Color& top, const Color& bottom) = 0;
  /// Submits what is pending; a window backend presents.
  virtual void EndFrame() = 0;
  /// False for a backend that shows nothing: the drawing calls below then return before building
  /// any geometry or measuring any text, and renderers skip building their meshes.
  virtual bool Draws() const { return true; }

  // ---- geometry ----
  /// Triangles in pixels; with a texture, vertex colours tint it. A stale texture draws nothing.
  virtual void DrawMesh(const Mesh& mesh, TextureId texture = {}) = 0;
  /// DrawMesh, counted in Geometry(); renderers and the helpers below submit through this.
  void SubmitMesh(const Mesh& mesh, TextureId texture = {});

  /// What SubmitMesh was given since the backend was made; a frame's share is the difference
  /// across it.
  struct GeometryCount {
    std::int64_t meshes = 0, triangles = 0, vertices = 0;
  };
  const GeometryCount& Geometry() const { return geometry_; }

  void FillTriangle(Vector2 a, Vector2 b, Vector2 c, const Color& ca, const Color& cb, const Color& cc);
  void FillCircle(Vector2 center, float radius, const Color& color);
  void FillCapsule(Vector2 a, Vector2 b, float radius, const Color& color);
  void FillBox(Vector2 center, Vector2 size, float angle, const Color& color);
  void FillConvexPolygon(std::span<const Vector2> points, const Color& color);
  /// Concave outlines too (ear clipping).
  void FillPolygon(std::span<const Vector2> points, const Color& color);
  /// colors: empty, or one per point (e.g. a trajectory that fades out).
  void DrawPolyline(std::span<const Vector2> points, const PolylineStyle& style, const Color& color,
                    std::span<const Color> colors = {});
  void StrokeCircle(Vector2 center, float radius, float width, const Color& color);
  void StrokePolygon(std::span<const Vector2> points, float width, const Color& color);
  /// A filled shape with an outline `outline` pixels wide around it, one mesh: a ring with the
  /// fill over it (see Tessellate's outlined shapes). A translucent fill, or one too small for
  /// the ring's extra triangles to pay, lies over the outline's whole shape instead.
  void FillCapsuleOutlined(Vector2 a, Vector2 b, float radius, const Color& color, float outline,
                           const Color& outlineColor);
  /// Convex points in either winding, and the outline's outer edge: as many points, each facing
  /// its point of the fill.
  void FillConvexPolygonOutlined(std::span<const Vector2> points, std::span<const Vector2> outer, const Color& color,
                                 const Color& outlineColor);
  void FillPolygonOutlined(std::span<const Vector2> points, const Color& color, float outline,
                           const Color& outlineColor);

  // ---- textures ----
  /// rgba: width * height * 4 bytes, rows from the top. Empty handle and a message on bad input.
  virtual TextureId CreateTexture(int width, int height, std::span<const std::uint8_t> rgba,
                                  std::string* error = nullptr) = 0;
  /// A PNG (or any format SDL_image reads).
  virtual TextureId LoadTexture(const std::string& path, std::string* error = nullptr) = 0;
  /// Stale handles are ignored.
  virtual void DestroyTexture(TextureId texture) = 0;
  /// Pixel size; (0, 0) for a stale handle.
  virtual Vector2 TextureSize(TextureId texture) const = 0;
  void DrawSprite(TextureId texture, const SpriteDraw& sprite);

  // ---- text ----
  /// Lines split at '\n'. Width of the widest line and height of all lines, pixels: the box of
  /// the fill; an outline or shadow reaches a few pixels beyond it.
  Vector2 MeasureText(std::string_view text, const TextFormat& format);
  /// Height of one line of this format, pixels.
  float LineHeight(const TextFormat& format);
  /// The text box is aligned on `anchor` as format.hAlign / vAlign say; lines align the same way.
  void DrawText(std::string_view text, Vector2 anchor, const TextFormat& format);
  /// Aligned inside `rect` (no clipping, no wrapping).
  void DrawText(std::string_view text, const RectF& rect, const TextFormat& format);
  /// One line of text and icon runs; '\n' in text runs is not a line break here.
  Vector2 MeasureRuns(std::span<const TextRun> runs, const TextFormat& format);
  void DrawRuns(std::span<const TextRun> runs, Vector2 anchor, const TextFormat& format);
  void DrawRuns(std::span<const TextRun> runs, const RectF& rect, const TextFormat& format);

  FontLibrary& Fonts() { return fonts_; }
  /// Glyphs that lines are composed from where a backend draws them (it asks for strikes).
  GlyphStrikes& Glyphs() { return glyphs_; }

  // ---- pixels ----
  /// What has been drawn so far this frame, RGBA. Read before EndFrame: once a window has
  /// presented, its back buffer is undefined (the offscreen backend keeps its pixels).
  virtual bool ReadPixels(PixelBuffer& out, std::string* error = nullptr) = 0;
  /// Writes the current pixels as PNG, creating missing parent folders.
  bool SavePng(const std::string& path, std::string* error = nullptr);

 protected:
  enum class TextLayer { Effect, Fill };
  /// Draws one line whose box (line height tall, measured width wide) has its bottom-left
  /// corner at `origin`, turned by format.rotation about that corner. Effect is the outline /
  /// shadow pass, drawn for all runs before any fill.
  virtual void DrawTextLine(std::string_view line, Vector2 origin, const TextFormat& format, TextLayer layer) = 0;
  /// Measured width of one line, pixels; cached per (text, font set, bold, pixel size).
  float LineWidth(std::string_view line, const TextFormat& format);
  /// Font of a format, or null (reported once per failing set) when it cannot be had.
  TTF_Font* FontFor(const TextFormat& format, int outline = 0);
  /// Distance between the tops of two lines, pixels.
  float LineSkip(const TextFormat& format);

 private:
  float IconWidth(const TextRun& run, float lineHeight) const;
  void DrawTextBlock(std::string_view text, Vector2 anchor, const TextFormat& format);

  FontLibrary fonts_;
  GlyphStrikes glyphs_{fonts_};
  TextSizeCache lineWidths_;
  GeometryCount geometry_;
  std::string cString_;  // null-terminated copy of a line for SDL_ttf
  std::uint32_t reportedFontErrors_ = 0;  // one bit per (set, bold) already reported
  Mesh scratch_;
  std::vector<int> work_;
  std::vector<Rgba8> colorScratch_;
  std::vector<Vector2> outerScratch_;
};

}  // namespace engine
