#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Settings.hpp"
#include "game/profile/CurrencyData.hpp"
#include "game/profile/ItemSaveData.hpp"
#include "game/profile/MatchRecords.hpp"
#include "game/profile/OrderedMap.hpp"
#include "game/profile/ProfileJsonWriter.hpp"
#include "game/profile/RandomNameGenerator.hpp"

namespace game {

/// What a profile reaches outside itself; every empty member falls back to the real thing.
struct PlayerDataServices {
  engine::Settings* settings = nullptr;      // empty: engine::Settings::Current() at each use
  std::function<std::int64_t()> utcNowTicks;  // empty: PlayerData::SystemUtcTicks
  RandomNameGenerator::RandomRange random;    // empty: engine::Random
};

/// The persistent player profile, stored as one JSON text in the settings store. Every
/// operation ending in _Command applies its change and saves the whole profile at once.
class PlayerData {
 public:
  /// 100-nanosecond ticks in a day, and from 0001-01-01 to the Unix epoch.
  static constexpr std::int64_t kTicksPerDay = 864'000'000'000;
  static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

  // Stored members, in stored order. Empty optionals are stored profiles without that member.
  std::optional<std::string> Name;
  std::int64_t InstallDate = 0;  // UTC ticks since 0001-01-01; 0 = not yet initialised
  std::int32_t LevelProgress = 0;  // levels completed, the tutorial counting as one
  std::optional<std::string> ControlType;  // a ControlTypes name
  OrderedMap<std::int32_t> Currencies;  // holds every CurrencyType after loading
  OrderedMap<ItemSaveData> Items;  // item-type key ("Equipment") -> record
  MatchRecords Records;

  /// Reads slot `save` from the store (a new profile when absent) and completes it; never saves
  /// the profile. A stored text that cannot be read is copied to a backup key first, reported
  /// on stderr, and a new profile starts.
  static PlayerData LoadPlayerData(int save, PlayerDataServices services = {});

  void Save() const;

  int GetCurrencyAmount(std::string_view currency) const;
  /// No bounds: balances may go negative (callers check CanAfford); saturates at the int range.
  void ChangeCurrencyBalance_Command(std::string_view currency, int change);
  void ChangeCurrencyBalance_Command(const CurrencyData& amount, int multiplier);
  bool CanAfford(std::string_view currency, int amount) const;
  bool CanAfford(const CurrencyData& cData) const;

  void SetControlType_Command(std::string controlType);
  /// Stores the name as RandomNameGenerator::ValidateNameString leaves it.
  void SetName_Command(std::string_view newName);
  void SetLevelProgress_Command(int progress);
  int IncrementLevelProgress_Command();
  /// Keeps each record that the new value equals or beats; saves even when nothing changed.
  void AttemptSetRecords_Command(const MatchRecords& records);

  /// The record under `key`, added empty when missing (not saved). The reference stays valid for
  /// the profile's lifetime, also when other keys are added.
  ItemSaveData& GetItemData(std::string_view key);

  bool ReadyForShowingAds() const { return LevelProgress > 3; }
  float GetPlayerAgeInDays() const;

  std::string Debug_GetRawJSON() const;
  /// Puts Debug_GetRawJSON() on the system clipboard (platform::Clipboard::Current()).
  void Debug_CopyPlayerJSON() const;
  void Debug_CopyPlayerJSON(const std::function<void(const std::string&)>& setClipboard) const;
  /// Stores `json` unchecked as slot `save`'s profile, for loading a hand-made one next start.
  static void Debug_SavePlayerJSON(int save, const std::string& json, engine::Settings* settings = nullptr);

  /// "PlayerData_{save}", and the store key "PlayerData_{save}.PlayerData".
  static std::string SavePathForSlot(int save);
  static std::string StoreKeyForSlot(int save);
  /// Key that keeps an unreadable stored text aside (a number follows from the second one on).
  static std::string BackupKeyForStoreKey(const std::string& storeKey);
  /// The system clock, or utcClock when one is set.
  static std::int64_t SystemUtcTicks();
  /// Process-wide stand-in for the system clock (a recorded or replayed run pins it so the
  /// profile comes out the same); empty: the system clock.
  static inline std::function<std::int64_t()> utcClock;

  const std::string& StoreKey() const { return storeKey_; }

 private:
  void Init();
  engine::Settings& Store() const;
  std::int64_t NowTicks() const;

  /// Writes the profile once into the kept save writer and leaves it room to spare, so that
  /// saves in play take no heap block.
  void MakeSaveRoom();

  std::string savePath = SavePathForSlot(0);  // never stored
  std::string storeKey_ = StoreKeyForSlot(0);  // savePath + ".PlayerData"
  mutable ProfileJsonWriter saveWriter_;       // the last save's text
  PlayerDataServices services_;
};

}  // namespace game
