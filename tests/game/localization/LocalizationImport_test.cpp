// The import of the spreadsheet export: which member is the ID, how cells become text, which
// elements are dropped, and what a document that is no list of entries leaves behind.
#include <gtest/gtest.h>

#include "game/localization/LocalizationData.hpp"

namespace game {
namespace {

TEST(LocalizationImport, ReadsTheFirstMemberAsIdAndTheColumnsByTheirSheetNames) {
  LocalizationData data;
  LocImportReport report;
  // The raw string needs its json delimiter: the column name "Bahasa (Indonesia)" contains a
  // closing bracket followed by a quote, which would end a plain raw string early.
  ASSERT_TRUE(data.ParseFromJSONString(R"json([
    {"Whatever the header": "Menu.Play", "English": "PLAY", "French": "JOUER", "simplified Chinese": "开始",
     "traditional Chinese": "開始", "Bahasa (Indonesia)": "MAIN", "Portuguese [pt]": "JOGAR", "Russian": "ИГРАТЬ",
     "Notes": "ignored"},
    {"Key": "Menu.Quit", "French": null, "english": "lower case is another member"},
    {"Key": 42, "English": 7, "German": 2.5, "Spanish": true},
    {"Key": "", "English": "no id"},
    {"English": "the first member is the ID column", "Key": "Second"},
    {"Key": null, "English": "null id"},
    {},
    "not an object",
    ["nor", "this"]
  ])json", &report)) << report.error;

  // Nine elements go in and five are dropped. Dropped ones leave no gap, so the fifth element of
  // the document becomes entry 3.
  ASSERT_EQ(data.locEntries.size(), 4u);
  const LocEntry& play = data.locEntries[0];
  EXPECT_EQ(play.ID, "Menu.Play");
  EXPECT_EQ(play.English, "PLAY");
  EXPECT_EQ(play.French, "JOUER");
  EXPECT_EQ(play.ChineseSimplified, "开始");
  EXPECT_EQ(play.ChineseTraditional, "開始");
  EXPECT_EQ(play.Indonesian, "MAIN");
  EXPECT_EQ(play.Portuguese, "JOGAR");
  EXPECT_EQ(play.Russian, "ИГРАТЬ");
  EXPECT_EQ(play.German, "") << "a missing member stores no text";

  const LocEntry& quit = data.locEntries[1];
  EXPECT_EQ(quit.French, "") << "null stores no text";
  EXPECT_EQ(quit.English, "") << "member names match exactly";

  const LocEntry& numbers = data.locEntries[2];
  // Cells that are not strings are turned into text, and this holds for the ID too, so the number
  // 42 is looked up as "42".
  EXPECT_EQ(numbers.ID, "42");
  EXPECT_EQ(numbers.English, "7");
  EXPECT_EQ(numbers.German, "2.5");
  EXPECT_EQ(numbers.Spanish, "true");

  // The ID goes by position, not by name. "English" comes first in this element, so its text
  // becomes the ID, and the later "Key" member does not count as one.
  EXPECT_EQ(data.locEntries[3].ID, "the first member is the ID column");
  EXPECT_EQ(report.elements, 9u);
  EXPECT_EQ(report.dropped, 5u) << "empty id, null id, empty object and the two non-objects";
}

TEST(LocalizationImport, ALaterEntryWithAnExistingIdIsKeptButNeverServed) {
  LocalizationData data;
  LocImportReport report;
  ASSERT_TRUE(data.ParseFromJSONString(R"([{"Key": "A", "English": "first"}, {"Key": "B", "English": "b"},
                                           {"Key": "A", "English": "second"}])",
                                       &report));
  // The list keeps all three entries, but a lookup by ID finds the first "A". The report names the
  // repeated ID, so the clash can be noticed.
  EXPECT_EQ(data.locEntries.size(), 3u);
  EXPECT_EQ(data.Get("A", Language::English), "first");
  EXPECT_EQ(report.duplicateIds, std::vector<std::string>{"A"});
}

TEST(LocalizationImport, ADocumentThatIsNoListFailsAndLeavesTheTableEmpty) {
  // An object instead of a list, text that is not JSON, a list cut off in the middle, a bare
  // string and an empty document all have to fail in the same way.
  for (const char* document : {R"({"Key": "A", "English": "a"})", "not json at all", "[{\"Key\": \"A\"", "\"A\"", ""}) {
    LocalizationData data;
    // A good import comes first, so that there is something to clear. It also shows that the
    // report argument may be left out.
    ASSERT_TRUE(data.ParseFromJSONString(R"([{"Key": "Old", "English": "old"}])"));
    ASSERT_TRUE(data.HasLoc("Old"));
    LocImportReport report;
    EXPECT_FALSE(data.ParseFromJSONString(document, &report)) << document;
    EXPECT_FALSE(report.error.empty()) << document;
    EXPECT_TRUE(data.locEntries.empty()) << document;
    EXPECT_FALSE(data.HasLoc("Old")) << "lookups see the import, not the table before it: " << document;
  }
}

}  // namespace
}  // namespace game
