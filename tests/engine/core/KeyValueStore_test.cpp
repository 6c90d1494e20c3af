/*
 * Exercises a settings store that holds typed values in memory and keeps them in a checksummed
 * JSON file. Tests build a store on a private folder, call Load first, change values, write them
 * with Save or FlushIfDirty, and often read them back through a second store on the same folder.
 * Load copies a good file to a .bak file; a damaged one is renamed with a time stamp and the .bak
 * is used in its place. Most stores share the fixture's fault-injecting file operations, message
 * stream and frozen clock, so faults and counts carry over from one store to the next until
 * NewFolder.
 */
#include "engine/core/KeyValueStore.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include "engine/core/Cpp20.hpp"
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <sstream>
#include <sys/stat.h>

#include "engine/core/AtomicFile.hpp"
#include "engine/core/FaultyFileOps.hpp"
#include "support/CountingNew.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr std::time_t kNow = 1798024953;  // 2026-12-23 11:22:33 UTC
// The time stamp in this name is kNow formatted in UTC, so the two must change together.
constexpr const char* kAside = "settings.json.corrupt-20261223T112233Z";

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  // The temporary stream closes at the end of the statement, so a store made next sees the
  // complete bytes.
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

/// A fresh folder per test (and per table row), with a counting file system and captured messages.
class KeyValueStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "blinkbow-kvs-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    NewFolder();
  }
  void TearDown() override { fs::remove_all(root_); }

  void NewFolder() {
    // SetUp has already made folder "1", so the first row of a table test works in "2".
    dir_ = root_ / std::to_string(++folders_);
    fs::create_directory(dir_);
    // New file operations drop faults still armed and start the call counts at zero. Options hands
    // out the raw pointer, so a store made earlier must not be used after this.
    ops_ = std::make_unique<FaultyFileOps>();
    messages_.str("");
  }

  KeyValueStoreOptions Options() {
    // The store gets plain pointers to members of the fixture, which outlive the stores made
    // inside a test body.
    return {.folder = dir_.string(), .fileOps = ops_.get(), .messages = &messages_, .clock = [] { return kNow; }};
  }
  fs::path File(const std::string& name = "settings.json") const { return dir_ / name; }
  int MessageLines() const {
    const std::string text = messages_.str();
    // Each message ends with one newline, so this counts messages as long as none spans two lines.
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    // Directory order is unspecified; sorting lets tests compare against a plain list.
    std::sort(names.begin(), names.end());
    return names;
  }
  /// Leaves a saved settings.json holding `GDPR` = gdpr.
  void SaveFile(int gdpr) {
    // Goes through the same ops_ as the test itself, so its file calls show up in ops_->Calls.
    KeyValueStore store(Options());
    store.Load();
    store.SetInt("GDPR", gdpr);
    // A failed ASSERT returns from this helper only, and the calling test runs on.
    ASSERT_TRUE(store.Save()) << store.LastError();
  }

  fs::path root_, dir_;
  int folders_ = 0;
  std::unique_ptr<FaultyFileOps> ops_;
  std::ostringstream messages_;
};

TEST_F(KeyValueStoreTest, ValuesOfEveryTypeReadBackExactly) {
  // In "controls" the length 9 takes the literal's eight characters and its closing nul, and one
  // more nul follows: a value handled as a C string would be cut there. The empty key is a valid
  // key as well.
  const std::vector<std::pair<std::string, std::string>> strings = {
      {"PlayerData_0.PlayerData", R"({"name":"Rin \"the\" archer","coins":12,"items":[{"id":"bow"}]})"},
      {"quotes and slashes", "\"'\\/\\\\\""},
      {"controls", std::string("\n\t\r\b\f\x01\x1f\x7f", 9) + std::string(1, '\0') + "after nul"},
      {"unicode", "Grüße, 日本語, 🎯, \u00a0\u2028\u2029"},
      {"empty", ""},
      {"", "value under an empty key"},
      {"long", std::string(100000, 'x')},
  };
  std::vector<float> floats = {0.1f, 1.0f / 3.0f, -0.0f, 0.0f, 1.0f, 16777215.0f,
                               std::numeric_limits<float>::min(), std::numeric_limits<float>::max(),
                               std::numeric_limits<float>::lowest(), std::numeric_limits<float>::denorm_min(),
                               std::numeric_limits<float>::epsilon(), 7.0385307e-26f, 3.4028235e38f,
                               std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
  // The constant seed gives the same values on each run, so a failure can be repeated.
  std::mt19937 random(7);
  for (int i = 0; i < 2000; ++i) {
    // Random bit patterns spread over all exponents, which random decimal numbers would not. NaNs
    // are dropped because the check below compares bits; the "nan" key covers them with isnan.
    float f = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    if (!std::isnan(f)) floats.push_back(f);
  }
  const std::vector<int> ints = {0, 1, -1, INT_MAX, INT_MIN, 20};

  {
    KeyValueStore store(Options());
    ASSERT_EQ(store.Load(), LoadResult::Fresh);
    for (const auto& [key, value] : strings) store.SetString(key, value);
    for (std::size_t i = 0; i < floats.size(); ++i) store.SetFloat("f" + std::to_string(i), floats[i]);
    store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    for (std::size_t i = 0; i < ints.size(); ++i) store.SetInt("i" + std::to_string(i), ints[i]);
    // Setting a key with another type replaces the old entry, so after loading only the string may
    // be found.
    store.SetInt("retyped", 5);
    store.SetString("retyped", "now text");
    store.SetInt("deleted", 1);
    store.DeleteKey("deleted");
    ops_->ShortWriteOn(1);  // a partial write is carried on, not taken as the whole file
    ASSERT_TRUE(store.Save()) << store.LastError();
  }

  KeyValueStore loaded(Options());
  ASSERT_EQ(loaded.Load(), LoadResult::Loaded);
  for (const auto& [key, value] : strings) EXPECT_EQ(loaded.GetString(key, "missing"), value) << key;
  // Comparing bits tells -0.0 from 0.0, which == would treat as equal.
  for (std::size_t i = 0; i < floats.size(); ++i)
    EXPECT_EQ(std::bit_cast<std::uint32_t>(loaded.GetFloat("f" + std::to_string(i))), std::bit_cast<std::uint32_t>(floats[i]))
        << "float " << floats[i];
  EXPECT_TRUE(std::isnan(loaded.GetFloat("nan")));
  for (std::size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(loaded.GetInt("i" + std::to_string(i), 99), ints[i]);
  EXPECT_EQ(loaded.GetString("retyped"), "now text");
  // Reading a key as the wrong type gives the caller's default, with no conversion of the text.
  EXPECT_EQ(loaded.GetInt("retyped", -7), -7);
  EXPECT_FALSE(loaded.HasKey("deleted"));
  EXPECT_EQ(MessageLines(), 0) << messages_.str();
}

TEST_F(KeyValueStoreTest, SetChangesMemoryOnlyAndFlushWritesOnlyWhenDirty) {
  KeyValueStore store(Options());
  ASSERT_EQ(store.Load(), LoadResult::Fresh);
  EXPECT_TRUE(Names().empty()) << "a fresh start creates nothing";
  EXPECT_EQ(MessageLines(), 0);

  store.SetFloat("SFXVolume", 0.5f);
  EXPECT_TRUE(store.IsDirty());
  EXPECT_FALSE(fs::exists(File()));
  ASSERT_TRUE(store.FlushIfDirty());
  EXPECT_TRUE(fs::exists(File()));
  EXPECT_FALSE(store.IsDirty());

  store.SetFloat("SFXVolume", 0.5f);  // unchanged
  EXPECT_TRUE(store.FlushIfDirty());
  // Still one open: setting an equal value did not make the store dirty, so the second flush had
  // nothing to write.
  EXPECT_EQ(ops_->Calls(FileOp::OpenForWrite), 1);
  EXPECT_TRUE(store.Save());  // an explicit save writes regardless
  EXPECT_EQ(ops_->Calls(FileOp::OpenForWrite), 2);
  EXPECT_EQ(Names(), std::vector<std::string>{"settings.json"}) << "no temporary file is left";
}

// The profile is saved on events in play (a coin, a choice): such a save, on the real file
// system, writes the whole file atomically as ever and takes no heap block once one was made.
TEST_F(KeyValueStoreTest, SavesInPlayTakeNoHeapBlockAndStayAtomic) {
  // No fileOps are given, so this test arms no faults and counts no file calls.
  KeyValueStore store({.folder = dir_.string(), .messages = &messages_, .clock = {}});
  store.Load();
  const std::string key = "PlayerData_0.PlayerData";
  std::vector<std::string> texts;  // the profile's text as coins come in: a little longer each time
  // The lengths run from 300 to 315, all within the 600 reserved below.
  for (int i = 0; i < 6; ++i) texts.push_back(std::string(300 + 3 * i, 'p'));
  store.SetString(key, texts[0]);
  store.SetFloat("SFXVolume", 0.5f);
  // This first save is outside the counted part, as buffers kept for later saves may be allocated
  // here.
  ASSERT_TRUE(store.Save()) << store.LastError();
  store.ReserveString(key, 600);  // as the profile does when it is read

  allocations = 0;
  // Only sets and saves run while counting is on; test macros stay outside because they may
  // allocate themselves.
  counting = true;
  int saved = 0;
  // The first text equals the stored one, yet Save writes regardless, so six saves are expected.
  for (const std::string& text : texts) {
    store.SetString(key, text);
    saved += store.Save();
  }
  counting = false;
  EXPECT_EQ(allocations, 0);
  EXPECT_EQ(saved, 6);
  EXPECT_EQ(ReadBytes(File()), EncodeSettings(store.Values()));
  EXPECT_EQ(Names(), std::vector<std::string>{"settings.json"}) << "no temporary file left";
}

// A key given room before it exists (a brand-new player's profile) stays out of the store and
// its file until it is set; its first set and save take no heap block.
TEST_F(KeyValueStoreTest, RoomForANewKeyKeepsItAbsentUntilItsFirstSave) {
  KeyValueStore store({.folder = dir_.string(), .messages = &messages_, .clock = {}});
  store.Load();
  store.SetFloat("SFXVolume", 0.5f);
  ASSERT_TRUE(store.Save()) << store.LastError();
  const std::string key = "PlayerData_0.PlayerData";
  store.SetInt(key, 3);  // a key holds one type: the first string set still replaces it
  store.ReserveString(key, 400);
  // Reserving must not disturb the int that still holds the key.
  EXPECT_EQ(store.GetInt(key), 3);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(ReadBytes(File()), EncodeSettings(store.Values()));
  // The reserved room must not show up as an empty string, or it would be written to the file.
  EXPECT_EQ(store.Values().strings.count(key), 0u);

  // 200 quotes become 400 characters once each has its backslash, the same figure as was reserved.
  const std::string text(200, '"');  // the worst case: every character escaped
  allocations = 0;
  counting = true;
  store.SetString(key, text);
  // The result is kept and checked after counting stops, so the check itself cannot add to the
  // count.
  const bool saved = store.Save();
  counting = false;
  EXPECT_TRUE(saved) << store.LastError();
  EXPECT_EQ(allocations, 0);
  // The first string set drops the int of the same key, and this too happens without allocating.
  EXPECT_FALSE(store.Values().ints.count(key));
  EXPECT_EQ(store.GetString(key), text);
  EXPECT_EQ(ReadBytes(File()), EncodeSettings(store.Values()));

  // Room for a key never set leaves the file as it was.
  KeyValueStore fresh({.folder = dir_.string(), .messages = &messages_, .clock = {}});
  fresh.Load();
  fresh.ReserveString("never.set", 100);
  EXPECT_FALSE(fresh.HasKey("never.set"));
  // Nothing is dirty here, so an explicit Save is needed to force the write that could expose the
  // reserved key.
  ASSERT_TRUE(fresh.Save());
  EXPECT_EQ(ReadBytes(File()), EncodeSettings(store.Values()));
}

TEST_F(KeyValueStoreTest, FailedWriteKeepsOldFileAndValuesForTheNextSave) {
  struct Case {
    const char* name;
    std::function<void(FaultyFileOps&)> arm;
    const char* step;
    int error;
  };
  // Each row breaks one step of the sequence: create a temporary file, write, sync, close, rename.
  // `step` is the text the error must give for it.
  const Case cases[] = {
      {"create fails", [](FaultyFileOps& o) { o.FailOn(FileOp::OpenForWrite, 1, EACCES); }, "create temporary file", EACCES},
      {"disk full", [](FaultyFileOps& o) { o.FailOn(FileOp::Write, 1, ENOSPC); }, "write", ENOSPC},
      {"short write, then full",
       [](FaultyFileOps& o) {
         o.ShortWriteOn(1);
         o.FailOn(FileOp::Write, 2, ENOSPC);
       },
       "write", ENOSPC},
      {"sync fails", [](FaultyFileOps& o) { o.FailOn(FileOp::Fsync, 1, EIO); }, "sync", EIO},
      {"close fails", [](FaultyFileOps& o) { o.FailOn(FileOp::Close, 1, EIO); }, "close", EIO},
      {"rename fails", [](FaultyFileOps& o) { o.FailOn(FileOp::Rename, 1, EIO); }, "rename", EIO},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row needs its own folder and file operations, or a fault or file left by the row before
    // would blur the result.
    NewFolder();
    SaveFile(1);
    const std::string before = ReadBytes(File());

    KeyValueStore store(Options());
    ASSERT_EQ(store.Load(), LoadResult::Loaded);
    store.SetInt("GDPR", 2);
    store.SetString("OwnedItem_bow", "1");
    // Armed only after SaveFile and Load. Those have already used the same ops_, so the number
    // given to FailOn counts from here: 1 is the next such call.
    c.arm(*ops_);
    // Clears earlier messages so that the count below covers the failed save alone.
    messages_.str("");
    EXPECT_FALSE(store.Save());
    // The new bytes go to a temporary file and reach the real name only by the rename, so a
    // failure at any step up to it leaves the old file whole.
    EXPECT_EQ(ReadBytes(File()), before);
    EXPECT_FALSE(fs::exists(File("settings.json.tmp")));
    EXPECT_NE(store.LastError().find(std::string("(") + c.step + ": " + ErrorText(c.error) + ")"), std::string::npos)
        << store.LastError();
    EXPECT_NE(store.LastError().find("unchanged"), std::string::npos);
    EXPECT_EQ(MessageLines(), 1) << messages_.str();
    // Staying dirty is what makes the next flush try again; if a failed save cleared the flag, the
    // new values would be lost at exit.
    EXPECT_TRUE(store.IsDirty());
    EXPECT_EQ(store.GetInt("GDPR"), 2);

    // The armed faults are used up by now, so the same store can write its values without their
    // being set again.
    ASSERT_TRUE(store.FlushIfDirty()) << store.LastError();
    EXPECT_TRUE(store.LastError().empty());
    KeyValueStore reread(Options());
    ASSERT_EQ(reread.Load(), LoadResult::Loaded);
    EXPECT_EQ(reread.GetInt("GDPR"), 2);
    EXPECT_EQ(reread.GetString("OwnedItem_bow"), "1");
  }
}

TEST_F(KeyValueStoreTest, FailedFolderSyncIsReportedAndRetried) {
  SaveFile(1);
  KeyValueStore store(Options());
  store.Load();
  store.SetInt("GDPR", 2);
  // Syncing the folder makes the rename itself survive a power cut. When that fails the save
  // counts as failed, and the store stays dirty.
  ops_->FailOn(FileOp::FsyncDir, 1, EIO);
  EXPECT_FALSE(store.Save());
  EXPECT_NE(store.LastError().find("folder could not be synced"), std::string::npos) << store.LastError();
  EXPECT_TRUE(store.IsDirty());
  // SaveFile has already opened files through the same ops_, so the check takes the difference and
  // not a total.
  const int opens = ops_->Calls(FileOp::OpenForWrite);
  EXPECT_TRUE(store.FlushIfDirty());
  // The retry writes the whole file again instead of only syncing the folder.
  EXPECT_EQ(ops_->Calls(FileOp::OpenForWrite), opens + 1);
}

TEST_F(KeyValueStoreTest, RepeatedFailureIsReportedOnce) {
  KeyValueStore store(Options());
  store.Load();
  store.SetInt("GDPR", 1);
  // A save stops at its first failed write, so the two faults hit one flush each. Both fail for
  // the same reason, and a flush repeated in a loop must not fill the log.
  ops_->FailOn(FileOp::Write, 1, ENOSPC);
  ops_->FailOn(FileOp::Write, 2, ENOSPC);
  EXPECT_FALSE(store.FlushIfDirty());
  EXPECT_FALSE(store.FlushIfDirty());
  EXPECT_EQ(MessageLines(), 1) << messages_.str();
}

TEST_F(KeyValueStoreTest, GoodLoadKeepsLastGoodCopy) {
  SaveFile(1);
  {
    KeyValueStore store(Options());
    ASSERT_EQ(store.Load(), LoadResult::Loaded);
    // The copy is made by Load, once the file has proved readable, and not by Save.
    EXPECT_EQ(ReadBytes(File("settings.json.bak")), ReadBytes(File()));
    store.SetInt("GDPR", 2);
    ASSERT_TRUE(store.Save());
    // The file now holds 2 and the copy still 1: the copy is one good load behind until the next
    // launch.
    EXPECT_NE(ReadBytes(File("settings.json.bak")), ReadBytes(File())) << "a save leaves the copy alone";
  }
  KeyValueStore store(Options());
  ASSERT_EQ(store.Load(), LoadResult::Loaded);
  // The second load accepted the file with 2 and refreshed the copy from it.
  EXPECT_EQ(ReadBytes(File("settings.json.bak")), ReadBytes(File()));
  EXPECT_EQ(MessageLines(), 0);
}

TEST_F(KeyValueStoreTest, DamagedFileIsMovedAsideAndLastGoodCopyUsed) {
  std::string good;
  {
    KeyValueStore store(Options());
    store.Load();
    store.SetFloat("SFXVolume", 0.5f);
    store.SetInt("NB.HasSeenUnlock", 3);
    store.SetString("PlayerData_0.PlayerData", R"({"coins":7})");
    ASSERT_TRUE(store.Save());
    good = ReadBytes(File());
  }
  // GDPR occurs only in the copy and the other keys only in the main file, so the values found
  // after Load tell which file they came from.
  const std::string backup = EncodeSettings({.ints = {{"GDPR", 7}}, .floats = {}, .strings = {}});
  // XOR changes exactly the given bits: 0x01 turns the '5' of 0.5 into '4', which is still valid
  // JSON, so only the checksum can notice. 0x20 turns '{' into '['.
  auto flip = [&](std::size_t at, unsigned char bit) {
    std::string s = good;
    s[at] = static_cast<char>(s[at] ^ bit);
    return s;
  };
  auto nest = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };

  // The rows cover cut files, single flipped bits, wrong structure and excessive size or depth.
  // The million brackets would exhaust the stack of a parser that recurses without a limit. The
  // last row pads good content with spaces to 4 MiB plus one byte, so its size alone is the reason
  // to refuse it.
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"cut after one byte", good.substr(0, 1)},
      {"cut at 10", good.substr(0, 10)},
      {"cut in half", good.substr(0, good.size() / 2)},
      {"cut before the last brace", good.substr(0, good.size() - 2)},
      {"zero-filled", std::string(good.size(), '\0')},
      {"bit flipped in a value", flip(good.find("0.5") + 2, 0x01)},
      {"bit flipped in the first brace", flip(0, 0x20)},
      {"bit flipped in the middle", flip(good.size() / 2, 0x04)},
      {"bit flipped in the checksum", flip(good.size() - 4, 0x01)},
      // Each of these once turned the check off and loaded the damaged values.
      {"bit flipped in the checksum's name", flip(good.rfind("crc32") + 1, 0x01)},
      {"checksum's name and a value flipped", [&] {
         // "crc32" becomes "crc30" and 0.5 becomes 0.4: a reader that takes the unknown name for a
         // missing checksum would accept the changed value.
         std::string s = flip(good.rfind("crc32") + 4, 0x02);
         s[good.find("0.5") + 2] ^= 0x01;
         return s;
       }()},
      {"not JSON", "volume=0.5\n"},
      {"an array", "[1,2,3]"},
      {"no format version", R"({"ints":{"GDPR":1}})"},
      {"format version zero", R"({"format":0,"ints":{}})"},
      {"a section that is not an object", R"({"format":1,"ints":[1,2]})"},
      {"a million open brackets", std::string(1000000, '[')},
      {"nested too deep inside", R"({"format":1,"strings":{"a":)" + nest(40) + "}}"},
      {"larger than 4 MiB", good + std::string((4u << 20) + 1 - good.size(), ' ')},
  };
  for (const auto& [name, bytes] : cases) {
    // Each damaged file is tried with and without a copy, since the result, the values and the
    // message differ.
    for (bool withBackup : {true, false}) {
      SCOPED_TRACE(std::string(name) + (withBackup ? ", with last good copy" : ", no last good copy"));
      NewFolder();
      WriteBytes(File(), bytes);
      if (withBackup) WriteBytes(File("settings.json.bak"), backup);

      KeyValueStore store(Options());
      EXPECT_EQ(store.Load(), withBackup ? LoadResult::RecoveredFromBackup : LoadResult::Defaults);
      EXPECT_EQ(store.GetInt("GDPR", -1), withBackup ? 7 : -1);
      // No part of a damaged file may be used, not even entries that could still be read.
      EXPECT_FALSE(store.HasKey("SFXVolume"));
      EXPECT_FALSE(store.HasKey("PlayerData_0.PlayerData"));
      // The file was renamed, not copied, so the next flush finds the name free.
      EXPECT_FALSE(fs::exists(File()));
      ASSERT_TRUE(fs::exists(File(kAside)));
      // A plain comparison inside EXPECT_TRUE keeps a failure from printing up to 4 MiB of bytes.
      EXPECT_TRUE(ReadBytes(File(kAside)) == bytes) << "the damaged bytes are kept as they were";
      ASSERT_EQ(MessageLines(), 1) << messages_.str();
      const std::string line = messages_.str();
      EXPECT_NE(line.find("settings.json is damaged ("), std::string::npos) << line;
      EXPECT_NE(line.find(kAside), std::string::npos) << line;
      EXPECT_NE(line.find(withBackup ? "using last good copy" : "using defaults"), std::string::npos) << line;

      EXPECT_TRUE(store.IsDirty()) << "the file is written again at the next flush";
      ASSERT_TRUE(store.FlushIfDirty());
      // A second store must find an ordinary good file: recovery ends with the first flush and is
      // not repeated at each launch.
      KeyValueStore reread(Options());
      EXPECT_EQ(reread.Load(), LoadResult::Loaded);
      EXPECT_EQ(reread.GetInt("GDPR", -1), withBackup ? 7 : -1);
    }
  }
}

TEST_F(KeyValueStoreTest, DamagedLastGoodCopyIsKeptAsideToo) {
  WriteBytes(File(), "garbage");
  WriteBytes(File("settings.json.bak"), "{\"format\":1,");
  KeyValueStore store(Options());
  EXPECT_EQ(store.Load(), LoadResult::Defaults);
  // Both damaged files are reported in a single line.
  EXPECT_EQ(MessageLines(), 1);
  EXPECT_NE(messages_.str().find("the last good copy is unusable too"), std::string::npos) << messages_.str();
  EXPECT_EQ(ReadBytes(File("settings.json.bak.corrupt-20261223T112233Z")), "{\"format\":1,")
      << "a later save must not be able to overwrite it";
  EXPECT_FALSE(fs::exists(File("settings.json.bak")));
}

TEST_F(KeyValueStoreTest, MissingFileComesBackFromTheLastGoodCopy) {
  // A damaged file moved aside on a full disk, then a launch after space was freed.
  WriteBytes(File("settings.json.bak"), EncodeSettings({.ints = {{"GDPR", 1}}, .floats = {}, .strings = {{"p", "3"}}}));
  KeyValueStore store(Options());
  // A missing file alone would mean a fresh start; it is the copy beside it that turns this into a
  // recovery.
  EXPECT_EQ(store.Load(), LoadResult::RecoveredFromBackup);
  EXPECT_EQ(store.GetString("p"), "3");
  EXPECT_NE(messages_.str().find("settings.json is missing; using last good copy"), std::string::npos) << messages_.str();
  // Recovery left the store dirty, so this flush puts settings.json back.
  ASSERT_TRUE(store.FlushIfDirty());
  KeyValueStore reread(Options());
  EXPECT_EQ(reread.Load(), LoadResult::Loaded);
  EXPECT_EQ(reread.GetInt("GDPR"), 1);
}

TEST_F(KeyValueStoreTest, GoodLoadKeepsADamagedLastGoodCopyAside) {
  SaveFile(1);
  // The outer closing brace is missing, so this is not valid JSON.
  const std::string damaged = "{\"format\":1,\"ints\":{\"GDPR\":3}";
  WriteBytes(File("settings.json.bak"), damaged);
  KeyValueStore store(Options());
  // The main file is good, so the result stays Loaded whatever state the copy is in.
  EXPECT_EQ(store.Load(), LoadResult::Loaded);
  // The damaged copy has to be moved before the good file is copied over its name, or its bytes
  // would be lost.
  EXPECT_EQ(ReadBytes(File("settings.json.bak.corrupt-20261223T112233Z")), damaged);
  EXPECT_EQ(ReadBytes(File("settings.json.bak")), ReadBytes(File())) << "then the good file becomes the copy";
  EXPECT_NE(messages_.str().find("was damaged; moved aside"), std::string::npos) << messages_.str();
}

TEST_F(KeyValueStoreTest, FifoUnderTheFileNameDoesNotHang) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "node's file system makes no FIFOs";
#endif
  // Opening a FIFO for reading blocks until something opens it for writing, so a Load that opened
  // it like an ordinary file would never return.
  ASSERT_EQ(mkfifo(File().c_str(), 0644), 0);
  KeyValueStore store(Options());
  EXPECT_EQ(store.Load(), LoadResult::Defaults);
  EXPECT_NE(messages_.str().find("not a regular file"), std::string::npos) << messages_.str();
  ASSERT_TRUE(store.FlushIfDirty());
  // The flush ends with a regular file under the name, so the next launch loads normally.
  EXPECT_TRUE(fs::is_regular_file(File()));
}

TEST_F(KeyValueStoreTest, HandWrittenFileWithoutChecksumStillLoads) {
  // A file with no checksum entry at all is accepted, unlike one whose checksum name is misspelt,
  // which the damaged-file table expects to be refused.
  WriteBytes(File(), R"({"format":1,"ints":{"GDPR":1},"strings":{"note":"abcdefgh"}})");
  KeyValueStore store(Options());
  EXPECT_EQ(store.Load(), LoadResult::Loaded);
  EXPECT_EQ(store.GetString("note"), "abcdefgh");
}

TEST_F(KeyValueStoreTest, SecondDamagedFileInTheSameSecondGetsACounter) {
  for (int i = 0; i < 2; ++i) {
    WriteBytes(File(), "damaged " + std::to_string(i));
    // The clock is frozen, so both loads ask for the same aside name. The second must pick
    // another, or its rename would replace the first damaged file.
    KeyValueStore(Options()).Load();
  }
  EXPECT_EQ(ReadBytes(File(kAside)), "damaged 0");
  EXPECT_EQ(ReadBytes(File(std::string(kAside) + "-2")), "damaged 1");
}

TEST_F(KeyValueStoreTest, DamagedFileThatCannotBeMovedIsNeverOverwritten) {
  WriteBytes(File(), "garbage");
  // Only the first rename fails, so the one in a later save would work and replace the damaged
  // file.
  ops_->FailOn(FileOp::Rename, 1, EACCES);
  KeyValueStore store(Options());
  store.Load();
  EXPECT_EQ(MessageLines(), 1);
  EXPECT_NE(messages_.str().find("could not move it aside"), std::string::npos) << messages_.str();
  store.SetInt("GDPR", 1);
  // Save therefore has to refuse by itself: the bytes that could not be moved aside exist nowhere
  // else.
  EXPECT_FALSE(store.Save());
  EXPECT_FALSE(store.LastError().empty());
  EXPECT_EQ(ReadBytes(File()), "garbage");
}

TEST_F(KeyValueStoreTest, NewerFormatIsRefusedAndLeftUntouched) {
  // Format 2 with a section this store does not know: writing it back as format 1 would drop the
  // profiles.
  const std::string newer = R"({"format":2,"ints":{"GDPR":5},"profiles":[{"slot":0}]})";
  WriteBytes(File(), newer);
  KeyValueStore store(Options());
  EXPECT_EQ(store.Load(), LoadResult::NewerVersion);
  // Values are not taken from the newer file, even from a section whose name is known.
  EXPECT_FALSE(store.HasKey("GDPR"));
  ASSERT_EQ(MessageLines(), 1);
  EXPECT_NE(messages_.str().find("newer version"), std::string::npos) << messages_.str();

  store.SetInt("GDPR", 1);
  // Both ways of writing are refused although the store is dirty; the values live in memory only.
  EXPECT_FALSE(store.Save());
  EXPECT_FALSE(store.FlushIfDirty());
  EXPECT_NE(store.LastError().find("newer version"), std::string::npos) << store.LastError();
  EXPECT_EQ(ReadBytes(File()), newer);
  EXPECT_EQ(Names(), std::vector<std::string>{"settings.json"}) << "no copy, no temporary, nothing moved";
  // The two refused saves add no line of their own; their reason is in LastError.
  EXPECT_EQ(MessageLines(), 1);
}

TEST_F(KeyValueStoreTest, EntriesOfTheWrongTypeAreSkippedAndReportedOnce) {
  // Seven entries are skipped: b is text, c has a fraction, d does not fit an int, n and s have
  // the wrong type, GDPR under strings repeats an int key, and extra is not a known section.
  // MusicVolume stays, as a whole number is a valid float.
  WriteBytes(File(), R"({"format":1,
    "ints":{"GDPR":1,"b":"x","c":2.5,"d":99999999999},
    "floats":{"SFXVolume":0.25,"MusicVolume":1,"n":"1"},
    "strings":{"s":3,"GDPR":"dup","ActiveCustomizationItem":"hat"},
    "extra":true})");
  KeyValueStore store(Options());
  EXPECT_EQ(store.Load(), LoadResult::Loaded);
  EXPECT_EQ(store.GetInt("GDPR"), 1);
  EXPECT_EQ(store.GetFloat("SFXVolume"), 0.25f);
  EXPECT_EQ(store.GetFloat("MusicVolume"), 1.0f);
  EXPECT_EQ(store.GetString("ActiveCustomizationItem"), "hat");
  // The int entry keeps the key, so reading it as a string gives the default and not "dup".
  EXPECT_EQ(store.GetString("GDPR", "none"), "none");
  for (const char* key : {"b", "c", "d", "n", "s", "extra"}) EXPECT_FALSE(store.HasKey(key)) << key;
  ASSERT_EQ(MessageLines(), 1);
  EXPECT_NE(messages_.str().find("skipped 7 entries"), std::string::npos) << messages_.str();
  // Bad single entries do not make the file damaged: it stays in place and the rest is used.
  EXPECT_FALSE(fs::exists(File(kAside)));
}

TEST_F(KeyValueStoreTest, TextThatIsNotUtf8IsRefusedAndTheRestStillSaves) {
  KeyValueStore store(Options());
  store.Load();
  store.SetString("name", "old");
  // 0xff cannot occur in UTF-8. The refused set leaves the earlier value alone instead of clearing
  // it.
  store.SetString("name", "\xff\xfe");
  // 0xc3 starts a two-byte character whose second byte is absent; keys are checked just like
  // values.
  store.SetInt("\xc3", 1);
  store.SetString("name2", "\xed\xa0\x80");  // a UTF-16 surrogate
  EXPECT_EQ(store.GetString("name"), "old");
  EXPECT_FALSE(store.HasKey("\xc3"));
  EXPECT_FALSE(store.HasKey("name2"));
  EXPECT_EQ(MessageLines(), 3) << messages_.str();
  // Refusing at the set keeps text that JSON cannot carry out of the store, so one bad value
  // cannot block later saves.
  EXPECT_TRUE(store.Save()) << store.LastError();
}

TEST_F(KeyValueStoreTest, FileOverTheSizeLimitIsNotWritten) {
  KeyValueStoreOptions options = Options();
  // The 300 characters alone exceed this limit, so the file is over it whatever the surrounding
  // JSON takes.
  options.maxFileBytes = 200;
  KeyValueStore store(options);
  store.Load();
  store.SetString("PlayerData_0.PlayerData", std::string(300, 'x'));
  // Load refuses files over its size limit, so writing one would lose the settings at the next
  // launch.
  EXPECT_FALSE(store.Save());
  EXPECT_NE(store.LastError().find("over the limit"), std::string::npos) << store.LastError();
  EXPECT_FALSE(fs::exists(File()));
  store.SetString("PlayerData_0.PlayerData", "small");
  // The refusal is not lasting: once the value is small enough, the same store saves again.
  EXPECT_TRUE(store.Save());
}

}  // namespace
}  // namespace engine
