#include "game/audio/SoundBank.hpp"

#include <array>
#include <filesystem>
#include <functional>

#include "engine/audio/WavWriter.hpp"
#include "game/audio/SoundRecipes.hpp"

namespace game {

namespace {

struct Recipe {
  SoundInfo info;
  std::function<synth::Buffer()> render;
  float peak;  // mix level: every clip is normalised to its own peak
};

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

std::array<SoundInfo, 21> MakeInfos() {
  std::array<SoundInfo, 21> infos{};
  for (std::size_t i = 0; i < infos.size(); ++i) infos[i] = Recipes()[i].info;
  return infos;
}

std::array<engine::ClipRef, 21>& Cache() {
  static std::array<engine::ClipRef, 21> cache;
  return cache;
}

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
  int n = 0;
  for (const engine::ClipRef& clip : Cache()) n += clip != nullptr;
  return n;
}

engine::ClipRef SoundBank::Get(SoundId id) {
  engine::ClipRef& slot = Cache()[IndexOf(id)];
  if (!slot) slot = Synthesize(id);
  return slot;
}

bool WriteSoundBank(const std::string& folder, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  for (const SoundInfo& info : SoundBank::All()) {
    const std::string path = (std::filesystem::path(folder) / (std::string(info.name) + ".wav")).string();
    if (!engine::WriteWav(path, *SoundBank::Get(info.id), error)) return false;
  }
  return true;
}

}  // namespace game
