#pragma once
// Every item asset of the game, by name. The asset folder's items/ is read on first use: each
// NAME.json is one item whose id is NAME; its "kind" says which item class it is:
//   {"kind": "Equipment", "Category": "HAT", "prettyName": "Cap", "description": "...",
//    "cost": {"Type": "Coins", "Amount": 150}, "icon": [shapes, see ItemIcon.hpp]}
// A file that cannot be read is reported on stderr (file and field) and left out; the rest
// load. Items live until Clear() (tests), so managers keep plain pointers to them.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/profile/ItemData.hpp"

namespace game {

class ItemLibrary {
 public:
  static constexpr const char* kFolder = "items";

  /// The item of that name, or null. Reads the asset folder first if nothing was loaded yet.
  static const ItemData* Find(std::string_view name);
  template <class T>
  static const T* FindAs(std::string_view name) {
    return dynamic_cast<const T*>(Find(name));
  }
  /// Every item, by name.
  static std::vector<const ItemData*> All();

  /// Parses one item file's text; null with `error` set ("field cost.Amount: ...") on any problem.
  /// `name` becomes the id; a file that names another id is refused.
  static std::unique_ptr<ItemData> FromJson(std::string_view text, const std::string& name, std::string* error);
  /// Loads every *.json of `folder` (sorted by name); each failure appends "FILE: problem" to
  /// `errors`. Returns how many items were added.
  static int LoadFolder(const std::filesystem::path& folder, std::vector<std::string>* errors = nullptr);
  /// Adds an item made in code; the library keeps it. One of the same id is replaced (and freed).
  static const ItemData* Add(std::unique_ptr<ItemData> item);
  /// Forgets every item; the folder is not read again on its own (tests add what they need).
  static void Clear();
};

}  // namespace game
