// Label sizing against the real font metrics (through the headless backend, which measures).
#include "engine/ui/Label.hpp"

#include <gtest/gtest.h>

#include "engine/core/Input.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/render/NullBackend.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiSystem.hpp"
#include "support/TestWorld.hpp"

namespace engine {
namespace {

class LabelSizing : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetSize(1280, 720);
    w.engine().AddSystem(&ui);
    SceneObject* c = w.Create("Canvas");
    c->AddComponent<Canvas>();  // scales with the window: 2 pixels per unit at 2560 x 1440
    RectTransform* rt = RectTransform::Create(w.scene(), "Label", &c->transform());
    // These 200 x 40 canvas units are the limits that the auto-size checks multiply by the scale
    // to get pixels.
    rt->SetSizeDelta({200, 40});
    label = rt->gameObject().AddComponent<Label>();
    label->text = "Hello <b>world</b>, <sprite=0>";
  }
  // The screen size is static state shared between tests, so a test that enlarges it must not
  // leave it so.
  void TearDown() override { Screen::SetSize(1280, 720); }
  // Lays out the label's current text at a size given in canvas units. The size is multiplied by
  // the label's vertical world scale first, so the result is in pixels and has to be compared with
  // limits times the same scale.
  TextLayout Measure(float size) {
    TextLayoutSettings s;
    float unit = label->transform().lossyScale().y;
    s.format.size = size * unit;
    std::vector<RichRun> runs = ParseRichText(label->text);
    return LayoutText(backend, runs, s);
  }
  testing_support::TestWorld w;
  // Declared before ui, which takes its address, so it is built first and destroyed after it.
  NullBackend backend{1280, 720};
  UiSystem ui{&backend};
  Label* label = nullptr;
};

TEST_F(LabelSizing, AutoSizePicksTheLargestSizeThatFits) {
  for (int screen : {1280, 2560}) {
    Screen::SetSize(screen, screen * 9 / 16);
    label->autoSize = true;
    label->fontSizeMin = 8;
    label->fontSizeMax = 60;
    w.Frames(1);
    float size = label->drawnFontSize();
    float unit = label->transform().lossyScale().y;
    // Strictly between the bounds, so the size comes from fitting the text and not from clamping.
    ASSERT_GT(size, 8.0f);
    ASSERT_LT(size, 60.0f);
    // At 2560 pixels the scale is 2 and the limit 400 pixels. Half a pixel of excess is accepted,
    // while half a unit more of font size must overflow.
    EXPECT_LE(Measure(size).size.x, 200.0f * unit + 0.5f) << screen;
    EXPECT_GT(Measure(size + 0.5f).size.x, 200.0f * unit) << "a larger size would not fit, at " << screen;
  }

  label->text = "a";  // now the height limits it
  w.Frames(1);
  float unit = label->transform().lossyScale().y;
  float size = label->drawnFontSize();
  EXPECT_LE(Measure(size).size.y, 40.0f * unit + 0.5f);
  EXPECT_GT(Measure(size + 0.5f).size.y, 40.0f * unit);
  // One word without spaces, so wrapping at spaces cannot make it narrower.
  label->text = std::string(400, 'w');
  w.Frames(1);
  EXPECT_EQ(label->drawnFontSize(), 8.0f) << "never below the minimum, even when it overflows";
  // The overflowing text stays in place, which shows that a fixed size is used without any
  // fitting.
  label->autoSize = false;
  label->fontSize = 30;
  w.Frames(1);
  EXPECT_EQ(label->drawnFontSize(), 30.0f);
}

TEST_F(LabelSizing, PreferredSizeIsInCanvasUnitsAtAnyWindowSize) {
  label->fontSize = 20;
  // Taken before any frame has run, so measuring must not depend on an earlier layout pass.
  Vector2 small = label->PreferredSize(backend);
  Screen::SetSize(2560, 1440);
  w.Frames(1);
  Vector2 large = label->PreferredSize(backend);
  EXPECT_GT(small.x, 50.0f);
  EXPECT_NEAR(large.x, small.x, small.x * 0.06f) << "twice the pixels, the same units";
  EXPECT_NEAR(large.y, small.y, small.y * 0.06f);
}

}  // namespace
}  // namespace engine
