/*
 * Turns a fixed table of recipes into finished clips and keeps one copy of each in a cache shared
 * between threads. A slot goes from unclaimed to claimed to stored; whoever claims it under the
 * mutex renders it with the mutex released, then stores it and wakes the waiters. Prepare starts
 * workers that drain the unclaimed slots, Get fills or waits for a single slot, and WaitUntilReady
 * helps drain, waits for the clips still in hand and joins the workers. Uploading and WAV export
 * both fetch their clips through Get.
 */
#include "game/audio/SoundBank.hpp"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/audio/WavWriter.hpp"
#include "game/audio/SoundRecipes.hpp"

namespace game {

namespace {

struct Recipe {
  SoundInfo info;
  std::function<synth::Buffer()> render;
  float peak;  // mix level: every clip is normalised to its own peak
};

// Rows must stay in SoundId order, because the enum value is used as the row number: Teleport is
// value 17 and sits in row 17. A row left out still compiles, but leaves a zeroed last entry whose
// empty render function throws when called.
const std::array<Recipe, 21>& Recipes() {
  using namespace recipes;
  static const std::array<Recipe, 21> table{{
      {{SoundId::ButtonClick, "button_click", 0.03f, 0.1f, false}, ButtonClick, 0.7f},
      {{SoundId::Star, "star", 0.6f, 1.2f, false}, Star, 0.8f},
      {{SoundId::Coin, "coin", 0.3f, 0.7f, false}, Coin, 0.8f},
      {{SoundId::Coins, "coins", 0.8f, 1.5f, false}, Coins, 0.85f},
      {{SoundId::Purchase, "purchase", 0.6f, 1.2f, false}, Purchase, 0.85f},
      {{SoundId::LevelComplete, "level_complete", 1.5f, 2.5f, false}, LevelComplete, 0.85f},
      {{SoundId::HandClap, "hand_clap", 1.2f, 2.5f, false}, HandClap, 0.8f},
      {{SoundId::Error, "error", 0.4f, 0.8f, false}, Error, 0.7f},
      {{SoundId::ArrowHitNothing1, "arrow_hit_nothing_1", 0.2f, 0.4f, false}, [] { return ArrowHitNothing(0); }, 0.85f},
      {{SoundId::ArrowHitNothing2, "arrow_hit_nothing_2", 0.2f, 0.4f, false}, [] { return ArrowHitNothing(1); }, 0.85f},
      {{SoundId::ArrowHitNothing3, "arrow_hit_nothing_3", 0.2f, 0.4f, false}, [] { return ArrowHitNothing(2); }, 0.85f},
      {{SoundId::ArrowHitCrit, "arrow_hit_crit", 0.4f, 0.8f, false}, ArrowHitCrit, 0.9f},
      {{SoundId::ArrowHitEnemy, "arrow_hit_enemy", 0.2f, 0.4f, false}, ArrowHitEnemy, 0.85f},
      {{SoundId::BowShoot, "bow_shoot", 0.3f, 0.6f, false}, BowShoot, 0.85f},
      {{SoundId::BowStretch1, "bow_stretch_1", 0.4f, 0.8f, false}, [] { return BowStretch(0); }, 0.75f},
      {{SoundId::BowStretch2, "bow_stretch_2", 0.4f, 0.8f, false}, [] { return BowStretch(1); }, 0.75f},
      {{SoundId::BowStretch3, "bow_stretch_3", 0.4f, 0.8f, false}, [] { return BowStretch(2); }, 0.75f},
      {{SoundId::Teleport, "teleport", 0.5f, 1.0f, false}, Teleport, 0.8f},
      {{SoundId::AvatarKill, "avatar_kill", 0.5f, 1.0f, false}, AvatarKill, 0.9f},
      {{SoundId::MusicMenu, "music_menu", 8.0f, 16.0f, true}, MusicMenu, 0.8f},
      {{SoundId::MusicLevel, "music_level", 8.0f, 16.0f, true}, MusicLevel, 0.8f},
  }};
  return table;
}

// Copies the infos out of the table so that All can hand out a span, which needs them side by side
// in memory.
std::array<SoundInfo, 21> MakeInfos() {
  std::array<SoundInfo, 21> infos{};
  for (std::size_t i = 0; i < infos.size(); ++i) infos[i] = Recipes()[i].info;
  return infos;
}

constexpr std::size_t kClips = 21;

// The cache, shared by the main thread and the workers. A slot is claimed by whoever makes its
// clip; anyone else who needs it waits for it instead of making it twice.
struct Bank {
  std::mutex mutex;
  std::condition_variable made;
  std::array<engine::ClipRef, kClips> clips;
  // Stays true once the clip is stored, so claimed with a null clip means that some thread is
  // still rendering it.
  std::array<bool, kClips> claimed{};
  std::vector<std::thread> workers;

  // Destroying a joinable std::thread ends the program, and the workers use this object's members.
  // Since a worker stops only when no slot is unclaimed, quitting early waits for the remaining
  // clips.
  ~Bank() { Join(); }
  void Join() {
    for (std::thread& t : workers)
      if (t.joinable()) t.join();
    workers.clear();
  }
  /// Claims the first unclaimed slot in `order`; kClips when none is left. Call locked.
  std::size_t ClaimNext(const std::array<std::size_t, kClips>& order) {
    for (std::size_t i : order)
      if (!claimed[i]) {
        claimed[i] = true;
        return i;
      }
    // One past the last index, so it can't be mistaken for a slot.
    return kClips;
  }
  void Store(std::size_t i, engine::ClipRef clip) {
    {
      std::lock_guard lock(mutex);
      clips[i] = std::move(clip);
    }
    // Wakes everyone, as the waiters may want different slots and a single wake-up could reach the
    // wrong one. The lock is already released, so they can take it at once.
    made.notify_all();
  }
};

Bank& TheBank();

// The longest recipes first, so two workers end close together.
std::array<std::size_t, kClips> WorkOrder() {
  std::array<std::size_t, kClips> order{};
  for (std::size_t i = 0; i < kClips; ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [](std::size_t a, std::size_t b) {
    // Loops count half because they have half the sample rate of the effects: a 16 s loop weighs
    // 8, still ahead of the 2.5 s fanfare and applause. The stable sort leaves ties in id order.
    return Recipes()[a].info.maxSeconds * (Recipes()[a].info.loop ? 0.5f : 1.0f) >
           Recipes()[b].info.maxSeconds * (Recipes()[b].info.loop ? 0.5f : 1.0f);
  });
  return order;
}

void MakeRemaining(Bank& bank) {
  static const std::array<std::size_t, kClips> order = WorkOrder();
  for (;;) {
    std::size_t i;
    {
      std::lock_guard lock(bank.mutex);
      i = bank.ClaimNext(order);
    }
    // Every slot is claimed by now, but other threads may still be rendering theirs, so returning
    // doesn't mean the bank is whole.
    if (i == kClips) return;
    bank.Store(i, SoundBank::Synthesize(static_cast<SoundId>(i)));
  }
}

Bank& TheBank() {
  // The recipe table first: statics die in reverse order, so the bank (and its workers) go first.
  Recipes();
  static Bank bank;
  return bank;
}

// An id outside the enum falls back to slot 0, the button click; a negative one becomes a huge
// unsigned number and takes the same path.
std::size_t IndexOf(SoundId id) {
  const auto i = static_cast<std::size_t>(id);
  return i < Recipes().size() ? i : 0;
}

}  // namespace

std::span<const SoundInfo> SoundBank::All() {
  static const std::array<SoundInfo, 21> infos = MakeInfos();
  return infos;
}

const SoundInfo& SoundBank::Info(SoundId id) { return All()[IndexOf(id)]; }

// The level is set after the DC pass, because removing an offset changes the peak. Loops get no
// fades, which would be heard as a dip at each seam.
engine::ClipRef SoundBank::Synthesize(SoundId id) {
  const Recipe& r = Recipes()[IndexOf(id)];
  synth::Buffer b = r.render();
  if (r.info.loop) {
    synth::RemoveDc(b, true);
    synth::Normalize(b, r.peak);
  } else {
    synth::RemoveDc(b);
    synth::Normalize(b, r.peak);
    // After the DC pass, which would otherwise shift the first and last samples off zero.
    synth::FadeEdges(b, 0.001f, 0.01f);
  }
  return engine::AudioClip::FromFloat(r.info.name, std::move(b.samples), 1, b.sampleRate);
}

int SoundBank::CachedCount() {
  Bank& bank = TheBank();
  std::lock_guard lock(bank.mutex);
  // Counts stored clips, not claimed ones, so a clip still being rendered is left out.
  return static_cast<int>(std::count_if(bank.clips.begin(), bank.clips.end(), [](const auto& c) { return c != nullptr; }));
}

engine::ClipRef SoundBank::Get(SoundId id) {
  const std::size_t i = IndexOf(id);
  Bank& bank = TheBank();
  {
    std::unique_lock lock(bank.mutex);
    if (bank.claimed[i]) {
      // The wait releases the mutex so that the maker can store its clip. If the clip is already
      // there, the condition holds at once and nothing sleeps.
      bank.made.wait(lock, [&] { return bank.clips[i] != nullptr; });
      return bank.clips[i];
    }
    // Claimed before the lock is released, or a second caller could start on the same clip.
    // Rendering follows outside the lock, and Store takes the mutex again itself.
    bank.claimed[i] = true;
  }
  engine::ClipRef clip = Synthesize(static_cast<SoundId>(i));
  bank.Store(i, clip);
  return clip;
}

void SoundBank::Prepare(int threads) {
  Bank& bank = TheBank();
  std::lock_guard lock(bank.mutex);
  // The list stays filled until WaitUntilReady empties it, even if the workers have already run
  // out of slots.
  if (!bank.workers.empty()) return;
  if (std::all_of(bank.claimed.begin(), bank.claimed.end(), [](bool c) { return c; })) return;
  try {
    // Zero or negative counts still give one worker. New workers block on their first claim until
    // this function releases the mutex.
    for (int t = 0; t < std::max(1, threads); ++t) bank.workers.emplace_back([&bank] { MakeRemaining(bank); });
  } catch (const std::system_error&) {
    // No (more) threads to be had, as in the browser build: the workers started so far and
    // WaitUntilReady share the rest.
  }
}

void SoundBank::WaitUntilReady() {
  Bank& bank = TheBank();
  MakeRemaining(bank);  // whatever no worker has taken yet, here
  std::unique_lock lock(bank.mutex);
  bank.made.wait(lock, [&] {
    return std::all_of(bank.clips.begin(), bank.clips.end(), [](const auto& c) { return c != nullptr; });
  });
  std::vector<std::thread> done;
  // Taken out under the lock but joined after it is released: a worker needs the mutex for its
  // last claim, so joining while holding it would deadlock. The swap also means that each thread
  // is joined by one caller only.
  done.swap(bank.workers);
  lock.unlock();
  for (std::thread& t : done) t.join();
}

void SoundBank::UploadTo(engine::AudioDevice& device) {
  WaitUntilReady();
  // The bank is whole here, so each Get returns its cached clip without rendering.
  for (const SoundInfo& info : All()) device.Preload(Get(info.id));
}

bool WriteSoundBank(const std::string& folder, std::string* error) {
  std::error_code ec;
  // The error_code form keeps a failure here from throwing; an unusable folder is left to show up
  // when the first file is written.
  std::filesystem::create_directories(folder, ec);
  for (const SoundInfo& info : SoundBank::All()) {
    const std::string path = (std::filesystem::path(folder) / (std::string(info.name) + ".wav")).string();
    if (!engine::WriteWav(path, *SoundBank::Get(info.id), error)) return false;
  }
  return true;
}

}  // namespace game
