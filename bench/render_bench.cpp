// Frame cost of the drawing layer: 2,000 figure-sized shapes at 1280x720 through the software
// (offscreen) renderer, the tessellation share of that, and a HUD's worth of cached labels.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/render/NullBackend.hpp"
#include "engine/render/SdlOffscreenBackend.hpp"
#include "engine/render/SoftwareRaster.hpp"
#include "engine/render/TexturedRaster.hpp"

namespace {

using namespace engine;

// The meaning of the fields depends on kind. For a circle a is the centre and size its radius; a
// capsule runs from a to b, with size for its thickness; a box is placed at a, takes its extents
// from b and is turned by angle, in degrees. Fields a kind doesn't use stay zero.
struct Shape {
  int kind;  // 0 circle, 1 capsule, 2 box
  Vector2 a, b;
  float size, angle;
  Color color;
};

/// alpha 1 for opaque shapes (figures, slabs), else a random 0.5..1 (particles, fades).
std::vector<Shape> MakeShapes(int count, bool translucent) {
  // The fixed seed gives the same shapes on every call with the same arguments, so runs and
  // backends can be compared.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> x(0, 1280), y(0, 720), u(0, 1);
  std::vector<Shape> shapes;
  for (int i = 0; i < count; ++i) {
    // Kinds take turns: a count of 2,000 gives 667 circles, 667 capsules and 666 boxes.
    Shape s{i % 3, {x(rng), y(rng)}, {}, 0, 0, Color(u(rng), u(rng), u(rng), 1.0f)};
    if (s.kind == 0) s.size = 4 + 26 * u(rng);
    if (s.kind == 1) {
      float len = 10 + 50 * u(rng), ang = 6.2831853f * u(rng);
      s.b = s.a + Vector2{std::cos(ang), std::sin(ang)} * len;
      s.size = 3 + 7 * u(rng);
    }
    if (s.kind == 2) {
      // For a box b is no point but its extents, 8 to 60 on each axis.
      s.b = {8 + 52 * u(rng), 8 + 52 * u(rng)};
      s.angle = 360 * u(rng);
    }
    // This extra draw moves the generator on, so from the second shape the translucent set differs
    // from the opaque one in place, size and colour too, not just in alpha.
    if (translucent) s.color.a = 0.5f + 0.5f * u(rng);
    shapes.push_back(s);
  }
  return shapes;
}

// Submits one whole frame. Shapes go out in vector order, so where they overlap the later one lies
// on top.
void DrawShapes(RenderBackend& r, const std::vector<Shape>& shapes) {
  r.BeginFrame(Color::FromHex(0x7EC8F0), Color::FromHex(0xF6E7C8));
  for (const Shape& s : shapes) {
    if (s.kind == 0) r.FillCircle(s.a, s.size, s.color);
    if (s.kind == 1) r.FillCapsule(s.a, s.b, s.size, s.color);
    if (s.kind == 2) r.FillBox(s.a, s.b, s.angle, s.color);
  }
  r.EndFrame();
}

// Arg 0: opaque shapes; 1: translucent ones, which SDL's software renderer blends per triangle.
void BM_Offscreen2000Shapes(benchmark::State& state) {
  auto backend = SdlOffscreenBackend::Create(1280, 720);
  if (!backend) {
    state.SkipWithError("no offscreen backend");
    return;
  }
  // Made before the timed loop, so that only drawing is measured.
  auto shapes = MakeShapes(2000, state.range(0) != 0);
  for (auto _ : state) DrawShapes(*backend, shapes);
  state.counters["submissions"] = backend->Submissions();
}
BENCHMARK(BM_Offscreen2000Shapes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Everything up to the SDL call: tessellation and the backend API, drawing nothing.
void BM_Null2000Shapes(benchmark::State& state) {
  NullBackend backend(1280, 720);
  // The same shapes as Arg 0 of BM_Offscreen2000Shapes, thanks to the fixed seed, so the gap
  // between the two times is what real drawing adds.
  auto shapes = MakeShapes(2000, false);
  for (auto _ : state) DrawShapes(backend, shapes);
}
BENCHMARK(BM_Null2000Shapes)->Unit(benchmark::kMillisecond);

void BM_Offscreen60OutlinedLabels(benchmark::State& state) {
  auto backend = SdlOffscreenBackend::Create(1280, 720);
  if (!backend) {
    state.SkipWithError("no offscreen backend");
    return;
  }
  std::vector<std::string> labels;
  // Sixty different strings, from "Coins 0" to "Coins 2183", so no two labels share a text.
  for (int i = 0; i < 60; ++i) labels.push_back("Coins " + std::to_string(i * 37));
  TextFormat f{.bold = true, .size = 28, .style = TextStyle::Outline};
  for (auto _ : state) {
    backend->BeginFrame(Color::FromHex(0x203040));
    // A grid of 4 columns and 15 rows; i / 4 is an integer division on purpose. Label 59 lands at
    // x = 20 + 300 * 3 = 920, y = 20 + 45 * 14 = 650.
    for (int i = 0; i < 60; ++i)
      backend->DrawText(labels[static_cast<size_t>(i)], Vector2{20.0f + 300.0f * (i % 4), 20.0f + 45.0f * (i / 4)}, f);
    backend->EndFrame();
  }
}
BENCHMARK(BM_Offscreen60OutlinedLabels)->Unit(benchmark::kMillisecond);

// The same labels turned +-20 degrees (pops), through the backend: turned copies are drawn by
// TexturedRaster there.
void BM_Offscreen60TurnedLabels(benchmark::State& state) {
  auto backend = SdlOffscreenBackend::Create(1280, 720);
  if (!backend) {
    state.SkipWithError("no offscreen backend");
    return;
  }
  std::vector<std::string> labels;
  // The text repeats every 20 labels, the least common multiple of 4 and 10, so there are 20
  // different strings, each used three times.
  for (int i = 0; i < 60; ++i) labels.push_back("+" + std::to_string(i % 4 + 1) + " x1." + std::to_string(i % 10));
  TextFormat f{.bold = true, .size = 28, .style = TextStyle::Outline};
  for (auto _ : state) {
    backend->BeginFrame(Color::FromHex(0x203040));
    for (int i = 0; i < 60; ++i) {
      // Labels 20 apart are both odd or both even, so a repeated text also keeps its angle: 20
      // pairs of text and rotation in all.
      f.rotation = i % 2 ? 20.0f : -20.0f;
      backend->DrawText(labels[static_cast<size_t>(i)], Vector2{20.0f + 300.0f * (i % 4), 20.0f + 45.0f * (i / 4)}, f);
    }
    backend->EndFrame();
  }
}
BENCHMARK(BM_Offscreen60TurnedLabels)->Unit(benchmark::kMillisecond);

// One 120x40 line turned 20 degrees, 60 times onto a 1280x720 target. Arg 0: SDL's software
// renderer (SDL_RenderCopyExF, temporary surfaces per call); 1: TexturedRaster::Quad.
void BM_TurnedCopy(benchmark::State& state) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* line = SDL_CreateRGBSurfaceWithFormat(0, 120, 40, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = target && line ? SDL_CreateSoftwareRenderer(target) : nullptr;
  if (!renderer) {
    state.SkipWithError("no software renderer");
    return;
  }
  std::mt19937 rng(5);
  // About two texels in three are opaque white, the rest clear. The pitch is in bytes and may
  // include padding, hence the division by 4 to step in pixels.
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 120; ++x) static_cast<std::uint32_t*>(line->pixels)[y * line->pitch / 4 + x] = (rng() % 3 ? 0xff000000u : 0u) | 0xffffffu;
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, line);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  // Must match the tint passed to Quad below, or the two arguments would draw different pictures.
  SDL_SetTextureColorMod(texture, 255, 210, 60);
  // Points straight at the surface's pixels, which the SDL renderer also draws into, so the
  // surfaces must live until the loop is done.
  RasterTarget raster{static_cast<std::uint32_t*>(target->pixels), 1280, 720, target->pitch / 4};
  RasterTexture source{static_cast<const std::uint32_t*>(line->pixels), 120, 40, line->pitch / 4};
  for (auto _ : state) {
    for (int i = 0; i < 60; ++i) {
      float x = 20.0f + 300.0f * static_cast<float>(i % 4), y = 20.0f + 45.0f * static_cast<float>(i / 4);
      if (state.range(0) == 0) {
        SDL_FRect dst{x, y, 120, 40};
        // SDL takes the pivot relative to dst, so this is the bottom left corner; Turned gets the
        // same point in target coordinates, (x, y + 40).
        SDL_FPoint corner{0, 40};
        SDL_RenderCopyExF(renderer, texture, nullptr, &dst, 20.0, &corner, SDL_FLIP_NONE);
      } else {
        TexturedRaster::Quad(raster, source, TexturePlacement::Turned(x, y, x, y + 40, 20.0).ShiftedTexels(0.5f, 0.5f),
                             {255, 210, 60, 255}, RasterFilter::Nearest);
      }
    }
    // SDL may queue its draws; flushing here keeps their cost inside the iteration that made them.
    SDL_RenderFlush(renderer);
  }
  // The texture belongs to the renderer and the renderer draws into target, so they go in that
  // order, before the surfaces.
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(line);
  SDL_FreeSurface(target);
}
BENCHMARK(BM_TurnedCopy)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

// The stress level's picture in miniature: 20,000 triangles of a few pixels each, in strips
// that share vertices (outlines, limbs), drawn straight into a 1280x720 target.
// Arg 0: opaque, written; 1: translucent, blended.
void BM_RasterSmallTriangles(benchmark::State& state) {
  // Never cleared between iterations, so translucent triangles blend onto the result of the
  // previous pass.
  std::vector<std::uint32_t> pixels(1280u * 720u, 0xff406080u);
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> x(0, 1280), y(0, 720), u(0, 1);
  std::vector<SDL_Vertex> v;
  std::vector<int> idx;
  Uint8 alpha = state.range(0) ? 160 : 255;
  for (int strip = 0; strip < 1000; ++strip) {
    // Each strip moves by up to 3 pixels per axis and step. After 10 steps it may be 30 pixels
    // from its start, so strips near a border run off the target and clipping is part of the work.
    float px = x(rng), py = y(rng), dx = 6 * u(rng) - 3, dy = 6 * u(rng) - 3;
    SDL_Color c{static_cast<Uint8>(rng()), static_cast<Uint8>(rng()), static_cast<Uint8>(rng()), alpha};
    // Indices count from the start of the shared vertex list, so the base is taken before this
    // strip's 22 vertices are added.
    int base = static_cast<int>(v.size());
    for (int k = 0; k < 11; ++k) {
      v.push_back({{px + dx * static_cast<float>(k), py + dy * static_cast<float>(k)}, c, {}});
      v.push_back({{px + dx * static_cast<float>(k) + 3.0f, py + dy * static_cast<float>(k) - 2.0f}, c, {}});
    }
    // Ten quads of two triangles: for k = 0 they are 0, 1, 2 and 1, 3, 2, sharing the edge 1-2. A
    // thousand strips make 20,000 triangles from 22,000 vertices.
    for (int k = 0; k < 10; ++k)
      idx.insert(idx.end(), {base + 2 * k, base + 2 * k + 1, base + 2 * k + 2, base + 2 * k + 1, base + 2 * k + 3,
                             base + 2 * k + 2});
  }
  RasterTarget target{pixels.data(), 1280, 720, 1280};
  for (auto _ : state) {
    SoftwareRaster::Geometry(target, v, idx, state.range(0) ? RasterBlend::Blend : RasterBlend::None);
    benchmark::DoNotOptimize(pixels.data());
  }
  state.counters["triangles"] = static_cast<double>(idx.size() / 3);
}
BENCHMARK(BM_RasterSmallTriangles)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A stress HUD's images: 30 icons of 64x64 texels scaled to 30x30 and 56x56, tinted, as the UI
// submits them (two triangles split along the rising diagonal). Arg 0: SDL's software renderer;
// 1: TexturedRaster::Triangles. Same pixels (the unit tests hold them to SDL's).
void BM_HudImages(benchmark::State& state) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
  if (!renderer) {
    state.SkipWithError("no software renderer");
    return;
  }
  std::vector<std::uint32_t> texels(64 * 64);
  // The same image twice: packed ARGB words for TexturedRaster, and bytes in R, G, B, A order for
  // SDL's texture. Both must be filled alike for the comparison to hold.
  std::vector<std::uint8_t> rgba(texels.size() * 4);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      // A soft disc: clear corners, an opaque middle, an edge of every alpha between.
      float d = std::hypot(static_cast<float>(x) - 31.5f, static_cast<float>(y) - 31.5f);
      // Alpha falls from 255 to 0 over the last 4 texels before radius 32: d = 28 is clamped to
      // 255, d = 30 gives 128, and a corner at about 44.5 gives 0.
      auto a = static_cast<std::uint32_t>(std::clamp((32.0f - d) * 64.0f, 0.0f, 255.0f));
      texels[static_cast<size_t>(y * 64 + x)] = a << 24 | 0xf0f0f0u;
      std::uint8_t* p = &rgba[static_cast<size_t>(y * 64 + x) * 4];
      p[0] = p[1] = p[2] = 0xf0, p[3] = static_cast<std::uint8_t>(a);
    }
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 64, 64);
  SDL_UpdateTexture(texture, nullptr, rgba.data(), 64 * 4);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  std::vector<SDL_Vertex> v;
  std::vector<int> idx;
  for (int i = 0; i < 30; ++i) {
    // The first 24 icons form a row, 40 apart, from x = 245.5 to 1165.5. The last six restart at
    // 245.5 lower down; being 56 wide at the same spacing, neighbours overlap by 16 pixels.
    const float side = i < 24 ? 30.0f : 56.0f, x = 245.5f + 40.0f * static_cast<float>(i % 24), y = i < 24 ? 33.5f : 430.5f;
    const SDL_Color c{242, 242, 242, 255};
    const int base = static_cast<int>(v.size());
    v.push_back({{x, y + side}, c, {0, 1}});
    v.push_back({{x, y}, c, {0, 0}});
    v.push_back({{x + side, y}, c, {1, 0}});
    v.push_back({{x + side, y + side}, c, {1, 1}});
    idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  RasterTarget raster{static_cast<std::uint32_t*>(target->pixels), 1280, 720, target->pitch / 4};
  for (auto _ : state) {
    if (state.range(0) == 0) {
      SDL_RenderGeometry(renderer, texture, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
      // Without the flush, queued geometry could be drawn outside the iteration being timed.
      SDL_RenderFlush(renderer);
    } else {
      TexturedRaster::Triangles(raster, {texels.data(), 64, 64, 64}, v, idx);
    }
    benchmark::DoNotOptimize(target->pixels);
  }
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
}
BENCHMARK(BM_HudImages)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
