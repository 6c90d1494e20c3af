// The table the game ships: in step with its spreadsheet export, complete in the six served
// languages, holding every ID the game asks for; its file form, and the import tool that writes it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/assets/AssetPaths.hpp"
#include "game/flow/Tutorial.hpp"
#include "game/localization/LocalizationAsset.hpp"
#include "game/localization/ScreenLabels.hpp"
#include "support/TestWorld.hpp"

namespace game {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are, so two reads can be compared exactly. A file that can't
// be opened gives an empty string and no error.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces an existing file. The temporary stream closes at the end of its statement, so the text
// is on file before the caller reads it back.
void WriteText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

fs::path SheetExport() { return engine::AssetPaths::Root() / "localization" / "sheet-export.json"; }

// The fatal assertions return without a value and so can't be used in a function that returns one.
// A failed load is reported here and handed on as null, which is why callers assert on the result
// before using it.
std::unique_ptr<LocalizationData> Shipped() {
  std::string error;
  auto data = LoadLocalizationAsset(engine::AssetPaths::Root(), error);
  EXPECT_NE(data, nullptr) << error;
  return data;
}

// Every "locId" of a LocalizerTMP in the scene and template files.
void CollectSceneIds(const nlohmann::json& node, std::set<std::string>& out) {
  if (node.is_object()) {
    // A localizer without a "locId" adds an empty ID instead of being skipped.
    if (node.value("type", "") == "LocalizerTMP") out.insert(node.value("locId", ""));
    // Also descends into the values of a matching node, so localizers nested at any depth are
    // found.
    for (const auto& [key, value] : node.items()) CollectSceneIds(value, out);
  } else if (node.is_array()) {
    for (const auto& value : node) CollectSceneIds(value, out);
  }
}

TEST(ShippedTable, IsTheImportOfItsSpreadsheetExport) {
  auto shipped = Shipped();
  ASSERT_NE(shipped, nullptr);
  // Importing into a copy of the shipped table keeps the fields that an import leaves alone, such
  // as the fonts, equal on both sides. A difference in the written text then comes from the
  // entries.
  LocalizationData imported = *shipped;
  LocImportReport report;
  ASSERT_TRUE(imported.ParseFromJSONString(ReadText(SheetExport()), &report)) << report.error;
  EXPECT_EQ(report.dropped, 0u);
  EXPECT_TRUE(report.duplicateIds.empty());
  EXPECT_EQ(LocalizationAssetText(imported), LocalizationAssetText(*shipped))
      << "run: blinkbow --import-localization assets/localization/sheet-export.json";
}

TEST(ShippedTable, EveryEntryIsTranslatedIntoEachServedLanguage) {
  auto shipped = Shipped();
  ASSERT_NE(shipped, nullptr);
  // A nearly empty table would pass the loop below without testing much, so a minimum size is
  // required first.
  ASSERT_GT(shipped->locEntries.size(), 40u);
  int differFromEnglish = 0;
  for (LocEntry& entry : shipped->locEntries) {
    for (Language l : kServedLanguages)
      EXPECT_FALSE(entry.Get(l).empty()) << entry.ID << " in " << LanguageCode(l);
    // Counts an entry only when both French and German differ from the English, so one translated
    // column isn't enough.
    if (entry.French != entry.English && entry.German != entry.English) ++differFromEnglish;
  }
  // Names of languages and a few words (OK, Tutorial) read the same; most texts do not.
  EXPECT_GT(differFromEnglish, static_cast<int>(shipped->locEntries.size() * 3 / 4));
}

// The IDs come from four places: those listed by hand, one name per served language, the rows of
// the code-built screens, and the localizers in the scene and template files. An ID that code asks
// for by a new literal has to be added to the hand-written list, as nothing here finds it.
TEST(ShippedTable, HoldsEveryIdTheGameAsksFor) {
  auto shipped = Shipped();
  ASSERT_NE(shipped, nullptr);
  std::set<std::string> ids = {"Generic.Level", "Settings.Yes", "Settings.No", "Settings.LanguageSystem",
                               "Settings.LanguageChoice"};
  for (Language l : kServedLanguages) ids.insert("Language." + std::string(LanguageCode(l)));
  for (const ScreenLabel& row : ScreenLabels()) ids.insert(row.locId);
  // Reads the files directly inside the two folders; subfolders are not entered.
  for (const char* folder : {"scenes", "templates"})
    for (const auto& file : fs::directory_iterator(engine::AssetPaths::Root() / folder))
      if (file.path().extension() == ".json") CollectSceneIds(nlohmann::json::parse(ReadText(file.path())), ids);
  EXPECT_TRUE(ids.count("Privacy.Accept")) << "the scene files were read";
  for (const std::string& id : ids) EXPECT_TRUE(shipped->HasLoc(id)) << "'" << id << "'";
}

// The English instructions exist both as constants in the code and as entries in the table, so
// changing one means changing the other.
TEST(ShippedTable, TheTutorialsInstructionsReadInEnglishAsWritten) {
  auto shipped = Shipped();
  ASSERT_NE(shipped, nullptr);
  EXPECT_EQ(shipped->Get(Tutorial::kKillTextId, Language::English), Tutorial::kKillText);
  EXPECT_EQ(shipped->Get(Tutorial::kTeleportTextId, Language::English), Tutorial::kTeleportText);
}

TEST(ShippedTable, ThePrivacyPageIsThereInEachServedLanguage) {
  for (Language l : kServedLanguages) {
    const fs::path page = engine::AssetPaths::Root() / LocalizedFileName("privacy.html", l);
    ASSERT_TRUE(fs::exists(page)) << page;
    // The tag is matched as exact text, so a further attribute or other quotes in the page would
    // fail this.
    const std::string lang = "<html lang=\"" + std::string(LanguageCode(l)) + "\">";
    EXPECT_NE(ReadText(page).find(lang), std::string::npos) << page;
  }
  EXPECT_EQ(LocalizedFileName("privacy.html", Language::Russian), "privacy.html");
}

// The fields are set to distinct values before writing, so that one lost on the way shows up after
// reading.
TEST(LocalizationAsset, ReadsBackWhatItWrites) {
  LocalizationData data;
  data.languageOverride = Language::Korean;
  data.googleSheetsEndpoint = "file:///sheet.json";
  data.liberationSans.shadownMaterial.style = engine::TextStyle::Outline;
  data.liberationSans.FillMaterials();
  ASSERT_TRUE(data.ParseFromJSONString(R"([{"Key": "A", "English": "a", "Russian": "б"}, {"Key": "B"}])"));
  std::string error;
  auto back = ParseLocalizationAsset(LocalizationAssetText(data), error);
  ASSERT_NE(back, nullptr) << error;
  EXPECT_EQ(LocalizationAssetText(*back), LocalizationAssetText(data));
  // Comparing the two texts can't reveal a field the writer leaves out, since it would be absent
  // from both. These checks therefore look at the values themselves.
  EXPECT_EQ(back->languageOverride, Language::Korean);
  EXPECT_EQ(back->liberationSans.GetFontMaterial(TMPFontMaterialMap::FontStyle::SHADOW).style,
            engine::TextStyle::Outline);
  EXPECT_EQ(back->liberationSans.GetFont(), 1);
  // Russian is kept in the entry but not served, so Get answers with the English "a" while the
  // field still holds its own text.
  EXPECT_EQ(back->Get("A", Language::Russian), "a") << "stored, not served";
  EXPECT_EQ(back->locEntries[0].Russian, "б");
}

TEST(LocalizationAsset, ABrokenTableIsRefusedWithWhereAndWhy) {
  struct Case {
    const char* text;
    const char* problem;
  };
  // Unknown keys are errors and not ignored: a misspelt "locEntrys" would otherwise load as a
  // table without entries. Problems inside an entry name its index, counted from 0, and the field
  // where there is one.
  const Case cases[] = {
      {"[]", "one JSON object"},
      {R"({"locEntrys": []})", "unknown key 'locEntrys'"},
      {R"({"locEntries": [{"English": "no id"}]})", "locEntries[0]: an entry needs an ID"},
      {R"({"locEntries": [{"ID": "A", "Klingon": "x"}]})", "locEntries[0]: unknown key 'Klingon'"},
      {R"({"locEntries": [{"ID": "A", "English": 3}]})", "locEntries[0].English: expected a string"},
      {R"({"defaultFont": {"mainAsset": "Comic Sans"}})", "no font 'Comic Sans'"},
      {R"({"defaultFont": {"outlineMaterial": "Glow"}})", "defaultFont.outlineMaterial: unknown value 'Glow'"},
      {R"({"languageOverride": "Elvish"})", "unknown value 'Elvish'"},
      {"{", "parse error"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(ParseLocalizationAsset(c.text, error), nullptr) << c.text;
    // Looks for a part of the message, which leaves the surrounding wording free to change.
    EXPECT_NE(error.find(c.problem), std::string::npos) << c.text << " -> " << error;
  }
}

TEST(LocalizationImportTool, WritesTheTableKeepingItsFontsAndRefusesABadExport) {
  testing_support::TempFolder folder;
  const fs::path root = folder.path() / "assets";
  const fs::path sheet = folder.path() / "sheet.json";
  // Takes the tool's normal and error output alike, which keeps both out of the test's own output.
  // The temporary file disappears when it is closed.
  std::FILE* sink = std::tmpfile();

  // A first import makes the table from nothing.
  WriteText(sheet, R"([{"Key": "A", "English": "a", "French": "à"}])");
  ASSERT_EQ(ImportLocalization(sheet.string(), root, sink, sink), 0);
  std::string error;
  auto first = LoadLocalizationAsset(root, error);
  ASSERT_NE(first, nullptr) << error;
  EXPECT_EQ(first->Get("A", Language::French), "à");

  // The table's own fields survive a new import.
  first->googleSheetsEndpoint = "kept";
  WriteText(LocalizationAssetPath(root), LocalizationAssetText(*first));
  WriteText(sheet, R"([{"Key": "B", "English": "b"}])");
  ASSERT_EQ(ImportLocalization(sheet.string(), root, sink, sink), 0);
  auto second = LoadLocalizationAsset(root, error);
  ASSERT_NE(second, nullptr) << error;
  EXPECT_EQ(second->googleSheetsEndpoint, "kept");
  // An import replaces the entries and does not merge them: "A" is missing from the second sheet,
  // so it is gone.
  EXPECT_FALSE(second->HasLoc("A"));
  EXPECT_TRUE(second->HasLoc("B"));

  // A bad export or a missing file changes nothing.
  const std::string before = ReadText(LocalizationAssetPath(root));
  // One object where the importer expects an array of rows, so the sheet is refused although it is
  // valid JSON.
  WriteText(sheet, R"({"Key": "C"})");
  EXPECT_EQ(ImportLocalization(sheet.string(), root, sink, sink), 2);
  EXPECT_EQ(ImportLocalization((folder.path() / "missing.json").string(), root, sink, sink), 2);
  EXPECT_EQ(ReadText(LocalizationAssetPath(root)), before);
  std::fclose(sink);
}

}  // namespace
}  // namespace game
