/*
 * Plays the game's music and effects through three voices: one for music, one for effects at
 * unchanged pitch and one whose pitch is set before each sound. The static calls go through the
 * registered instance, which Awake sets once its channels exist and OnDestroy clears. A cue
 * fetches its clip through Resolve, then plays it as a one-shot. Music starts, stops and pauses
 * together with a volume fade, and a new fade replaces the one before it. Volumes live in the
 * settings store, so they outlast the manager.
 */
#include "game/audio/AudioManager.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "engine/core/Random.hpp"
#include "engine/core/Settings.hpp"
#include "engine/core/Tweens.hpp"
#include "platform/Haptics.hpp"

namespace game {

namespace {
constexpr const char* kSfxKey = "SFXVolume";
constexpr const char* kMusicKey = "MusicVolume";

// Coin chain rule: gaps in wall-clock seconds, pitches as playback-rate factors.
constexpr double kChainReset = 1.0;
constexpr double kSameInstant = 0.05;
// Sixteen steps lead from the start to the cap: 0.8 + 16 * 0.075 = 2.0. Later coins in the same
// chain stay at 2.0.
constexpr float kChainStart = 0.8f;
constexpr float kChainStep = 0.075f;
constexpr float kChainMax = 2.0f;

double Now() {
  // A clock set from outside wins. The fallback is steady, so a change of the system time can't
  // stretch or break a coin chain.
  if (AudioManager::clock) return AudioManager::clock();
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Non-finite volumes are ignored; others are clamped to [0, 1] before they are stored.
bool SaneVolume(float& v) {
  // The clamp alone would let NaN through, since its comparisons with NaN are all false.
  if (!std::isfinite(v)) return false;
  v = std::clamp(v, 0.0f, 1.0f);
  return true;
}
}  // namespace

engine::AudioDevice& AudioManager::Device() {
  if (device) return *device;
  // Made on the first call without a device and kept until the process ends. Sources stay on the
  // device they were made on, so setting one later doesn't move them.
  static std::unique_ptr<engine::AudioDevice> fallback = engine::AudioDevice::OpenNull();
  return *fallback;
}

void AudioManager::Awake() {
  // If no name is found, songs stays as it was; when that is empty, PlayNewSong falls back to the
  // bank's menu and level music.
  for (const std::string& name : songNames) {
    const SoundInfo* info = nullptr;
    for (const SoundInfo& s : SoundBank::All())
      if (name == s.name) info = &s;
    if (info)
      songs.push_back(SoundBank::Get(info->id));
    else
      std::fprintf(stderr, "AudioManager: no sound named '%s' for songs\n", name.c_str());
  }
  // The channels must exist before Instance is set, because the static calls dereference them
  // without a null check.
  engine::AudioDevice& out = Device();
  musicSource = std::make_unique<AudioSource>(out);
  sfxSource = std::make_unique<AudioSource>(out);
  sfxSourcePitch = std::make_unique<AudioSource>(out);
  if (Instance) return;  // a second manager stays unregistered and unused
  Instance = this;
  // The cue lists are filled now rather than at a cue's first play, inside a frame.
  ArrowHitNothingClips();
  BowStretchClips();
  // With Instance set, passing the stored values through the setters brings the new voices to the
  // saved volumes.
  SetSFXVolume(GetSFXVolume());
  SetMusicVolume(GetMusicVolume());
}

void AudioManager::Start() {
  if (Instance == this && musicPlayOnStart) PlayNewSong();
}

void AudioManager::OnDestroy() {
  // The fade's callbacks hold a plain pointer to the music voice, which is destroyed with this
  // component's musicSource.
  musicFade_.Kill();
  if (Instance == this) Instance = nullptr;
}

float AudioManager::GetSFXVolume() { return engine::Settings::Current().GetFloat(kSfxKey, kDefaultVolume); }
float AudioManager::GetMusicVolume() { return engine::Settings::Current().GetFloat(kMusicKey, kDefaultVolume); }

void AudioManager::SetSFXVolume(float v) {
  if (!SaneVolume(v)) return;
  // Both effect channels take the same volume. Without a manager the value is only stored, and the
  // next Awake applies it.
  if (Instance) {
    (*Instance->sfxSource)->SetVolume(v);
    (*Instance->sfxSourcePitch)->SetVolume(v);
  }
  engine::Settings::Current().SetFloat(kSfxKey, v);
}

void AudioManager::SetMusicVolume(float v) {
  if (!SaneVolume(v)) return;
  if (Instance) (*Instance->musicSource)->SetVolume(v);
  engine::Settings::Current().SetFloat(kMusicKey, v);
}

// --- Music -------------------------------------------------------------------------------------

void AudioManager::FadeMusic(float target, float duration, std::function<void()> onEnd) {
  // A fade still running would otherwise fire its stop or pause after the new one took over.
  musicFade_.Kill();
  engine::AudioVoice* voice = &musicSource->voice();
  // The fade reads its starting point from the voice, so one that replaces another carries on from
  // the level reached.
  musicFade_ = engine::Tweens::To([voice] { return voice->Volume(); }, [voice](float v) { voice->SetVolume(v); },
                                  target, duration)
                   .SetUpdate(true)
                   .SetTarget(this);
  if (onEnd) musicFade_.OnComplete(std::move(onEnd));
}

void AudioManager::PlayNewSong() {
  AudioManager* m = Instance;
  if (!m || (*m->musicSource)->IsPlaying()) return;
  const auto& list = Resolve(m->songs, {SoundId::MusicMenu, SoundId::MusicLevel});
  if (list.empty()) return;
  // The upper bound has to be exclusive: with two songs the index may be 0 or 1.
  const engine::ClipRef& song = list[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
  // Replacing the fade first drops a pending stop or pause, which would otherwise silence the new
  // song.
  m->FadeMusic(GetMusicVolume(), kSongFade, nullptr);
  engine::AudioVoice& voice = m->musicSource->voice();
  voice.SetClip(song);
  voice.SetLoop(true);
  voice.Play();
}

void AudioManager::StopSong(bool fade) {
  AudioManager* m = Instance;
  if (!m) return;
  engine::AudioVoice* voice = &m->musicSource->voice();
  if (!fade) voice->Stop();
  // Runs after an immediate stop too: it brings the volume down to 0, so the next song fades in
  // from silence. The second Stop then falls on a voice already stopped.
  m->FadeMusic(0.0f, kSongFade, [voice] { voice->Stop(); });
}

void AudioManager::PauseSong(bool fade) {
  AudioManager* m = Instance;
  if (!m) return;
  engine::AudioVoice* voice = &m->musicSource->voice();
  if (!fade) voice->Pause();
  m->FadeMusic(0.0f, kSongFade, [voice] { voice->Pause(); });
}

void AudioManager::UnpauseSong(bool fade) {
  AudioManager* m = Instance;
  if (!m) return;
  (*m->musicSource)->UnPause();
  // Even with a duration of 0 this replaces a running pause fade. Unpausing 0.1 s into a 0.2 s
  // pause fade thus cancels the pause still to come.
  m->FadeMusic(GetMusicVolume(), fade ? kSongFade : 0.0f, nullptr);
}

void AudioManager::CompleteSongFade() {
  if (Instance) Instance->musicFade_.Complete();
}

// --- Cues --------------------------------------------------------------------------------------

const engine::ClipRef& AudioManager::Resolve(engine::ClipRef& field, SoundId id) {
  // The bank's clip is kept in the field, so later plays skip the lookup, and a clip set
  // beforehand is left alone.
  if (!field) field = SoundBank::Get(id);
  return field;
}

const std::vector<engine::ClipRef>& AudioManager::Resolve(std::vector<engine::ClipRef>& field,
                                                          std::initializer_list<SoundId> ids) {
  // The defaults fill only a wholly empty list; a list holding a single clip is used as it is, not
  // topped up.
  if (field.empty()) {
    field.reserve(ids.size());
    for (SoundId id : ids) field.push_back(SoundBank::Get(id));
  }
  return field;
}

const std::vector<engine::ClipRef>& AudioManager::ArrowHitNothingClips() {
  return Resolve(arrowHitNothing, {SoundId::ArrowHitNothing1, SoundId::ArrowHitNothing2, SoundId::ArrowHitNothing3});
}

const std::vector<engine::ClipRef>& AudioManager::BowStretchClips() {
  return Resolve(bowStrech, {SoundId::BowStretch1, SoundId::BowStretch2, SoundId::BowStretch3});
}

void AudioManager::PlayClip(const engine::ClipRef& clip) { sfxSource->PlayOneShot(clip); }

void AudioManager::PlayRandomClip(const std::vector<engine::ClipRef>& clips) {
  if (clips.empty()) return;
  PlayClip(clips[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(clips.size())))]);
}

void AudioManager::PlayClipPitched(const engine::ClipRef& clip, float minPitch, float maxPitch) {
  (*sfxSourcePitch)->SetPitch(engine::Random::Range(minPitch, maxPitch));
  sfxSourcePitch->PlayOneShot(clip);
}

void AudioManager::PlayButtonClick() {
  // The haptic comes before the instance check, so a click is requested even with no manager
  // registered.
  platform::Haptics::Current().Impact(platform::HapticType::Soft);
  if (Instance) Instance->PlayClip(Resolve(Instance->buttonClip, SoundId::ButtonClick));
}

void AudioManager::PlayError() {
  if (Instance) Instance->PlayClip(Resolve(Instance->errorClip, SoundId::Error));
}

void AudioManager::PlayStar() {
  if (Instance) Instance->PlayClip(Resolve(Instance->starClip, SoundId::Star));
}

void AudioManager::PlayCoin() {
  if (Instance) Instance->PlayClip(Resolve(Instance->coinClip, SoundId::Coin));
}

void AudioManager::PlayCoins() {
  if (Instance) Instance->PlayClip(Resolve(Instance->coinsClip, SoundId::Coins));
}

void AudioManager::PlayCollectCoin() {
  if (!Instance) return;
  const double now = Now();
  const double t = now - _lastCollect;
  // The first coin ever sees an infinite gap, as _lastCollect starts at minus infinity, and so
  // begins a chain. Coins at 0, 0.5 and 1.0 s play at 0.8, 0.875 and 0.95; one at 2.5 s is back at
  // 0.8.
  if (t > kChainReset) {
    _collectPitch = kChainStart;
  } else if (t > kSameInstant) {
    _collectPitch = std::min(_collectPitch + kChainStep, kChainMax);
  }
  // A silent coin leaves _lastCollect alone, so gaps count from the last coin heard. With coins at
  // 0, 0.03 and 0.06 s the second is silent and the third sounds, one step higher.
  if (!(t > kSameInstant)) return;  // coins arriving together make one sound
  _lastCollect = now;
  (*Instance->sfxSourcePitch)->SetPitch(_collectPitch);
  Instance->sfxSourcePitch->PlayOneShot(Resolve(Instance->coinClip, SoundId::Coin));
}

void AudioManager::PlayPurchase() {
  if (Instance) Instance->PlayClip(Resolve(Instance->purchaseClip, SoundId::Purchase));
}

void AudioManager::PlayLevelComplete() {
  if (Instance) Instance->PlayClip(Resolve(Instance->levelComplete, SoundId::LevelComplete));
}

void AudioManager::PlayHandClap() {
  if (Instance) Instance->PlayClip(Resolve(Instance->handClap, SoundId::HandClap));
}

void AudioManager::PlayArrowHitNothing() {
  if (Instance)
    Instance->PlayRandomClip(Instance->ArrowHitNothingClips());
}

void AudioManager::PlayArrowHitCrit() {
  if (Instance) Instance->PlayClip(Resolve(Instance->arrowHitCrit, SoundId::ArrowHitCrit));
}

void AudioManager::PlayArrowHitEnemy() {
  if (Instance) Instance->PlayClip(Resolve(Instance->arrowHitEnemy, SoundId::ArrowHitEnemy));
}

void AudioManager::PlayBowShoot() {
  if (Instance) Instance->PlayClip(Resolve(Instance->bowShoot, SoundId::BowShoot));
}

void AudioManager::PlayBowStrech() {
  if (Instance)
    Instance->PlayRandomClip(Instance->BowStretchClips());
}

void AudioManager::PlayTeleport() {
  // The random pitch doesn't disturb a coin chain, which keeps its own pitch in _collectPitch and
  // sets it again for each coin heard.
  if (Instance) Instance->PlayClipPitched(Resolve(Instance->teleport, SoundId::Teleport), 0.8f, 1.2f);
}

void AudioManager::PlayAvatarKill() {
  if (Instance) Instance->PlayClipPitched(Resolve(Instance->avatarKill, SoundId::AvatarKill), 0.8f, 1.2f);
}

}  // namespace game
