/*
 * Draws with the offscreen backend directly, with no scene or camera, and compares single pixels
 * with the expected colours. A test opens a frame, issues draw calls, ends the frame and then
 * reads the pixels; positions are in pixels from the bottom left, both for drawing and for
 * PixelBuffer::At. Later tests give the backend stale texture handles and bad input, and the last
 * one saves a demo scene as a PNG, loads it back with SDL_image and compares it with the backend's
 * own pixels.
 */
#include "engine/render/SdlOffscreenBackend.hpp"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/render/NullBackend.hpp"

namespace engine {
namespace {

const Color kSky = Color::FromHex(0x203040);
const Color kRed = Color::red();

// Alpha is compared as well, so a pixel of the right colour but the wrong opacity fails.
bool Near(Rgba8 a, Rgba8 b, int tolerance = 3) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
         std::abs(a.a - b.a) <= tolerance;
}

::testing::AssertionResult PixelIs(const PixelBuffer& px, int x, int y, Color expected, int tolerance = 3) {
  Rgba8 got = px.At(x, y), want = ToRgba8(expected);
  if (Near(got, want, tolerance)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << int(got.r) << "," << int(got.g)
                                       << "," << int(got.b) << "," << int(got.a) << " not " << int(want.r) << ","
                                       << int(want.g) << "," << int(want.b) << "," << int(want.a);
}

class Offscreen : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    backend = SdlOffscreenBackend::Create(200, 100, &error);
    ASSERT_TRUE(backend) << error;
  }
  PixelBuffer Read() {
    PixelBuffer px;
    std::string error;
    EXPECT_TRUE(backend->ReadPixels(px, &error)) << error;
    return px;
  }
  std::unique_ptr<SdlOffscreenBackend> backend;
};

TEST_F(Offscreen, ShapesLandWhereTheBottomLeftOriginSays) {
  backend->BeginFrame(kSky);
  backend->FillCircle({40, 25}, 10, kRed);
  backend->FillBox({150, 50}, {40, 40}, 45, Color::green());
  std::vector<Vector2> tri{{100, 80}, {120, 80}, {110, 95}};
  backend->FillConvexPolygon(tri, Color::blue());
  backend->EndFrame();
  PixelBuffer px = Read();
  ASSERT_EQ(px.width, 200);
  ASSERT_EQ(px.height, 100);

  EXPECT_TRUE(PixelIs(px, 40, 25, kRed));
  EXPECT_TRUE(PixelIs(px, 40, 75, kSky)) << "the circle must be near the bottom, not mirrored to the top";
  EXPECT_TRUE(PixelIs(px, 52, 25, kSky));
  // The raw buffer is in image order: the circle's row counted from the top is 100 - 1 - 25.
  size_t raw = (static_cast<size_t>(100 - 1 - 25) * 200 + 40) * 4;
  EXPECT_EQ(px.rgba[raw], 255);
  EXPECT_EQ(px.rgba[raw + 1], 0);

  EXPECT_TRUE(PixelIs(px, 150, 50, Color::green()));
  // Half the diagonal of a 40 pixel box is about 28.3, so the turned box reaches up to y 78;
  // unturned it would stop at 70.
  EXPECT_TRUE(PixelIs(px, 150, 75, Color::green())) << "a 45-degree box reaches up to its corner";
  // 18 off the centre on both axes is inside the unturned box; once turned, 18 + 18 = 36 is beyond
  // 28.3.
  EXPECT_TRUE(PixelIs(px, 132, 32, kSky)) << "the unrotated corner is empty";
  EXPECT_TRUE(PixelIs(px, 110, 84, Color::blue()));
  EXPECT_TRUE(PixelIs(px, 102, 93, kSky));
}

TEST_F(Offscreen, AlphaBlendsAndGradientRunsTopToBottom) {
  backend->BeginFrame(Color::white(), Color::black());
  backend->FillBox({100, 50}, {20, 20}, 0, Color(1, 0, 0, 0.5f));
  backend->EndFrame();
  PixelBuffer px = Read();
  EXPECT_TRUE(PixelIs(px, 5, 99, Color::white(), 6));
  EXPECT_TRUE(PixelIs(px, 5, 0, Color::black(), 6));
  // Read from the box's own row, so it is the grey that lies under the box; with 128 the blend
  // comes to about 191 red and 64 green.
  Rgba8 mid = px.At(5, 50);
  EXPECT_NEAR(mid.r, 128, 8);
  EXPECT_EQ(mid.r, mid.g);
  Rgba8 blended = px.At(100, 50);  // half red over the gradient's middle grey
  EXPECT_NEAR(blended.r, (255 + mid.r) / 2, 4);
  EXPECT_NEAR(blended.g, mid.g / 2, 4);
}

TEST_F(Offscreen, ThickPolylineAndOutlinesCoverOnlyTheirStroke) {
  backend->BeginFrame(kSky);
  std::vector<Vector2> line{{10, 10}, {100, 10}, {100, 60}};
  backend->DrawPolyline(line, {.width = 8, .join = LineJoin::Round}, Color::yellow());
  backend->StrokeCircle({160, 50}, 20, 4, Color::white());
  backend->EndFrame();
  PixelBuffer px = Read();
  EXPECT_TRUE(PixelIs(px, 50, 10, Color::yellow()));
  // Width 8 reaches 4 to each side of y 10, so 13 is covered and 16 is not.
  EXPECT_TRUE(PixelIs(px, 50, 13, Color::yellow()));
  EXPECT_TRUE(PixelIs(px, 50, 16, kSky));
  // The first segment ends at x 100 and the second starts at y 10, so without a join this pixel
  // belongs to neither.
  EXPECT_TRUE(PixelIs(px, 101, 7, Color::yellow())) << "the join covers the outer corner";
  EXPECT_TRUE(PixelIs(px, 100, 40, Color::yellow()));
  EXPECT_TRUE(PixelIs(px, 180, 50, Color::white()));
  EXPECT_TRUE(PixelIs(px, 160, 50, kSky)) << "a stroked circle is hollow";
}

std::vector<std::uint8_t> Checker2x2() {
  // Rows from the top: red, green / blue, white.
  return {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
}

TEST_F(Offscreen, TexturesDrawWithUvOriginAtBottomLeftTintAndFill) {
  auto pixels = Checker2x2();
  std::string error;
  TextureId tex = backend->CreateTexture(2, 2, pixels, &error);
  ASSERT_TRUE(tex) << error;
  EXPECT_EQ(backend->TextureSize(tex), Vector2(2, 2));
  backend->BeginFrame(kSky);
  // The quad covers 30 to 70 on both axes, so each texel fills 20 pixels and the samples at 40 and
  // 60 are at texel centres. The pixels were given from the top row down, so red must show at the
  // upper left.
  backend->DrawSprite(tex, {.position = {50, 50}, .size = {40, 40}});
  // Only the top-right texel (green), tinted half, and only the left half of the quad.
  backend->DrawSprite(tex, {.position = {150, 50},
                            .size = {40, 40},
                            .uv = {0.5f, 0.5f, 0.5f, 0.5f},
                            .tint = {0.5f, 0.5f, 0.5f, 1},
                            .fillAmount = 0.5f});
  backend->EndFrame();
  PixelBuffer px = Read();
  EXPECT_TRUE(PixelIs(px, 40, 60, Color::red(), 8));
  EXPECT_TRUE(PixelIs(px, 60, 60, Color::green(), 8));
  EXPECT_TRUE(PixelIs(px, 40, 40, Color::blue(), 8));
  EXPECT_TRUE(PixelIs(px, 60, 40, Color::white(), 8));
  // Full green times a tint of 0.5. The quad covers x from 130 to 170 and the fill stops at 150,
  // which leaves 160 as sky.
  EXPECT_TRUE(PixelIs(px, 140, 50, {0, 0.5f, 0, 1}, 8));
  EXPECT_TRUE(PixelIs(px, 160, 50, kSky));
}

TEST_F(Offscreen, StaleTextureHandlesDrawNothing) {
  auto pixels = Checker2x2();
  TextureId destroyed = backend->CreateTexture(2, 2, pixels);
  backend->DestroyTexture(destroyed);
  TextureId reused = backend->CreateTexture(2, 2, pixels);  // takes the freed slot
  // With the same slot in use again, the slot number alone can't tell the old handle from the new
  // one.
  EXPECT_EQ(reused.slot, destroyed.slot);

  auto other = SdlOffscreenBackend::Create(10, 10);
  TextureId foreign = other->CreateTexture(2, 2, pixels);
  other.reset();  // a handle from a backend that is gone, e.g. after a window was recreated

  EXPECT_EQ(backend->TextureSize(destroyed), Vector2());
  EXPECT_EQ(backend->TextureSize(foreign), Vector2());
  backend->BeginFrame(kSky);
  backend->DrawSprite(destroyed, {.position = {50, 50}, .size = {40, 40}});
  backend->DrawSprite(foreign, {.position = {150, 50}, .size = {40, 40}});
  backend->DestroyTexture(foreign);
  backend->EndFrame();
  PixelBuffer px = Read();
  EXPECT_TRUE(PixelIs(px, 50, 50, kSky));
  EXPECT_TRUE(PixelIs(px, 150, 50, kSky));
  // Neither drawing with the old handle nor destroying the foreign one may have touched the live
  // texture.
  EXPECT_EQ(backend->TextureSize(reused), Vector2(2, 2));
}

TEST(OffscreenErrors, BadInputGivesAMessageNotACrash) {
  std::string error;
  EXPECT_FALSE(SdlOffscreenBackend::Create(0, 10, &error));
  EXPECT_NE(error.find("size"), std::string::npos) << error;

  auto backend = SdlOffscreenBackend::Create(16, 16);
  ASSERT_TRUE(backend);
  // Three pixels' worth of bytes, 12, where a 2 by 2 texture needs 16.
  std::vector<std::uint8_t> tooFew(3 * 4);
  error.clear();
  EXPECT_FALSE(backend->CreateTexture(2, 2, tooFew, &error));
  EXPECT_FALSE(error.empty());
  error.clear();
  EXPECT_FALSE(backend->LoadTexture("/nonexistent/blinkbow.png", &error));
  EXPECT_NE(error.find("/nonexistent/blinkbow.png"), std::string::npos) << error;
  error.clear();
  // /dev/null is not a directory, so no folder can be made under it.
  EXPECT_FALSE(backend->SavePng("/dev/null/sub/shot.png", &error));
  EXPECT_FALSE(error.empty());

  NullBackend null;
  EXPECT_FALSE(null.SavePng(::testing::TempDir() + "/null.png", &error));
}

/// A small scene in the game's look: sky, slabs, a figure, a trajectory and labels.
void DrawDemo(RenderBackend& r, TextureId coin) {
  // Only BeginFrame is called in this function; the caller has to end the frame before it reads or
  // saves.
  r.BeginFrame(Color::FromHex(0x7EC8F0), Color::FromHex(0xF6E7C8));
  std::vector<Vector2> hill{{0, 0}, {800, 0}, {800, 140}, {620, 170}, {560, 120}, {420, 150}, {300, 110},
                            {160, 160}, {0, 130}};
  r.FillPolygon(hill, Color::FromHex(0x8FBF7A));
  r.FillBox({640, 190}, {140, 24}, 8, Color::FromHex(0x9C8A7A));
  // A stick figure of capsules with a round head.
  Color body = Color::FromHex(0x2B2D42);
  Vector2 hip{180, 200}, neck{180, 270};
  r.FillCapsule(hip, neck, 9, body);
  r.FillCapsule(hip, {160, 160}, 7, body);
  r.FillCapsule({160, 160}, {150, 120}, 7, body);
  r.FillCapsule(hip, {200, 160}, 7, body);
  r.FillCapsule({200, 160}, {206, 120}, 7, body);
  r.FillCapsule(neck, {215, 255}, 6, body);
  r.FillCapsule({215, 255}, {245, 262}, 6, body);
  r.FillCircle({180, 296}, 18, body);
  r.FillCircle({630, 232}, 16, Color::FromHex(0xD64545));
  r.StrokeCircle({630, 232}, 24, 3, Color::white());
  // Trajectory that fades out.
  std::vector<Vector2> path;
  std::vector<Color> colors;
  for (int i = 0; i <= 24; ++i) {
    float t = static_cast<float>(i) / 24.0f;
    // A parabola from (250, 262) by the hand to (610, 232) by the red circle, with its top near y
    // 320 at t about 0.45.
    path.push_back({250 + 360 * t, 262 + 260 * t - 290 * t * t});
    colors.push_back(Color(1, 1, 1, 1.0f - 0.85f * t));
  }
  r.DrawPolyline(path, {.width = 6, .join = LineJoin::Round, .cap = LineCap::Round}, Color::white(), colors);
  std::vector<Vector2> star;
  for (int i = 0; i < 10; ++i) {
    // Ten points a tenth of a turn apart, the first straight up, alternate between radius 28 and
    // 12. That makes five tips and five notches, a shape that is not convex, so it goes to
    // FillPolygon.
    float a = Mathf::PI * 0.5f + Mathf::PI * 2.0f * static_cast<float>(i) / 10.0f;
    float rad = i % 2 ? 12.0f : 28.0f;
    star.push_back({730 + rad * std::cos(a), 320 + rad * std::sin(a)});
  }
  r.FillPolygon(star, Color::FromHex(0xFFD23F));
  r.StrokePolygon(star, 2, Color::FromHex(0x8A5A00));

  TextFormat title{.bold = true, .size = 44, .style = TextStyle::Outline, .hAlign = HAlign::Center,
                   .vAlign = VAlign::Top};
  r.DrawText("LEVEL 3", Vector2{400, 440}, title);
  TextFormat drop{.bold = true, .size = 30, .color = Color::FromHex(0xFFD23F), .style = TextStyle::DropOutline,
                  .hAlign = HAlign::Center, .vAlign = VAlign::Top};
  r.DrawText("TELEPORT", Vector2{400, 380}, drop);
  TextFormat coins{.bold = true, .size = 32, .style = TextStyle::Outline, .hAlign = HAlign::Right,
                   .vAlign = VAlign::Top};
  TextRun runs[] = {TextRun::Icon(coin), TextRun::Text(" 120")};
  r.DrawRuns(runs, RectF{590, 400, 200, 40}, coins);
  TextFormat shadow{.fontSet = FontLibrary::kLiberationSans, .size = 22, .style = TextStyle::Shadow,
                    .effectColor = {0, 0, 0, 0.6f}};
  r.DrawText("Control: drag to aim", Vector2{16, 16}, shadow);
}

TextureId MakeCoin(RenderBackend& r) {
  const int n = 32;
  std::vector<std::uint8_t> px(n * n * 4);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float d = std::hypot(x + 0.5f - n / 2.0f, y + 0.5f - n / 2.0f);
      Color c = d < 11 ? Color::FromHex(0xFFC83D) : d < 15 ? Color::FromHex(0xC98A00) : Color::clear();
      // Softens the rim: 14.2 clamps to 1, 14.8 gives 0.7, and from 15 on the texel is fully
      // transparent.
      c.a = d < 15 ? Mathf::Clamp01(15.5f - d) : 0.0f;
      Rgba8 b = ToRgba8(c);
      std::uint8_t* p = &px[(static_cast<size_t>(y) * n + static_cast<size_t>(x)) * 4];
      p[0] = b.r, p[1] = b.g, p[2] = b.b, p[3] = b.a;
    }
  return r.CreateTexture(n, n, px);
}

TEST(OffscreenPng, SavedPngLoadsBackWithTheSameSizeAndPixels) {
  auto backend = SdlOffscreenBackend::Create(800, 450);
  ASSERT_TRUE(backend);
  TextureId coin = MakeCoin(*backend);
  ASSERT_TRUE(coin);
  DrawDemo(*backend, coin);
  backend->EndFrame();

  // The environment variable picks where the picture goes, which keeps it for viewing; without it,
  // a folder under the temporary directory is used.
  const char* wanted = std::getenv("BLINKBOW_RENDER_DEMO");
  std::string path = wanted ? wanted : ::testing::TempDir() + "/blinkbow-render/nested/demo.png";
  // Cleared first, so that saving has to create the nested folders itself. A path given by the
  // variable is left alone.
  if (!wanted) std::filesystem::remove_all(::testing::TempDir() + "/blinkbow-render");
  std::string error;
  ASSERT_TRUE(backend->SavePng(path, &error)) << error;

  SDL_Surface* loaded = IMG_Load(path.c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  // The loaded surface may have another pixel layout; RGBA32 puts the bytes in the order r, g, b,
  // a, whatever the machine's byte order.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(rgba, nullptr);
  EXPECT_EQ(rgba->w, 800);
  EXPECT_EQ(rgba->h, 450);
  PixelBuffer px;
  ASSERT_TRUE(backend->ReadPixels(px));
  for (auto [x, y] : {std::pair{180, 296}, {5, 440}, {400, 60}, {630, 232}}) {
    // SDL rows start at the top, so y 296 is row 449 - 296 = 153. Rows are stepped by pitch, which
    // can be larger than 800 * 4.
    const auto* p = static_cast<const std::uint8_t*>(rgba->pixels) + (449 - y) * rgba->pitch + x * 4;
    EXPECT_EQ((Rgba8{p[0], p[1], p[2], p[3]}), px.At(x, y)) << x << "," << y;
  }
  SDL_FreeSurface(rgba);
}

}  // namespace
}  // namespace engine
