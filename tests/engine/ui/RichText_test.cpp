// Rich-text tags into runs, and how runs lay out into lines (icons, wrapping).
#include "engine/ui/RichText.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/NullBackend.hpp"
#include "engine/ui/TextLayout.hpp"

namespace engine {
namespace {

// One expected run: "T:text", "S:index", with "b" for bold, "c" for a colour, "s" for a size.
std::string Describe(const std::vector<RichRun>& runs) {
  // Turns runs into one string, so a table row can compare their number, order, content and style
  // at once. No runs give an empty string.
  std::string out;
  for (const RichRun& r : runs) {
    if (!out.empty()) out += " | ";
    out += r.kind == RichRun::Kind::Text ? "T:" + std::string(r.text) : "S:" + std::to_string(r.sprite);
    if (r.style.bold) out += " b";
    if (r.style.hasColor) out += " c";
    // A size of zero means that no size tag applies. A relative size is negative, so the test is
    // for nonzero, not for positive.
    if (r.style.size != 0.0f) out += " s";
  }
  return out;
}

TEST(ParseRichText, TagsBecomeRunsAndEverythingElseStaysText) {
  // Text that is not a valid tag joins its neighbours in one run, as in "a<i>b</i>c". Bold nests:
  // after two opening tags, one closing tag leaves the text bold. A line break becomes a run of
  // its own.
  struct Case {
    const char* input;
    const char* runs;
  } cases[] = {
      {"", ""},
      {"Coins: <sprite=0> 12", "T:Coins:  | S:0 | T: 12"},
      {"<sprite=12>", "S:12"},
      {"+<sprite=0><sprite=1>", "T:+ | S:0 | S:1"},
      {"<SPRITE=3>", "S:3"},
      {"<sprite=\"4\">", "S:4"},
      {"<sprite=-1>x", "S:-1 | T:x"},  // parsed; drawn as nothing (no such icon)
      // Malformed or unknown: left as written.
      {"<sprite=>", "T:<sprite=>"},
      {"<sprite=a>", "T:<sprite=a>"},
      {"<sprite=1", "T:<sprite=1"},
      {"<sprite 1>", "T:<sprite 1>"},
      {"<sprite=99999999999>", "T:<sprite=99999999999>"},
      {"a<i>b</i>c", "T:a<i>b</i>c"},
      {"a < b > c", "T:a < b > c"},
      {"x <<sprite=2>", "T:x < | S:2"},
      {"<color=#12345>x", "T:<color=#12345>x"},
      {"<color=#GG0000>x", "T:<color=#GG0000>x"},
      {"<size=-3>x", "T:<size=-3>x"},
      {"</b=1>x", "T:</b=1>x"},
      // Styles.
      {"<b>x</b>y", "T:x b | T:y"},
      {"<b><b>x</b>y</b>z", "T:x b | T:y b | T:z"},
      {"</b>a", "T:a"},  // a closing tag with nothing open is dropped
      {"<color=#FF0000>r</color>g", "T:r c | T:g"},
      {"<color=red><sprite=0></color>", "S:0 c"},
      {"<size=50%>s</size>", "T:s s"},
      {"line<br>two", "T:line | T:\n | T:two"},
  };
  for (const Case& c : cases) EXPECT_EQ(Describe(ParseRichText(c.input)), c.runs) << "input: " << c.input;
}

TEST(ParseRichText, ValuesOfStyleTags) {
  // The colour's last two digits are alpha: hex 80 is 128, so 128 / 255. The size tag lies inside
  // the colour tag, so the second run has both styles; the third has lost the colour.
  std::vector<RichRun> runs = ParseRichText("<color=#00FF0080>a<size=20>b</size></color><size=150%>c");
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].style.color, Color(0, 1, 0, 128.0f / 255.0f));
  EXPECT_TRUE(runs[1].style.hasColor);
  EXPECT_EQ(runs[1].style.size, 20.0f);
  EXPECT_FALSE(runs[2].style.hasColor);
  EXPECT_FLOAT_EQ(runs[2].style.size, -1.5f);  // a fraction of the label's size
}

class Layout : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<std::uint8_t> px(16 * 8 * 4, 255);  // 16 x 8: icons twice as wide as tall
    TextureId tex = backend.CreateTexture(16, 8, px);
    ASSERT_TRUE(tex);
    // The sheet's one sprite has index 0, so any other index is out of range.
    sheet.push_back({"coin", tex, {0, 0, 1, 1}, {}});
    settings.format.size = 20;
    // Settings keep a pointer to the sheet, not a copy, so the sheet has to outlive each layout
    // call.
    settings.sheet = &sheet;
  }
  // The text and its runs are kept in members, so whatever a layout refers to in them lasts until
  // the next call. That call replaces both, so finish with one result before asking for another.
  TextLayout Lay(const std::string& text) {
    source = text;
    runs = ParseRichText(source);
    return LayoutText(backend, runs, settings);
  }
  NullBackend backend;
  std::vector<Sprite> sheet;
  TextLayoutSettings settings;
  std::string source;
  std::vector<RichRun> runs;
};

TEST_F(Layout, IconsInRangeTakeTheirAspectAndOthersNothing) {
  float lineHeight = backend.LineHeight(settings.format);
  TextLayout in = Lay("<sprite=0>");
  ASSERT_EQ(in.lines.size(), 1u);
  // The icon is as tall as the line and keeps its 16 : 8 shape, so it is two line heights wide.
  EXPECT_NEAR(in.size.x, 2.0f * lineHeight, 0.01f);
  EXPECT_TRUE(in.lines[0].segments.at(0).hasIcons);

  // Just past the end, negative and far past the end: each leaves a line without segments, not a
  // missing line.
  for (const char* text : {"<sprite=1>", "<sprite=-1>", "<sprite=7>"}) {
    TextLayout out = Lay(text);
    EXPECT_EQ(out.size.x, 0.0f) << text;
    EXPECT_TRUE(out.lines.at(0).segments.empty()) << text;
  }
  settings.sheet = nullptr;
  EXPECT_EQ(Lay("<sprite=0>").size.x, 0.0f) << "no sheet: nothing drawn";
}

TEST_F(Layout, WrapsAtSpacesAndKeepsHardBreaks) {
  TextFormat f = settings.format;
  TextRun two = TextRun::Text("aaa bbb");
  float twoWords = backend.MeasureRuns(std::span<const TextRun>(&two, 1), f).x;
  // Wide enough for two words with 2 to spare, which is too little for another space and word, so
  // the third must wrap.
  settings.maxWidth = twoWords + 2.0f;
  TextLayout l = Lay("aaa bbb ccc");
  ASSERT_EQ(l.lines.size(), 2u);
  ASSERT_EQ(l.lines[0].segments.size(), 1u);
  EXPECT_EQ(l.lines[0].segments[0].runs.at(0).text, "aaa bbb") << "the space before the break is dropped";
  EXPECT_EQ(l.lines[1].segments.at(0).runs.at(0).text, "ccc");
  EXPECT_NEAR(l.size.y, 2.0f * backend.LineHeight(f), 0.01f);

  // A zero width turns wrapping off, which leaves the line breaks in the text as the sole reason
  // for a new line.
  settings.maxWidth = 0.0f;
  TextLayout hard = Lay("a\n\nb");
  EXPECT_EQ(hard.lines.size(), 3u) << "an empty line keeps its height";
  EXPECT_NEAR(hard.size.y, 3.0f * backend.LineHeight(f), 0.01f);
}

TEST_F(Layout, StyledRunsSplitALineIntoSegments) {
  // The size tag is never closed and holds to the end of the text. Each change of style starts a
  // new segment, which gives four on one line.
  TextLayout l = Lay("a<b>b</b><color=#FF0000>c</color><size=40>d");
  ASSERT_EQ(l.lines.size(), 1u);
  const auto& segs = l.lines[0].segments;
  ASSERT_EQ(segs.size(), 4u);
  EXPECT_FALSE(segs[0].format.bold);
  EXPECT_TRUE(segs[1].format.bold);
  EXPECT_EQ(segs[2].format.color, Color::red());
  EXPECT_EQ(segs[3].format.size, 40.0f);
  // The last segment has size 40 and the others 20, so its line height decides.
  EXPECT_NEAR(l.lines[0].height, backend.LineHeight(segs[3].format), 0.01f) << "the tallest run sets the line";
}

}  // namespace
}  // namespace engine
