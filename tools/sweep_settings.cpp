// Damages a real settings file every way a disk can (every cut, every zeroed block, every flipped
// bit), with and without a good last copy and with both damaged, plus every failing write step, a
// full disk and a read-only folder; each case runs in its own process so a crash or a hang is
// counted, not fatal. A profile is lost when progress that was in a good file or a good copy is
// not there after two launches. Prints one table row per kind of damage and a last line
// "sweep: N cases, C crashes, H hangs, L lost".
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/FaultyFileOps.hpp"
#include "engine/core/KeyValueStore.hpp"
#include "game/profile/PlayerData.hpp"

namespace fs = std::filesystem;

namespace {

constexpr int kNewProgress = 3;  // in settings.json
constexpr int kOldProgress = 2;  // in settings.json.bak
constexpr int kLost = 3, kKeptNothing = 4;

std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
void WriteBytes(const fs::path& p, const std::string& b) {
  std::ofstream(p, std::ios::binary | std::ios::trunc).write(b.data(), static_cast<std::streamsize>(b.size()));
}

engine::KeyValueStoreOptions Options(const fs::path& folder, std::ostream* messages, engine::FileOps* ops = nullptr) {
  engine::KeyValueStoreOptions o;
  o.folder = folder.string();
  o.messages = messages;
  o.fileOps = ops;
  return o;
}

game::PlayerDataServices Services(engine::Settings& store) {
  game::PlayerDataServices s;
  s.settings = &store;
  return s;
}

/// The progress a launch sees in `folder`, and the store left for the next launch.
int Launch(const fs::path& folder, engine::FileOps* ops = nullptr, bool* saved = nullptr) {
  std::ostringstream quiet;
  engine::KeyValueStore store(Options(folder, &quiet, ops));
  store.Load();
  game::PlayerData profile = game::PlayerData::LoadPlayerData(0, Services(store));
  const bool ok = store.FlushIfDirty();
  if (saved) *saved = ok;
  return profile.LevelProgress;
}

/// A settings file as the game writes it, holding a profile with `progress`.
std::string GameFile(int progress) {
  const fs::path dir = fs::temp_directory_path() / ("blinkbow-sweep-make-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  {
    engine::KeyValueStore store(Options(dir, nullptr));
    store.Load();
    store.SetInt("GDPR", 1);
    store.SetFloat("SFXVolume", 0.8f);
    store.SetInt("GM.HapticsActive", 1);
    game::PlayerData profile = game::PlayerData::LoadPlayerData(0, Services(store));
    profile.SetLevelProgress_Command(progress);
    store.Save();
  }
  std::string bytes = ReadBytes(dir / "settings.json");
  fs::remove_all(dir);
  return bytes;
}

bool Decodes(const std::string& bytes) {
  return engine::DecodeSettings(bytes, 32).status == engine::DecodedSettings::Status::Ok;
}

/// True when some file in `folder` holds exactly `bytes` (a damaged original kept aside).
bool KeptSomewhere(const fs::path& folder, const std::string& bytes) {
  for (const auto& e : fs::directory_iterator(folder))
    if (e.is_regular_file() && ReadBytes(e.path()) == bytes) return true;
  return false;
}

struct Row {
  int cases = 0, crashes = 0, hangs = 0, lost = 0, notKept = 0;
};

enum class Outcome { Ok, Crash, Hang, Lost, NotKept };

/// Runs `body` in a child process with a time limit; its exit code says what happened.
Outcome Isolated(const std::function<int()>& body) {
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    alarm(10);
    std::_Exit(body());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFSIGNALED(status)) return WTERMSIG(status) == SIGALRM ? Outcome::Hang : Outcome::Crash;
  const int code = WEXITSTATUS(status);
  return code == kLost ? Outcome::Lost : code == kKeptNothing ? Outcome::NotKept : code == 0 ? Outcome::Ok : Outcome::Crash;
}

void Count(Row& row, Outcome o) {
  ++row.cases;
  if (o == Outcome::Crash) ++row.crashes;
  if (o == Outcome::Hang) ++row.hangs;
  if (o == Outcome::Lost) ++row.lost;
  if (o == Outcome::NotKept) ++row.notKept;
}

}  // namespace

int main() {
  const std::string good = GameFile(kNewProgress), older = GameFile(kOldProgress);
  const fs::path root = fs::temp_directory_path() / ("blinkbow-sweep-" + std::to_string(::getpid()));
  fs::remove_all(root);

  // Every damage of a file: cuts, zeroed 8-byte blocks, single flipped bits.
  struct Damage {
    std::string kind;
    std::string bytes;
  };
  auto damages = [](const std::string& file) {
    std::vector<Damage> out;
    for (std::size_t n = 0; n < file.size(); ++n) out.push_back({"cut", file.substr(0, n)});
    for (std::size_t at = 0; at < file.size(); at += 8) {
      std::string z = file;
      for (std::size_t i = at; i < at + 8 && i < z.size(); ++i) z[i] = '\0';
      out.push_back({"zeroed block", z});
    }
    for (std::size_t at = 0; at < file.size(); ++at)
      for (int bit = 0; bit < 8; ++bit) {
        std::string f = file;
        f[at] = static_cast<char>(f[at] ^ (1 << bit));
        out.push_back({"bit flip", f});
      }
    return out;
  };
  const std::vector<Damage> mainDamages = damages(good), backupDamages = damages(older);

  std::map<std::string, Row> rows;
  std::vector<std::string> order;
  auto row = [&](const std::string& name) -> Row& {
    if (!rows.count(name)) order.push_back(name);
    return rows[name];
  };
  int folderNo = 0;
  auto freshFolder = [&] {
    fs::path f = root / std::to_string(++folderNo);
    fs::create_directories(f);
    return f;
  };

  // One launch on damaged files, then a second: progress from any good file must survive both,
  // and every damaged original must still be on disk.
  auto damagedCase = [&](const std::string& mainBytes, const std::string* backupBytes) {
    const fs::path dir = freshFolder();
    WriteBytes(dir / "settings.json", mainBytes);
    if (backupBytes) WriteBytes(dir / "settings.json.bak", *backupBytes);
    return Isolated([&] {
      int expected = 0;
      if (Decodes(mainBytes)) expected = kNewProgress;
      else if (backupBytes && Decodes(*backupBytes)) expected = kOldProgress;
      Launch(dir);
      const int second = Launch(dir);
      if (expected && second != expected) return kLost;
      if (!Decodes(mainBytes) && !KeptSomewhere(dir, mainBytes)) return kKeptNothing;
      if (backupBytes && !Decodes(*backupBytes) && !KeptSomewhere(dir, *backupBytes)) return kKeptNothing;
      return 0;
    });
  };

  for (std::size_t i = 0; i < mainDamages.size(); ++i) {
    const Damage& d = mainDamages[i];
    Count(row(d.kind + ", no copy"), damagedCase(d.bytes, nullptr));
    Count(row(d.kind + ", good copy"), damagedCase(d.bytes, &older));
    if (i < backupDamages.size()) Count(row(d.kind + ", copy damaged too"), damagedCase(d.bytes, &backupDamages[i].bytes));
  }
  for (const Damage& d : backupDamages) Count(row(d.kind + " of the copy only"), damagedCase(good, &d.bytes));
  Count(row("file missing, good copy"), [&] {
    const fs::path dir = freshFolder();
    WriteBytes(dir / "settings.json.bak", older);
    return Isolated([&] {
      Launch(dir);
      return Launch(dir) == kOldProgress ? 0 : kLost;
    });
  }());
  Count(row("FIFO as the file"), [&] {
    const fs::path dir = freshFolder();
    mkfifo((dir / "settings.json").c_str(), 0644);
    return Isolated([&] {
      Launch(dir);
      return 0;
    });
  }());

  // Failed writes: each call of each step of a save fails once; the old file must stay whole
  // and the new progress must land at the next launch.
  for (engine::FileOp op : {engine::FileOp::OpenForWrite, engine::FileOp::Write, engine::FileOp::Fsync,
                            engine::FileOp::Close, engine::FileOp::Rename, engine::FileOp::FsyncDir}) {
    static const char* names[] = {"open", "write", "fsync", "close", "rename", "remove", "read", "exists", "fsync folder"};
    for (int err : {EIO, ENOSPC}) {
      for (int nth = 1; nth <= 3; ++nth) {
        const fs::path dir = freshFolder();
        WriteBytes(dir / "settings.json", older);
        Count(row(std::string("failing ") + names[static_cast<int>(op)] + (err == ENOSPC ? " (disk full)" : " (I/O error)")),
              Isolated([&] {
                engine::FaultyFileOps faulty;
                faulty.FailOn(op, nth, err);
                std::ostringstream quiet;
                engine::KeyValueStore store(Options(dir, &quiet, &faulty));
                store.Load();
                game::PlayerData profile = game::PlayerData::LoadPlayerData(0, Services(store));
                profile.SetLevelProgress_Command(kNewProgress);
                store.FlushIfDirty();
                const int afterFailure = Launch(dir);
                if (afterFailure != kOldProgress && afterFailure != kNewProgress) return kLost;
                store.FlushIfDirty();  // the retry, with the fault spent
                return Launch(dir) == kNewProgress ? 0 : kLost;
              }));
      }
    }
  }
  // A read-only folder refuses every new file; root ignores folder modes, so it is stood in for
  // by a file system that refuses every open for writing.
  {
    const fs::path dir = freshFolder();
    WriteBytes(dir / "settings.json", older);
    const bool real = geteuid() != 0;
    if (real) chmod(dir.c_str(), 0555);
    Count(row("read-only folder"), Isolated([&] {
            engine::FaultyFileOps faulty;
            if (!real)
              for (int nth = 1; nth <= 64; ++nth) faulty.FailOn(engine::FileOp::OpenForWrite, nth, EROFS);
            std::ostringstream quiet;
            engine::KeyValueStore store(Options(dir, &quiet, &faulty));
            store.Load();
            game::PlayerData profile = game::PlayerData::LoadPlayerData(0, Services(store));
            profile.SetLevelProgress_Command(kNewProgress);
            store.FlushIfDirty();
            return Launch(dir, &faulty) == kOldProgress ? 0 : kLost;
          }));
    if (real) chmod(dir.c_str(), 0755);
  }

  std::printf("%-34s %7s %7s %5s %5s %9s\n", "case", "cases", "crashes", "hangs", "lost", "not kept");
  Row total;
  for (const std::string& name : order) {
    const Row& r = rows[name];
    std::printf("%-34s %7d %7d %5d %5d %9d\n", name.c_str(), r.cases, r.crashes, r.hangs, r.lost, r.notKept);
    total.cases += r.cases, total.crashes += r.crashes, total.hangs += r.hangs, total.lost += r.lost,
        total.notKept += r.notKept;
  }
  fs::remove_all(root);
  std::printf("sweep: %d cases, %d crashes, %d hangs, %d lost\n", total.cases, total.crashes, total.hangs,
              total.lost + total.notKept);
  return total.crashes + total.hangs + total.lost + total.notKept ? 1 : 0;
}
