/*
 * Loads, creates, changes and saves the player profile, which lives as a single JSON text under
 * one key of the settings store. Loading parses that text, or backs it up and starts afresh when
 * it cannot be read, then fills in defaults and reserves room for later saves. The commands change
 * members in memory and then call Save, which rewrites the complete text through the kept writer
 * and saves the store. The store key and services must be in place before Init and MakeSaveRoom
 * run, because those two use them.
 */
#include "game/profile/PlayerData.hpp"

#include <chrono>
#include <iostream>
#include <limits>
#include <utility>

#include "game/profile/ControlTypes.hpp"
#include "game/profile/CurrencyType.hpp"
#include "game/profile/PlayerDataJson.hpp"
#include "platform/Clipboard.hpp"

namespace game {

namespace {

// Clamps while the value is still 64 bits wide, since narrowing first would lose the overflow:
// 2,147,483,647 + 1 stays at 2,147,483,647.
std::int32_t SaturateToInt32(std::int64_t value) {
  if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

// Copies an unreadable profile text aside so the new profile's first save cannot destroy it.
// An earlier backup with other content is never overwritten; the same text is kept only once
// (a crash before the first save brings it back on the next start).
std::string KeepUnreadableText(engine::Settings& store, const std::string& storeKey, const std::string& text) {
  const std::string base = PlayerData::BackupKeyForStoreKey(storeKey);
  // Tries base, base2, base3 and so on, ending at the first free key or the first that already
  // holds this text. For slot 0 the second key is "PlayerData_0.PlayerData.corrupt2".
  for (int n = 1;; ++n) {
    const std::string key = n == 1 ? base : base + std::to_string(n);
    if (!store.HasKey(key)) {
      store.SetString(key, text);
      store.Save();
      return key;
    }
    if (store.GetString(key) == text) return key;
  }
}

}  // namespace

std::string PlayerData::SavePathForSlot(int save) { return "PlayerData_" + std::to_string(save); }
std::string PlayerData::StoreKeyForSlot(int save) { return SavePathForSlot(save) + ".PlayerData"; }
std::string PlayerData::BackupKeyForStoreKey(const std::string& storeKey) { return storeKey + ".corrupt"; }

std::int64_t PlayerData::SystemUtcTicks() {
  if (utcClock) return utcClock();
  using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
  const auto sinceUnixEpoch = std::chrono::system_clock::now().time_since_epoch();
  // The cast converts the clock's own period to 100 ns ticks; one second after the Unix epoch
  // gives 621,355,968,010,000,000.
  return kUnixEpochTicks + std::chrono::duration_cast<Ticks>(sinceUnixEpoch).count();
}

PlayerData PlayerData::LoadPlayerData(int save, PlayerDataServices services) {
  PlayerData profile;
  const std::string savePath = SavePathForSlot(save);
  const std::string storeKey = savePath + ".PlayerData";
  // Resolved from the argument, because services_ is only filled further down, when services is
  // moved into the profile.
  engine::Settings& store = services.settings ? *services.settings : engine::Settings::Current();
  if (store.HasKey(storeKey)) {
    const std::string text = store.GetString(storeKey, "{}");
    std::string error;
    if (!ReadPlayerDataJson(text, profile, error)) {
      const std::string backupKey = KeepUnreadableText(store, storeKey, text);
      std::cerr << "Player profile '" << storeKey << "' could not be read (" << error << "); kept it under '"
                << backupKey << "' and started a new profile.\n";
      // Drops whatever was read before the failure. InstallDate is 0 again, so Init treats the
      // profile as new.
      profile = PlayerData();
    }
  }
  profile.savePath = savePath;
  profile.storeKey_ = storeKey;
  profile.services_ = std::move(services);
  // Init goes first so that the text measured by MakeSaveRoom already includes the name and all
  // currencies.
  profile.Init();
  profile.MakeSaveRoom();
  return profile;
}

void PlayerData::Init() {
  // A stored text whose InstallDate is missing, null or 0 also lands here: its name, level
  // progress and control type are replaced, while its items and records stay.
  if (InstallDate == 0) {
    InstallDate = NowTicks();
    LevelProgress = 0;
    Name = RandomNameGenerator::GenerateRandomName(services_.random);
    ControlType = std::string(ControlTypes::Joystick);
  }
  // A stored profile keeps its own order; missing currencies are appended.
  for (std::string_view currency : CurrencyType::Currencies) Currencies.Add(std::string(currency), 0);
}

engine::Settings& PlayerData::Store() const {
  return services_.settings ? *services_.settings : engine::Settings::Current();
}

std::int64_t PlayerData::NowTicks() const { return services_.utcNowTicks ? services_.utcNowTicks() : SystemUtcTicks(); }

void PlayerData::MakeSaveRoom() {
  // Twice today's text: balances and records gain digits, items come and go.
  WritePlayerDataJson(*this, saveWriter_);
  const std::size_t room = 2 * saveWriter_.Text().size();
  saveWriter_.Reserve(room);
  Store().ReserveString(storeKey_, room);
}

// Const although it rewrites saveWriter_, which is mutable. Calls share that writer, so one
// profile must not be saved from two threads at once.
void PlayerData::Save() const {
  engine::Settings& store = Store();
  WritePlayerDataJson(*this, saveWriter_);
  store.SetString(storeKey_, saveWriter_.Text());
  store.Save();
}

int PlayerData::GetCurrencyAmount(std::string_view currency) const {
  const std::int32_t* balance = Currencies.Find(currency);
  return balance ? *balance : 0;
}

void PlayerData::ChangeCurrencyBalance_Command(std::string_view currency, int change) {
  std::int32_t& balance = Currencies[currency];
  // The 64-bit sum of two 32-bit values cannot overflow before it is clamped. A balance of 5 with
  // a change of -8 becomes -3.
  balance = SaturateToInt32(static_cast<std::int64_t>(balance) + change);
  Save();
}

void PlayerData::ChangeCurrencyBalance_Command(const CurrencyData& amount, int multiplier) {
  // The product is clamped before it is added: 3 times 1,000,000,000 arrives as a change of
  // 2,147,483,647. A multiplier of -1 turns an amount into a charge.
  ChangeCurrencyBalance_Command(amount.Type, SaturateToInt32(static_cast<std::int64_t>(multiplier) * amount.Amount));
}

bool PlayerData::CanAfford(std::string_view currency, int amount) const { return GetCurrencyAmount(currency) >= amount; }
bool PlayerData::CanAfford(const CurrencyData& cData) const { return CanAfford(cData.Type, cData.Amount); }

void PlayerData::SetControlType_Command(std::string controlType) {
  ControlType = std::move(controlType);
  Save();
}

void PlayerData::SetName_Command(std::string_view newName) {
  // Input made up only of illegal characters is stored as an empty string, not as an absent name.
  Name = RandomNameGenerator::ValidateNameString(newName);
  Save();
}

void PlayerData::SetLevelProgress_Command(int progress) {
  LevelProgress = progress;
  Save();
}

int PlayerData::IncrementLevelProgress_Command() {
  // At the maximum the value stays put, as one more increment would overflow a signed integer; the
  // save still happens.
  if (LevelProgress < std::numeric_limits<std::int32_t>::max()) ++LevelProgress;
  Save();
  return LevelProgress;
}

void PlayerData::AttemptSetRecords_Command(const MatchRecords& records) {
  // The records are compared one by one: damage 50 and crits 2 against stored 40 and 3 leave 50
  // and 3.
  if (records.maxDamage >= Records.maxDamage) Records.maxDamage = records.maxDamage;
  if (records.maxCrits >= Records.maxCrits) Records.maxCrits = records.maxCrits;
  if (records.maxHitCombos >= Records.maxHitCombos) Records.maxHitCombos = records.maxHitCombos;
  Save();
}

ItemSaveData& PlayerData::GetItemData(std::string_view key) { return Items[key]; }

float PlayerData::GetPlayerAgeInDays() const {
  // For 2,160,000,000,000 elapsed ticks the result is 2 + 0.5 days. If the clock now reads earlier
  // than InstallDate, quotient and remainder are both zero or negative, and so is the age.
  const std::int64_t elapsed = NowTicks() - InstallDate;
  // Whole days and the fraction apart, so single precision keeps the fraction for old profiles.
  return static_cast<float>(elapsed / kTicksPerDay) +
         static_cast<float>(elapsed % kTicksPerDay) / static_cast<float>(kTicksPerDay);
}

std::string PlayerData::Debug_GetRawJSON() const { return WritePlayerDataJson(*this); }

void PlayerData::Debug_CopyPlayerJSON() const { platform::Clipboard::Current().SetText(Debug_GetRawJSON()); }

void PlayerData::Debug_CopyPlayerJSON(const std::function<void(const std::string&)>& setClipboard) const {
  if (setClipboard) setClipboard(Debug_GetRawJSON());
}

// Changes only the store. A profile already loaded from this slot keeps its members, and its next
// save to the same store replaces this text.
void PlayerData::Debug_SavePlayerJSON(int save, const std::string& json, engine::Settings* settings) {
  engine::Settings& store = settings ? *settings : engine::Settings::Current();
  store.SetString(StoreKeyForSlot(save), json);
  store.Save();
}

}  // namespace game
