// Cached line widths: what the font measures, told apart by every part of the key, bounded.
#include "engine/render/TextSizeCache.hpp"

#include <gtest/gtest.h>
#include <SDL_ttf.h>

#include <string>

#include "engine/render/NullBackend.hpp"

namespace engine {
namespace {

TEST(TextSizeCache, EveryPartOfTheKeyTellsLinesApart) {
  TextSizeCache cache;
  EXPECT_EQ(cache.Find("Score", 0, false, 20), -1);
  cache.Insert("Score", 0, false, 20, 57);
  EXPECT_EQ(cache.Find("Score", 0, false, 20), 57);
  struct Case {
    const char* text;
    int set;
    bool bold;
    int size;
  } others[] = {{"Score!", 0, false, 20}, {"Scor", 0, false, 20}, {"Score", 1, false, 20}, {"Score", 0, true, 20},
                {"Score", 0, false, 21}};
  for (const Case& c : others) EXPECT_EQ(cache.Find(c.text, c.set, c.bold, c.size), -1) << c.text;
  cache.Insert("Score", 0, false, 20, 60);  // measured again: replaced, not added
  EXPECT_EQ(cache.Find("Score", 0, false, 20), 60);
  EXPECT_EQ(cache.Count(), 1);
  cache.Clear();
  EXPECT_EQ(cache.Find("Score", 0, false, 20), -1);
}

TEST(TextSizeCache, StaysBoundedAndKeepsTheLinesInUse) {
  TextSizeCache cache;
  const std::string longLine(200, 'w');  // longer than a slot reserves
  cache.Insert(longLine, 0, false, 12, 999);
  for (int i = 0; i < 5000; ++i) {
    cache.Insert("line " + std::to_string(i), 0, false, 12, i);
    EXPECT_EQ(cache.Find(longLine, 0, false, 12), 999) << i;  // used every frame: never evicted
  }
  EXPECT_LE(cache.Count(), TextSizeCache::kCapacity);
  EXPECT_GT(cache.Count(), TextSizeCache::kCapacity / 2);
  EXPECT_EQ(cache.Find("line 4999", 0, false, 12), 4999);
  EXPECT_EQ(cache.Find("line 0", 0, false, 12), -1);
}

// The backend measures through the cache: the same widths SDL_ttf gives, for every font.
TEST(TextSizeCache, BackendWidthsMatchTheFont) {
  NullBackend backend;
  TextFormat f;
  for (int set : {0, 1})
    for (bool bold : {false, true})
      for (float size : {14.0f, 15.0f, 40.0f})
        for (const char* text : {"Level 12", "Level 13", "Ww"}) {
          f.fontSet = set;
          f.bold = bold;
          f.size = size;
          TTF_Font* font = backend.Fonts().Font(set, bold, TextPixelSize(f));
          if (!font) GTEST_SKIP() << "font set " << set << " is not installed";
          int w = 0, h = 0;
          ASSERT_EQ(TTF_SizeUTF8(font, text, &w, &h), 0);
          for (int pass = 0; pass < 2; ++pass)  // measured, then cached
            EXPECT_EQ(backend.MeasureText(text, f).x, static_cast<float>(w)) << set << bold << size << text;
        }
}

}  // namespace
}  // namespace engine
