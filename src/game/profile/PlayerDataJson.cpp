/*
 * Turns a profile into its stored JSON text and back. Writing passes the members in a fixed order
 * to ProfileJsonWriter. Reading checks the nesting, parses the text into an ordered tree and walks
 * it with small typed readers, which receive the member's path so that the first mismatch ends the
 * read with a message such as "LevelProgress: expected an integer". The names used for writing and
 * reading must agree, because a member under an unknown name is skipped without an error.
 */
#include "game/profile/PlayerDataJson.hpp"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "game/profile/PlayerData.hpp"
#include "game/profile/ProfileJsonWriter.hpp"

namespace game {

namespace {

using Json = nlohmann::ordered_json;  // keeps stored map order

// The stored profile nests four levels deep. The parser copies nested values recursively while
// it builds ordered objects, so deep nesting in a damaged or hand-made text would overflow the
// stack; such text is refused before parsing.
constexpr int kMaxNesting = 64;

// Scans the bytes once without parsing and fails as soon as the limit is passed: with maxDepth 2,
// [[1]] is accepted and [[[1]]] fails at the third bracket. Brackets inside strings do not count,
// so a player name cannot trip the check.
bool NestingWithin(std::string_view text, int maxDepth) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      if (++depth > maxDepth) return false;
    } else if (c == '}' || c == ']') {
      // Surplus closing brackets can take the depth below zero; the parser refuses such text
      // later.
      --depth;
    }
  }
  return true;
}

void WriteItemSaveData(ProfileJsonWriter& w, const ItemSaveData& record) {
  w.BeginObject();
  w.Key("OwnedItems").BeginArray();
  for (const std::string& id : record.OwnedItems) w.String(id);
  w.EndArray();
  w.Key("EquippedItems").BeginArray();
  for (const std::optional<std::string>& slot : record.EquippedItems) {
    if (slot) {
      w.String(*slot);
    } else {
      // An empty slot is written as null, not left out, so the slots after it keep their
      // positions.
      w.Null();
    }
  }
  w.EndArray();
  w.EndObject();
}

// Each reader answers false after setting `error` to the member's path and what was wrong.
bool Fail(std::string& error, const std::string& path, const char* what) {
  error = path + ": " + what;
  return false;
}

// Null reads as 0. A number with a fraction or exponent is parsed as floating point and refused,
// even 5.0.
template <typename Int>
bool ReadInt(const Json& value, Int& out, const std::string& path, std::string& error) {
  if (value.is_null()) {
    out = 0;
    return true;
  }
  // Must come before the signed test, because is_number_integer is also true for unsigned numbers
  // and a value above the 64-bit signed maximum would be misread there. For a 32-bit target
  // 3,000,000,000 is refused, not wrapped.
  if (value.is_number_unsigned()) {
    const auto v = value.get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) return Fail(error, path, "integer out of range");
    out = static_cast<Int>(v);
    return true;
  }
  if (value.is_number_integer()) {
    const auto v = value.get<std::int64_t>();
    if (v < std::numeric_limits<Int>::min() || v > std::numeric_limits<Int>::max()) {
      return Fail(error, path, "integer out of range");
    }
    out = static_cast<Int>(v);
    return true;
  }
  return Fail(error, path, "expected an integer");
}

bool ReadString(const Json& value, std::optional<std::string>& out, const std::string& path, std::string& error) {
  if (value.is_null()) {
    out.reset();
    return true;
  }
  if (!value.is_string()) return Fail(error, path, "expected a string");
  out = value.get<std::string>();
  return true;
}

// A null or missing member stands for an empty object or list.
bool ExpectObject(const Json& value, const std::string& path, std::string& error) {
  // Fail runs only when both type tests are false, so error stays untouched on success.
  return value.is_object() || value.is_null() || Fail(error, path, "expected an object");
}
bool ExpectArray(const Json& value, const std::string& path, std::string& error) {
  return value.is_array() || value.is_null() || Fail(error, path, "expected a list");
}

// Returns a pointer into the parsed tree, usable only while that tree lives. Null means the name
// is absent or the value is no object, which lets callers treat a null object like an empty one.
const Json* Member(const Json& object, const char* name) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(name);
  return it == object.end() ? nullptr : &*it;
}

// Appends to the lists in out, so the caller must pass an empty record.
bool ReadItemSaveData(const Json& value, ItemSaveData& out, const std::string& path, std::string& error) {
  if (!ExpectObject(value, path, error)) return false;
  if (const Json* owned = Member(value, "OwnedItems")) {
    const std::string at = path + ".OwnedItems";
    if (!ExpectArray(*owned, at, error)) return false;
    if (owned->is_array()) {
      for (const Json& id : *owned) {
        std::optional<std::string> text;
        if (!ReadString(id, text, at, error)) return false;
        if (text) out.OwnedItems.push_back(std::move(*text));  // a null id names no item
      }
    }
  }
  if (const Json* equipped = Member(value, "EquippedItems")) {
    const std::string at = path + ".EquippedItems";
    if (!ExpectArray(*equipped, at, error)) return false;
    if (equipped->is_array()) {
      for (const Json& slot : *equipped) {
        std::optional<std::string> id;
        if (!ReadString(slot, id, at, error)) return false;
        // Unlike in OwnedItems, a null is kept: in ["a", null, "b"] the "b" must stay at index 2.
        out.EquippedItems.push_back(std::move(id));
      }
    }
  }
  return true;
}

bool ReadRecords(const Json& value, MatchRecords& out, std::string& error) {
  if (!ExpectObject(value, "Records", error)) return false;
  // Pairs each stored name with the address of its target so that one loop serves them all. A new
  // record needs an entry here and a matching line in WritePlayerDataJson.
  const std::pair<const char*, std::int32_t*> fields[] = {
      {"maxDamage", &out.maxDamage}, {"maxCrits", &out.maxCrits}, {"maxHitCombos", &out.maxHitCombos}};
  for (const auto& [name, field] : fields) {
    if (const Json* member = Member(value, name)) {
      if (!ReadInt(*member, *field, std::string("Records.") + name, error)) return false;
    }
  }
  return true;
}

}  // namespace

// Uses a writer of its own, so the text held by the profile's save writer is left alone.
std::string WritePlayerDataJson(const PlayerData& profile) {
  ProfileJsonWriter w;
  WritePlayerDataJson(profile, w);
  return w.Text();
}

void WritePlayerDataJson(const PlayerData& profile, ProfileJsonWriter& w) {
  w.Clear();
  w.BeginObject();
  if (profile.Name) w.Key("Name").String(*profile.Name);
  w.Key("InstallDate").Int(profile.InstallDate);
  w.Key("LevelProgress").Int(profile.LevelProgress);
  if (profile.ControlType) w.Key("ControlType").String(*profile.ControlType);
  w.Key("Currencies").BeginObject();
  for (const auto& [currency, balance] : profile.Currencies) w.Key(currency).Int(balance);
  w.EndObject();
  w.Key("Items").BeginObject();
  for (const auto& [itemType, record] : profile.Items) {
    w.Key(itemType);
    WriteItemSaveData(w, record);
  }
  w.EndObject();
  w.Key("Records").BeginObject();
  w.Key("maxDamage").Int(profile.Records.maxDamage);
  w.Key("maxCrits").Int(profile.Records.maxCrits);
  w.Key("maxHitCombos").Int(profile.Records.maxHitCombos);
  w.EndObject();
  w.EndObject();
}

bool ReadPlayerDataJson(std::string_view text, PlayerData& profile, std::string& error) {
  if (!NestingWithin(text, kMaxNesting)) return Fail(error, "profile", "nested too deeply");
  Json root;
  try {
    // The library throws on bad syntax and on malformed UTF-8. Catching its exceptions here lets
    // the caller handle damaged text through the false result alone.
    root = Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {
    error = e.what();
    return false;
  }
  if (!root.is_object()) return Fail(error, "profile", "expected an object");

  // The condition first looks the member up and then reads it only if found, so a missing name is
  // no failure; the members below follow the same pattern.
  if (const Json* v = Member(root, "Name"); v && !ReadString(*v, profile.Name, "Name", error)) return false;
  if (const Json* v = Member(root, "InstallDate"); v && !ReadInt(*v, profile.InstallDate, "InstallDate", error)) {
    return false;
  }
  if (const Json* v = Member(root, "LevelProgress");
      v && !ReadInt(*v, profile.LevelProgress, "LevelProgress", error)) {
    return false;
  }
  if (const Json* v = Member(root, "ControlType");
      v && !ReadString(*v, profile.ControlType, "ControlType", error)) {
    return false;
  }
  if (const Json* v = Member(root, "Currencies")) {
    if (!ExpectObject(*v, "Currencies", error)) return false;
    if (v->is_object()) {
      for (const auto& [currency, balance] : v->items()) {
        std::int32_t amount = 0;
        // The balance is read into a local first, so a bad one adds no entry. A null balance is
        // stored as 0.
        if (!ReadInt(balance, amount, "Currencies." + currency, error)) return false;
        profile.Currencies.Add(currency, amount);
      }
    }
  }
  if (const Json* v = Member(root, "Items")) {
    if (!ExpectObject(*v, "Items", error)) return false;
    if (v->is_object()) {
      for (const auto& [itemType, value] : v->items()) {
        // A new record for each item type keeps one type's ids out of the next; it is moved into
        // the profile only after it was read completely.
        ItemSaveData record;
        if (!ReadItemSaveData(value, record, "Items." + itemType, error)) return false;
        profile.Items.Add(itemType, std::move(record));
      }
    }
  }
  // With a null Records, Member finds nothing and the fields keep their initial values.
  if (const Json* v = Member(root, "Records"); v && !ReadRecords(*v, profile.Records, error)) return false;
  return true;
}

}  // namespace game
