// A canvas drawn offscreen: flat and sprite images, fills from either edge, the grayscale
// material, group alpha and a label with an inline icon land on the right pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/Input.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/render/SdlOffscreenBackend.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/RawImage.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiSystem.hpp"
#include "support/TestWorld.hpp"

namespace engine {
namespace {

// Background for each frame, bytes 16, 32, 48. It matches no colour the tests draw, so a pixel
// that reads back as this was left uncovered.
const Color kClear = Color::FromHex(0x102030);

// Alpha is not compared. The byte channels promote to int before the subtraction, so a negative
// difference is handled by abs and cannot wrap. The tolerance of 4 absorbs rounding in blending
// and colour conversion.
bool Near(Rgba8 a, Rgba8 b, int tol = 4) {
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

::testing::AssertionResult PixelIs(const PixelBuffer& px, int x, int y, Rgba8 want) {
  Rgba8 got = px.At(x, y);
  if (Near(got, want)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << int(got.r) << "," << int(got.g)
                                       << "," << int(got.b) << " not " << int(want.r) << "," << int(want.g) << ","
                                       << int(want.b);
}

// Tightly packed RGBA bytes, four per pixel: Solid(4, 4, c) returns 64 bytes.
std::vector<std::uint8_t> Solid(int w, int h, Rgba8 c) {
  std::vector<std::uint8_t> px;
  for (int i = 0; i < w * h; ++i) px.insert(px.end(), {c.r, c.g, c.b, c.a});
  return px;
}

class UiRender : public ::testing::Test {
 protected:
  // The backend comes first because UiSystem is built on its raw pointer. If creation fails, the
  // ASSERT leaves SetUp early and gtest skips the test body. Screen gets the same 200 by 100 size
  // as the backend, so with ConstantPixelSize one canvas unit is one pixel of the buffer.
  void SetUp() override {
    std::string error;
    backend = SdlOffscreenBackend::Create(200, 100, &error);
    ASSERT_TRUE(backend) << error;
    Screen::SetSize(200, 100);
    SpriteLibrary::Clear();
    ui = std::make_unique<UiSystem>(backend.get());
    w.engine().AddSystem(ui.get());
    canvas = w.Create("Canvas");
    canvas->AddComponent<Canvas>()->scaleMode = CanvasScaleMode::ConstantPixelSize;
  }
  // Runs before the members are destroyed, so the shared sprite library is emptied while the
  // backend that made its textures still exists. The screen size is static too and would otherwise
  // carry over into later tests.
  void TearDown() override {
    SpriteLibrary::Clear();
    Screen::SetSize(1280, 720);
  }
  // With anchors and pivot at the parent's origin corner, rect reads directly as pixel
  // coordinates, the same ones PixelIs samples. A null parent means the fixture's canvas.
  template <class G>
  G* Add(const char* name, RectF rect, Transform* parent = nullptr) {
    RectTransform* rt = RectTransform::Create(w.scene(), name, parent ? parent : &canvas->transform());
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta({rect.width, rect.height});
    rt->SetAnchoredPosition({rect.x, rect.y});
    return rt->gameObject().AddComponent<G>();
  }
  // The UI is drawn by the engine system while the world's frame runs, so that frame has to sit
  // between BeginFrame and EndFrame, and the pixels are read only after it.
  PixelBuffer Draw() {
    backend->BeginFrame(kClear);
    w.Frames(1);
    backend->EndFrame();
    PixelBuffer px;
    std::string error;
    EXPECT_TRUE(backend->ReadPixels(px, &error)) << error;
    return px;
  }

  testing_support::TestWorld w;
  std::unique_ptr<SdlOffscreenBackend> backend;
  // Declared after backend so that it is destroyed first, as it was built with a raw pointer to
  // it.
  std::unique_ptr<UiSystem> ui;
  SceneObject* canvas = nullptr;
};

TEST_F(UiRender, ImagesFillsGroupsAndALabel) {
  const Rgba8 red{255, 0, 0, 255}, magenta{255, 0, 255, 255};
  Add<Image>("Red", {10, 10, 40, 30})->color = Color::red();

  auto* left = Add<Image>("FillLeft", {60, 10, 60, 30});
  left->color = Color::green();
  left->type = ImageType::Filled;
  // The rect spans x 60 to 120, so half of it, filled from the default left edge, ends at x = 90.
  // The samples at 88 and 93 straddle that edge.
  left->fillAmount = 0.5f;
  auto* right = Add<Image>("FillRight", {60, 50, 60, 30});
  right->color = Color::blue();
  right->type = ImageType::Filled;
  // Origin 1 fills from the right edge: x 90 to 120 is blue and 60 to 90 stays empty.
  right->fillOrigin = 1;
  right->fillAmount = 0.5f;

  // A red sprite under the grayscale material draws through its grey copy.
  std::vector<std::uint8_t> redPx = Solid(4, 4, red);
  Sprite redSprite = SpriteLibrary::CreateFromPixels(*backend, "red", 4, 4, redPx);
  ASSERT_TRUE(redSprite.texture);
  auto* gray = Add<Image>("Gray", {10, 50, 40, 30});
  gray->sprite.name = "red";  // by name, as a file would say
  gray->material = UiMaterial::Grayscale();

  // Half alpha from a group over a white image.
  RectTransform* faded = RectTransform::Create(w.scene(), "Faded", &canvas->transform());
  faded->Stretch();
  faded->gameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
  Add<Image>("White", {130, 10, 20, 20}, &faded->transform());

  // The right half of a red | blue texture, through the uv rect.
  std::vector<std::uint8_t> halves = Solid(4, 1, red);
  // Texel i starts at byte i * 4. Zeroing its first byte and setting its third turns texels 2 and
  // 3 from red to blue, with alpha left at 255.
  for (int i = 2; i < 4; ++i) halves[static_cast<size_t>(i) * 4] = 0, halves[static_cast<size_t>(i) * 4 + 2] = 255;
  auto* raw = Add<RawImage>("Raw", {155, 10, 40, 20});
  raw->texture = backend->CreateTexture(4, 1, halves);
  // Starts at u = 0.5 and is 0.5 wide, which selects texels 2 and 3, the blue ones.
  raw->uvRect = {0.5f, 0.0f, 0.5f, 1.0f};

  std::vector<std::uint8_t> iconPx = Solid(8, 8, magenta);
  // A 1 by 1 grid yields a single sprite, index 0. That is why the label's sprite=0 tag finds an
  // icon in the default sheet while sprite=9 has nothing to draw.
  ASSERT_EQ(SpriteLibrary::CreateSheetFromPixels(*backend, "icons", 8, 8, iconPx, 1, 1), 1);
  SpriteLibrary::SetDefaultSheet("icons");
  auto* label = Add<Label>("Label", {130, 40, 70, 60});
  label->text = "Hi<sprite=0><sprite=9>";
  label->fontSize = 24;
  label->bold = true;

  PixelBuffer px = Draw();
  EXPECT_TRUE(PixelIs(px, 30, 25, red));
  EXPECT_TRUE(PixelIs(px, 5, 25, ToRgba8(kClear)));
  EXPECT_TRUE(PixelIs(px, 70, 25, {0, 255, 0, 255})) << "left half filled";
  EXPECT_TRUE(PixelIs(px, 88, 25, {0, 255, 0, 255}));
  EXPECT_TRUE(PixelIs(px, 93, 25, ToRgba8(kClear))) << "right half empty";
  EXPECT_TRUE(PixelIs(px, 110, 25, ToRgba8(kClear)));
  EXPECT_TRUE(PixelIs(px, 70, 65, ToRgba8(kClear))) << "filled from the right: left half empty";
  EXPECT_TRUE(PixelIs(px, 110, 65, {0, 0, 255, 255}));
  // Full red weighted by the usual 0.299 gives 255 * 0.299, about 76, in all three channels.
  EXPECT_TRUE(PixelIs(px, 30, 65, {76, 76, 76, 255})) << "luminance of red";
  Rgba8 k = ToRgba8(kClear);
  // White at alpha 0.5 over the background is the average of the two: (255 + 16) / 2 = 135, then
  // 143 and 151.
  Rgba8 half{static_cast<std::uint8_t>((255 + k.r) / 2), static_cast<std::uint8_t>((255 + k.g) / 2),
             static_cast<std::uint8_t>((255 + k.b) / 2), 255};
  EXPECT_TRUE(PixelIs(px, 140, 20, half));
  EXPECT_TRUE(PixelIs(px, 187, 20, {0, 0, 255, 255}));
  // Only three pixels in from the image's left edge at x = 155, where red would show if the uv
  // rect were ignored.
  EXPECT_TRUE(PixelIs(px, 158, 20, {0, 0, 255, 255})) << "no red from the left half of the texture";

  int text = 0, icon = 0, strayText = 0;
  for (int y = 0; y < px.height; ++y)
    for (int x = 0; x < px.width; ++x) {
      Rgba8 c = px.At(x, y);
      // The label's rect runs to the canvas edges at 200 and 100, so its lower bounds are enough.
      bool inLabel = x >= 130 && y >= 40;
      bool white = c.r > 220 && c.g > 220 && c.b > 220;
      if (white && inLabel) ++text;
      // Leaves out the rect of the faded white image, so what remains would be glyph pixels drawn
      // outside the label.
      if (white && !inLabel && !(x >= 130 && x < 150 && y >= 10 && y < 30)) ++strayText;
      if (Near(c, magenta) && inLabel) ++icon;
    }
  EXPECT_GT(text, 40) << "the label's glyphs";
  EXPECT_EQ(strayText, 0);
  EXPECT_GT(icon, 100) << "the inline icon, a line tall; <sprite=9> draws nothing";

  // Turning the group's alpha to 0 hides its subtree; deactivating an image hides it.
  faded->gameObject().GetComponent<CanvasGroup>()->alpha = 0.0f;
  left->gameObject().SetActive(false);
  // Draw clears to the background first, so nothing from the earlier frame can hide a missing
  // change. The red image is checked again to show that only the hidden ones went away.
  px = Draw();
  EXPECT_TRUE(PixelIs(px, 140, 20, k));
  EXPECT_TRUE(PixelIs(px, 70, 25, k));
  EXPECT_TRUE(PixelIs(px, 30, 25, red));
}

// The images overlap between x = 50 and 100, so x = 75 shows which canvas wins, while x = 25 is
// covered by the blue one alone. The red canvas was created first and must win by its higher
// order.
TEST_F(UiRender, SortingOrderDecidesWhichCanvasIsOnTop) {
  SceneObject* over = w.Create("Over");
  auto* c = over->AddComponent<Canvas>();
  c->scaleMode = CanvasScaleMode::ConstantPixelSize;
  c->sortingOrder = 1;
  Add<Image>("Top", {0, 0, 100, 100}, &over->transform())->color = Color::blue();
  canvas->GetComponent<Canvas>()->sortingOrder = 2;  // the first canvas now draws last
  Add<Image>("Bottom", {50, 0, 100, 100})->color = Color::red();
  PixelBuffer px = Draw();
  EXPECT_TRUE(PixelIs(px, 25, 50, {0, 0, 255, 255}));
  EXPECT_TRUE(PixelIs(px, 75, 50, {255, 0, 0, 255}));
}

}  // namespace
}  // namespace engine
