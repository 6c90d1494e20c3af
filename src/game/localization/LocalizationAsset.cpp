/*
 * Converts the string table to JSON text and back, and uses that pair to load the table from an
 * asset folder and to bring a spreadsheet export into it. Reading is strict: the helpers throw Bad
 * with the path of the offending value, and ParseLocalizationAsset turns that into the caller's
 * error string. Loading is a file read followed by a parse. Importing loads the present table,
 * lets LocalizationData replace the entries, then serializes the whole table and writes it
 * atomically, so a failure before the write leaves the file on disk as it was.
 */
#include "game/localization/LocalizationAsset.hpp"

#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/AtomicFile.hpp"
#include "engine/core/FileOps.hpp"
#include "engine/ui/UiTypes.hpp"

namespace game {

namespace {
using OrderedJson = nlohmann::ordered_json;
// 16u << 20 is 16,777,216 bytes (16 MiB); the same limit is passed for the table and for the
// export.
constexpr std::size_t kMaxFileBytes = 16u << 20;

// Carries a reader's message up to ParseLocalizationAsset, which holds the one handler for it, so
// the Read helpers and CheckKeys must run inside that function's try block.
struct Bad {
  std::string message;
};

/// A member's value; null when the object leaves it out.
const OrderedJson& Member(const OrderedJson& object, const char* key) {
  // Static because the function returns a reference: a missing key needs a null value that
  // outlives the call. A found value lives in `object`, so the result must not be used after that
  // is gone.
  static const OrderedJson kNull;
  const auto it = object.find(key);
  return it == object.end() ? kNull : *it;
}

std::string ReadString(const OrderedJson& v, const std::string& where) {
  // Null counts as left out, so a missing member and an explicit null both read as an empty
  // string.
  if (v.is_null()) return {};
  if (!v.is_string()) throw Bad{where + ": expected a string"};
  return v.get<std::string>();
}

// Rejects members nobody would read. Without it a misspelled key would look like a missing one to
// Member and quietly get its default.
void CheckKeys(const OrderedJson& object, std::initializer_list<std::string_view> known, const std::string& where) {
  for (const auto& [key, value] : object.items()) {
    bool ok = false;
    for (std::string_view k : known) ok = ok || k == key;
    if (!ok) throw Bad{where + ": unknown key '" + key + "'"};
  }
}

// Finds the name in the enum's name table and casts its position to the enum, so that table must
// list the names in value order, starting at 0 without gaps.
template <class E>
E ReadEnum(const OrderedJson& v, E fallback, const std::string& where) {
  if (v.is_null()) return fallback;
  const std::string name = ReadString(v, where);
  const auto& names = engine::EnumNames<E>::names;
  for (std::size_t i = 0; i < std::size(names); ++i)
    if (names[i] == name) return static_cast<E>(i);
  throw Bad{where + ": unknown value '" + name + "'"};
}

// The reverse of ReadEnum: the value is the index into the names. A value outside the table gives
// an empty string instead of reading past the end.
template <class E>
std::string EnumName(E value) {
  const auto i = static_cast<std::size_t>(value);
  const auto& names = engine::EnumNames<E>::names;
  return i < std::size(names) ? std::string(names[i]) : std::string();
}

struct MaterialField {
  const char* key;
  // A member pointer lets one table drive both ReadFontSet and FontSetJson, so the two agree on
  // the key of each material.
  FontMaterial TMPFontMaterialMap::*member;
  engine::TextStyle fallback;
};
constexpr MaterialField kMaterials[] = {
    {"defaultMaterial", &TMPFontMaterialMap::defaultMaterial, engine::TextStyle::Plain},
    {"outlineMaterial", &TMPFontMaterialMap::outlineMaterial, engine::TextStyle::Outline},
    {"dropOutlineMaterial", &TMPFontMaterialMap::dropOutlineMaterial, engine::TextStyle::DropOutline},
    {"shadownMaterial", &TMPFontMaterialMap::shadownMaterial, engine::TextStyle::Shadow},
};

TMPFontMaterialMap ReadFontSet(const OrderedJson& v, const TMPFontMaterialMap& fallback, const std::string& where) {
  if (v.is_null()) return fallback;
  if (!v.is_object()) throw Bad{where + ": expected an object"};
  CheckKeys(v, {"mainAsset", "defaultMaterial", "outlineMaterial", "dropOutlineMaterial", "shadownMaterial"}, where);
  // Starts from the fallback so that its mainAsset stays when the object names no family.
  TMPFontMaterialMap map = fallback;
  if (const OrderedJson& family = Member(v, "mainAsset"); !family.is_null()) {
    const std::string name = ReadString(family, where + ".mainAsset");
    map.mainAsset = FontSetOfFamily(name);
    if (map.mainAsset < 0) throw Bad{where + ".mainAsset: the game has no font '" + name + "'"};
  }
  // All four materials are rebuilt on the chosen font set, even those the object leaves out. A
  // missing key takes the style of its kMaterials row, not the one in `fallback`: an object with
  // just a mainAsset that resolves to set 1 gets {1, Plain}, {1, Outline}, {1, DropOutline} and
  // {1, Shadow}.
  for (const MaterialField& m : kMaterials)
    map.*m.member = {map.mainAsset, ReadEnum(Member(v, m.key), m.fallback, where + "." + m.key)};
  // The `materials` list still holds the fallback's values here and has to be refilled from the
  // four members just set.
  map.FillMaterials();
  return map;
}

OrderedJson FontSetJson(const TMPFontMaterialMap& map) {
  OrderedJson out = OrderedJson::object();
  out["mainAsset"] = FamilyOfFontSet(map.mainAsset);
  for (const MaterialField& m : kMaterials) out[m.key] = EnumName((map.*m.member).style);
  return out;
}

// Walks the object's members rather than the columns, so unknown keys turn up in the same pass.
// Keys are matched against Column::field; the spreadsheet import matches Column::sheetMember
// instead.
LocEntry ReadEntry(const OrderedJson& v, const std::string& where) {
  if (!v.is_object()) throw Bad{where + ": expected an object"};
  LocEntry entry;
  for (const auto& [key, value] : v.items()) {
    if (key == "ID") {
      entry.ID = ReadString(value, where + ".ID");
      continue;
    }
    bool known = false;
    for (const LocEntry::Column& c : LocEntry::Columns()) {
      if (key != c.field) continue;
      entry.*c.text = ReadString(value, where + "." + key);
      known = true;
    }
    if (!known) throw Bad{where + ": unknown key '" + key + "'"};
  }
  // Catches a missing, null or empty ID alike. Repeated IDs are accepted here; BuildLookups lets
  // the first one win.
  if (entry.ID.empty()) throw Bad{where + ": an entry needs an ID"};
  return entry;
}

}  // namespace

std::filesystem::path LocalizationAssetPath(const std::filesystem::path& assetRoot) {
  return assetRoot / "localization" / (std::string(kLocalizationAssetName) + ".json");
}

std::unique_ptr<LocalizationData> ParseLocalizationAsset(std::string_view text, std::string& error) {
  try {
    const OrderedJson root = OrderedJson::parse(text);
    if (!root.is_object()) throw Bad{"expected one JSON object"};
    CheckKeys(root, {"languageOverride", "defaultFont", "liberationSans", "googleSheetsEndpoint", "locEntries"}, "table");
    auto data = std::make_unique<LocalizationData>();
    data->languageOverride = ReadEnum(Member(root, "languageOverride"), Language::Unknown, "languageOverride");
    // The freshly constructed table supplies the fallback, so a file without this member keeps the
    // default font set.
    data->defaultFont = ReadFontSet(Member(root, "defaultFont"), data->defaultFont, "defaultFont");
    data->liberationSans = ReadFontSet(Member(root, "liberationSans"), data->liberationSans, "liberationSans");
    data->googleSheetsEndpoint = ReadString(Member(root, "googleSheetsEndpoint"), "googleSheetsEndpoint");
    const OrderedJson& entries = Member(root, "locEntries");
    // A missing or null list is accepted and gives a table without entries; another non-array type
    // is an error.
    if (!entries.is_null() && !entries.is_array()) throw Bad{"locEntries: expected a list"};
    if (entries.is_array()) {
      data->locEntries.reserve(entries.size());
      for (std::size_t i = 0; i < entries.size(); ++i)
        data->locEntries.push_back(ReadEntry(entries[i], "locEntries[" + std::to_string(i) + "]"));
    }
    // Must come after the last push_back, since the lookup stores indexes into the finished list.
    data->BuildLookups();
    return data;
  } catch (const Bad& bad) {
    error = bad.message;
  } catch (const OrderedJson::exception& e) {
    error = e.what();
  }
  return nullptr;
}

std::string LocalizationAssetText(const LocalizationData& data) {
  OrderedJson root = OrderedJson::object();
  root["languageOverride"] = EnumName(data.languageOverride);
  root["defaultFont"] = FontSetJson(data.defaultFont);
  root["liberationSans"] = FontSetJson(data.liberationSans);
  root["googleSheetsEndpoint"] = data.googleSheetsEndpoint;
  OrderedJson entries = OrderedJson::array();
  for (const LocEntry& e : data.locEntries) {
    OrderedJson entry = OrderedJson::object();
    entry["ID"] = e.ID;
    for (const LocEntry::Column& c : LocEntry::Columns())
      if (!(e.*c.text).empty()) entry[c.field] = e.*c.text;
    entries.push_back(std::move(entry));
  }
  root["locEntries"] = std::move(entries);
  return root.dump(2) + "\n";
}

std::unique_ptr<LocalizationData> LoadLocalizationAsset(const std::filesystem::path& assetRoot, std::string& error) {
  const std::string path = LocalizationAssetPath(assetRoot).string();
  std::string text;
  if (const int e = engine::FileOps::Posix().ReadFile(path, kMaxFileBytes, text); e != 0) {
    error = path + ": " + engine::ErrorText(e);
    return nullptr;
  }
  auto data = ParseLocalizationAsset(text, error);
  if (!data) error = path + ": " + error;
  return data;
}

int ImportLocalization(const std::string& exportFile, const std::filesystem::path& assetRoot, std::FILE* out,
                       std::FILE* err) {
  std::string text;
  if (const int e = engine::FileOps::Posix().ReadFile(exportFile, kMaxFileBytes, text); e != 0) {
    std::fprintf(err, "blinkbow: cannot read %s: %s\n", exportFile.c_str(), engine::ErrorText(e).c_str());
    return 2;
  }
  // The fonts and the endpoint are the table's own; only the entries come from the sheet.
  std::string problem;
  std::unique_ptr<LocalizationData> table = LoadLocalizationAsset(assetRoot, problem);
  std::error_code ec;
  // A load failure with no file present means a first import, which starts from a default table.
  // If the file exists but did not load, the import stops, because writing would replace its fonts
  // and endpoint with defaults.
  if (!table && std::filesystem::exists(LocalizationAssetPath(assetRoot), ec)) {
    std::fprintf(err, "blinkbow: the table to import into is broken: %s\n", problem.c_str());
    return 2;
  }
  if (!table) table = std::make_unique<LocalizationData>();
  LocImportReport report;
  if (!table->ParseFromJSONString(text, &report)) {
    std::fprintf(err, "blinkbow: cannot import %s: %s\n", exportFile.c_str(), report.error.c_str());
    return 2;
  }
  const std::filesystem::path target = LocalizationAssetPath(assetRoot);
  // Makes the folder for a first import. The error_code form reports through `ec` instead of
  // throwing a filesystem error; the write below is what decides the exit code.
  std::filesystem::create_directories(target.parent_path(), ec);
  if (!engine::WriteFileAtomically(engine::FileOps::Posix(), target.string(), LocalizationAssetText(*table), problem)) {
    std::fprintf(err, "blinkbow: cannot write %s: %s\n", target.string().c_str(), problem.c_str());
    return 2;
  }
  // Repeated IDs are warnings: their entries are still written and the exit code stays 0. An ID
  // given three times is reported twice.
  for (const std::string& id : report.duplicateIds)
    std::fprintf(err, "blinkbow: %s: the ID '%s' is given again; the first entry is the one shown\n",
                 exportFile.c_str(), id.c_str());
  std::fprintf(out, "imported %zu entries from %s into %s", table->locEntries.size(), exportFile.c_str(),
               target.string().c_str());
  if (report.dropped) std::fprintf(out, " (%zu elements without an ID left out)", report.dropped);
  std::fprintf(out, "\n");
  return 0;
}

}  // namespace game
