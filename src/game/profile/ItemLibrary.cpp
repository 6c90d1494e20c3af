/*
 * Loads item definitions from JSON and keeps them in one process-wide store keyed by id. Find and
 * All first run ReadFolderOnce, which passes the asset folder to LoadFolder; each file there goes
 * through FromParsed and, when it passes, into the store through Add. FromJson shares FromParsed
 * but hands the item to its caller instead of storing it. The raw pointers given out point at
 * items the store owns, so they end with a replacement or a Clear.
 */
#include "game/profile/ItemLibrary.hpp"

#include <algorithm>
#include <cstdio>
#include <map>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetPaths.hpp"
#include "engine/assets/JsonFieldReader.hpp"
#include "engine/assets/JsonFile.hpp"
#include "game/profile/EquipmentItemData.hpp"
#include "game/profile/ExampleItemData.hpp"

namespace game {
namespace {

struct Store {
  // The transparent comparator std::less<> lets Find search with a string_view without building a
  // std::string.
  std::map<std::string, std::unique_ptr<ItemData>, std::less<>> items;
  bool folderRead = false;
};

Store& TheStore() {
  static Store store;
  return store;
}

void ReadFolderOnce() {
  Store& s = TheStore();
  if (s.folderRead) return;
  // Set before loading, so a missing or broken folder is reported once and not retried on each
  // lookup.
  s.folderRead = true;
  std::vector<std::string> errors;
  ItemLibrary::LoadFolder(engine::AssetPaths::Root() / ItemLibrary::kFolder, &errors);
  for (const std::string& e : errors) std::fprintf(stderr, "items: %s\n", e.c_str());
}

// A new item class needs a line here, and its name added to the two messages in FromParsed that
// list the kinds by hand. Null means the kind is unknown.
std::unique_ptr<ItemData> MakeKind(const std::string& kind) {
  if (kind == EquipmentItemData::kKind) return std::make_unique<EquipmentItemData>();
  if (kind == ExampleItemData::kKind) return std::make_unique<ExampleItemData>();
  return nullptr;
}

std::unique_ptr<ItemData> FromParsed(const nlohmann::json& root, const std::string& name, std::string* error) {
  auto fail = [&](const std::string& problem) -> std::unique_ptr<ItemData> {
    if (error) *error = problem;
    return nullptr;
  };
  if (std::string problem = engine::CheckAssetName(name); !problem.empty()) return fail(problem);
  if (!root.is_object()) return fail("expected one JSON object");
  const auto kind = root.find("kind");
  if (kind == root.end() || !kind->is_string()) return fail("\"kind\" must name the item kind (Equipment, Example)");
  std::unique_ptr<ItemData> item = MakeKind(kind->get<std::string>());
  if (!item) return fail("unknown kind '" + kind->get<std::string>() + "' (Equipment, Example)");
  try {
    // A field that does not fit throws LoadError; the half-filled item is then freed by its
    // unique_ptr and the caller gets null.
    engine::JsonFieldReader::ReadObject(*item, root, engine::LoadLocation{}, "kind");
  } catch (const engine::LoadError& e) {
    return fail(e.what());
  }
  // The id is the asset's name; a file that says otherwise was renamed or copied by hand.
  if (!item->id.empty() && item->id != name) return fail("id '" + item->id + "' differs from the file's name");
  item->id = name;
  item->icon.name = ItemData::IconSpriteName(name);
  return item;
}

}  // namespace

const ItemData* ItemLibrary::Find(std::string_view name) {
  ReadFolderOnce();
  const Store& s = TheStore();
  const auto it = s.items.find(name);
  return it == s.items.end() ? nullptr : it->second.get();
}

std::vector<const ItemData*> ItemLibrary::All() {
  ReadFolderOnce();
  std::vector<const ItemData*> out;
  for (const auto& [name, item] : TheStore().items) out.push_back(item.get());
  return out;
}

std::unique_ptr<ItemData> ItemLibrary::FromJson(std::string_view text, const std::string& name, std::string* error) {
  // With exceptions switched off, bad text yields a discarded value, which has to be tested before
  // the JSON is used.
  const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_discarded()) {
    if (error) *error = "not valid JSON";
    return nullptr;
  }
  return FromParsed(root, name, error);
}

int ItemLibrary::LoadFolder(const std::filesystem::path& folder, std::vector<std::string>* errors) {
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".json") files.push_back(it->path());
  // An error while listing ends the loop, but files gathered before it are still loaded below.
  if (ec && errors) errors->push_back(folder.string() + ": " + ec.message());
  // Directory order is unspecified; sorting makes load order and the order of reported errors
  // repeatable.
  std::sort(files.begin(), files.end());
  int added = 0;
  for (const std::filesystem::path& file : files) {
    std::string problem;
    auto json = engine::ReadJsonFile(file, problem);
    std::unique_ptr<ItemData> item;
    if (json) item = FromParsed(*json, file.stem().string(), &problem);
    if (!item) {
      // The path is put in front only when the file parsed and FromParsed refused it; a problem
      // from ReadJsonFile is passed on as it stands.
      if (errors) errors->push_back(json ? file.string() + ": " + problem : problem);
      continue;
    }
    Add(std::move(item));
    ++added;
  }
  return added;
}

const ItemData* ItemLibrary::Add(std::unique_ptr<ItemData> item) {
  if (!item) return nullptr;
  if (item->icon.name.empty()) item->icon.name = ItemData::IconSpriteName(item->id);
  // The slot is looked up while item still holds the object, since its id is the key; the move on
  // the next line leaves item null.
  auto& slot = TheStore().items[item->id];
  slot = std::move(item);
  return slot.get();
}

void ItemLibrary::Clear() {
  TheStore().items.clear();
  // Marking the folder as read keeps the next Find or All from filling the store again.
  TheStore().folderRead = true;
}

}  // namespace game
