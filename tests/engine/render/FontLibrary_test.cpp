/*
 * Checks how a font library turns a set number and a weight into a face file, and that file into
 * an open SDL_ttf font. The lookups run with and without fontconfig, and need the DejaVu and
 * Liberation fonts installed on the machine. Failures are expected as -1, an empty path or a null
 * font, together with an error text. The last test asks for many sizes and checks that the number
 * of open fonts stays bounded.
 */
#include "engine/render/FontLibrary.hpp"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

namespace engine {
namespace {

bool EndsWith(const std::string& s, const std::string& tail) {
  // The size test must come first: the subtraction is unsigned and would wrap for a tail longer
  // than s, making compare throw.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(FontLibrary, FindsBothStandardSetsInBothWeights) {
  struct Case {
    int set;
    bool bold;
    const char* file;
  } cases[] = {{FontLibrary::kDefaultSet, false, "DejaVuSans.ttf"},
               {FontLibrary::kDefaultSet, true, "DejaVuSans-Bold.ttf"},
               {FontLibrary::kLiberationSans, false, "LiberationSans-Regular.ttf"},
               {FontLibrary::kLiberationSans, true, "LiberationSans-Bold.ttf"}};
  for (bool fontconfig : {true, false}) {
    FontLibrary fonts(FontLibrary::StandardSets(), fontconfig);
    for (const Case& c : cases) {
      std::string error;
      std::string path = fonts.FacePath(c.set, c.bold, &error);
      EXPECT_TRUE(EndsWith(path, c.file)) << path << " " << error << " fontconfig=" << fontconfig;
      TTF_Font* font = fonts.Font(c.set, c.bold, 20, 0, &error);
      ASSERT_NE(font, nullptr) << error;
      // Both families are proportional, so a fixed-width face would mean that a substitute was
      // opened.
      EXPECT_EQ(TTF_FontFaceIsFixedWidth(font), 0);
    }
  }
  FontLibrary fonts;
  // The lower-case spelling shows that set names are matched without regard to case.
  EXPECT_EQ(fonts.FindSet("liberation sans"), FontLibrary::kLiberationSans);
  EXPECT_EQ(fonts.FindSet("DejaVu Sans"), FontLibrary::kDefaultSet);
}

TEST(FontLibrary, UnknownSetsAndMissingPackagesGiveClearErrors) {
  FontLibrary standard;
  std::string error;
  EXPECT_EQ(standard.FindSet("Comic Blink", &error), -1);
  EXPECT_NE(error.find("Comic Blink"), std::string::npos) << error;
  EXPECT_NE(error.find("DejaVu Sans"), std::string::npos) << "lists the known sets: " << error;
  error.clear();
  EXPECT_EQ(standard.Font(7, false, 20, 0, &error), nullptr);
  EXPECT_FALSE(error.empty());

  // A set whose package is not installed: fontconfig substitutes another family, which must not
  // be taken for it, and the install folder does not exist.
  FontLibrary missing({{.family = "Blinkbow Missing Sans",
                        .package = "fonts-blinkbow-missing",
                        .directory = "/nonexistent/fonts",
                        .regularFile = "Missing.ttf",
                        .boldFile = "Missing-Bold.ttf"}});
  for (bool bold : {false, true}) {
    // Cleared before each call, so that a message left by the previous one cannot satisfy the
    // check.
    error.clear();
    EXPECT_EQ(missing.FacePath(0, bold, &error), "");
    EXPECT_NE(error.find("install the Debian package fonts-blinkbow-missing"), std::string::npos) << error;
    error.clear();
    EXPECT_EQ(missing.Font(0, bold, 24, 2, &error), nullptr);
    EXPECT_NE(error.find("fonts-blinkbow-missing"), std::string::npos) << error;
  }
}

TEST(FontLibrary, OpenFontsStayBoundedWhileSizesAnimate) {
  FontLibrary fonts;
  std::string error;
  TTF_Font* first = nullptr;
  // Asks for three times as many sizes as may stay open, so fonts have to be closed along the way.
  for (int size = 10; size < 10 + 3 * FontLibrary::kMaxOpenFonts; ++size) {
    TTF_Font* f = fonts.Font(FontLibrary::kDefaultSet, true, size, 0, &error);
    ASSERT_NE(f, nullptr) << error;
    if (!first) first = f;
    // Keep the first one in use: it must survive while the others cycle through.
    EXPECT_EQ(fonts.Font(FontLibrary::kDefaultSet, true, 10, 0), first);
    EXPECT_LE(fonts.OpenFontCount(), FontLibrary::kMaxOpenFonts);
  }
  // Measuring through the first pointer shows that it still refers to a usable font, which
  // comparing pointers alone would not.
  int h = 0;
  EXPECT_EQ(TTF_SizeUTF8(first, "still open", nullptr, &h), 0);
  EXPECT_GT(h, 0);
}

}  // namespace
}  // namespace engine
