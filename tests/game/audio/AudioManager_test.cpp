/*
 * Drives the static AudioManager calls and checks what reaches the manager's three audio sources:
 * clip, volume, pitch and play state. The fixture binds in-memory settings, a haptics recorder and
 * a hand-moved clock, then resets the static state that would otherwise pass from one test to the
 * next. A test normally creates a manager, which registers itself as Instance, and then inspects
 * the last one-shot on a source. Coin timing follows the fixture's clock, while music fades
 * advance with the world's frames.
 */
#include "game/audio/AudioManager.hpp"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/Settings.hpp"
#include "engine/core/Time.hpp"
#include "platform/RecordingHaptics.hpp"
#include "support/TestWorld.hpp"

namespace game {
namespace {

class AudioManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Settings::Bind(&settings);
    platform::Haptics::Bind(&haptics);
    AudioManager::Instance = nullptr;
    AudioManager::_collectPitch = 1.0f;
    // Minus infinity puts the previous coin infinitely far back, so the first coin of a test can
    // neither merge with nor continue an older chain.
    AudioManager::_lastCollect = -std::numeric_limits<double>::infinity();
    // The lambda captures the fixture, so TearDown has to clear it before the fixture is
    // destroyed.
    AudioManager::clock = [this] { return now; };
  }
  // Settings and haptics are bound by pointer to members of this fixture, so they are unbound
  // here, while those members still exist.
  void TearDown() override {
    AudioManager::Instance = nullptr;
    AudioManager::clock = nullptr;
    platform::Haptics::Bind(nullptr);
    engine::Settings::Bind(nullptr);
  }
  // The world owns the component. May be called more than once in a test; only a manager created
  // while Instance is null takes that place.
  AudioManager& Make() { return *world.Create("Audio")->AddComponent<AudioManager>(); }

  engine::MemorySettings settings;
  platform::RecordingHaptics haptics;
  // Seconds, moved only by the tests.
  double now = 100.0;
  testing_support::TestWorld world;
};

TEST_F(AudioManagerTest, FreshInstallUsesHalfVolumesAndSetterStoresAndApplies) {
  AudioManager& m = Make();
  EXPECT_EQ(AudioManager::Instance, &m);
  EXPECT_FLOAT_EQ(m.sfxSource->voice().Volume(), 0.5f);
  EXPECT_FLOAT_EQ(m.sfxSourcePitch->voice().Volume(), 0.5f);
  EXPECT_FLOAT_EQ(m.musicSource->voice().Volume(), 0.5f);
  // The fallback of -1 would show up if the key had not been written, so this proves that the
  // default was stored and not merely applied.
  EXPECT_FLOAT_EQ(settings.GetFloat("SFXVolume", -1), 0.5f);  // written back on registration

  AudioManager::SetSFXVolume(0.0f);
  AudioManager::SetMusicVolume(0.3f);
  EXPECT_FLOAT_EQ(m.sfxSourcePitch->voice().Volume(), 0.0f);
  AudioManager::PlayTeleport();
  EXPECT_FLOAT_EQ(m.sfxSourcePitch->LastOneShot().volume, 0.0f);  // pitched cues are silenced too
  EXPECT_FLOAT_EQ(AudioManager::GetSFXVolume(), 0.0f);
  EXPECT_FLOAT_EQ(AudioManager::GetMusicVolume(), 0.3f);
  // NaN is rejected and the earlier 0.3 stays.
  AudioManager::SetMusicVolume(std::nanf(""));
  EXPECT_FLOAT_EQ(AudioManager::GetMusicVolume(), 0.3f);

  // A second manager stays unregistered; a new first one reads the stored values.
  AudioManager& second = Make();
  EXPECT_EQ(AudioManager::Instance, &m);
  // Full volume rather than the stored 0.3: settings are not applied to a manager that did not
  // register.
  EXPECT_FLOAT_EQ(second.musicSource->voice().Volume(), 1.0f);
  AudioManager::Instance = nullptr;
  AudioManager& third = Make();
  EXPECT_FLOAT_EQ(third.musicSource->voice().Volume(), 0.3f);
}

TEST_F(AudioManagerTest, EveryCuePlaysItsClipOnItsChannel) {
  AudioManager& m = Make();
  // The cues are static functions, so plain function pointers can hold them. The pitched flag
  // picks the source the cue must use and whether its pitch may vary.
  struct Cue {
    void (*play)();
    SoundId clip;
    bool pitched;
  };
  const Cue cues[] = {
      {AudioManager::PlayButtonClick, SoundId::ButtonClick, false},
      {AudioManager::PlayError, SoundId::Error, false},
      {AudioManager::PlayStar, SoundId::Star, false},
      {AudioManager::PlayCoin, SoundId::Coin, false},
      {AudioManager::PlayCoins, SoundId::Coins, false},
      {AudioManager::PlayPurchase, SoundId::Purchase, false},
      {AudioManager::PlayLevelComplete, SoundId::LevelComplete, false},
      {AudioManager::PlayHandClap, SoundId::HandClap, false},
      {AudioManager::PlayArrowHitCrit, SoundId::ArrowHitCrit, false},
      {AudioManager::PlayArrowHitEnemy, SoundId::ArrowHitEnemy, false},
      {AudioManager::PlayBowShoot, SoundId::BowShoot, false},
      {AudioManager::PlayTeleport, SoundId::Teleport, true},
      {AudioManager::PlayAvatarKill, SoundId::AvatarKill, true},
  };
  for (const Cue& cue : cues) {
    SCOPED_TRACE(SoundBank::Info(cue.clip).name);
    AudioSource& on = cue.pitched ? *m.sfxSourcePitch : *m.sfxSource;
    AudioSource& off = cue.pitched ? *m.sfxSource : *m.sfxSourcePitch;
    // The sources keep counting across the whole table, so each cue is measured against its own
    // starting counts, and the other channel must not move at all.
    const int before = on.OneShotCount(), otherBefore = off.OneShotCount();
    std::set<float> pitches;
    for (int i = 0; i < 20; ++i) {
      cue.play();
      ASSERT_EQ(on.LastOneShot().clip, SoundBank::Get(cue.clip));
      pitches.insert(on.LastOneShot().pitch);
      if (cue.pitched) {
        EXPECT_GE(on.LastOneShot().pitch, 0.8f);
        EXPECT_LE(on.LastOneShot().pitch, 1.2f);
      } else {
        EXPECT_FLOAT_EQ(on.LastOneShot().pitch, 1.0f);
      }
    }
    EXPECT_EQ(on.OneShotCount(), before + 20);
    EXPECT_EQ(off.OneShotCount(), otherBefore);
    if (cue.pitched) {
      // Twenty random floats are nearly all distinct, so more than five different values is a
      // loose bound that a fixed pitch still fails.
      EXPECT_GT(pitches.size(), 5u) << "pitch is not random";
    }
  }

  // Arrays: uniform picks reach every variant.
  const std::pair<void (*)(), std::vector<SoundId>> arrays[] = {
      {AudioManager::PlayArrowHitNothing,
       {SoundId::ArrowHitNothing1, SoundId::ArrowHitNothing2, SoundId::ArrowHitNothing3}},
      {AudioManager::PlayBowStrech, {SoundId::BowStretch1, SoundId::BowStretch2, SoundId::BowStretch3}},
  };
  for (const auto& [play, ids] : arrays) {
    std::set<const engine::AudioClip*> heard;
    // With three equally likely variants, the chance that 60 picks miss one of them is about 3 *
    // (2/3)^60, below one in ten billion.
    for (int i = 0; i < 60; ++i) {
      play();
      heard.insert(m.sfxSource->LastOneShot().clip.get());
    }
    std::set<const engine::AudioClip*> expected;
    for (SoundId id : ids) expected.insert(SoundBank::Get(id).get());
    // Compares clips by address, which works because the bank hands out the same cached clip for
    // an id.
    EXPECT_EQ(heard, expected);
  }

  // A clip set on the manager replaces the bank's.
  m.errorClip = engine::AudioClip::FromFloat("custom", std::vector<float>(100, 0.1f), 1, 44100);
  AudioManager::PlayError();
  EXPECT_EQ(m.sfxSource->LastOneShot().clip, m.errorClip);
}

TEST_F(AudioManagerTest, HapticCueOnlyWhileVibrationIsOn) {
  Make();
  AudioManager::PlayButtonClick();
  EXPECT_TRUE(haptics.impacts.empty());
  haptics.SetActive(true);
  AudioManager::PlayButtonClick();
  AudioManager::PlayCoin();
  // Exactly one entry: the click made while haptics were off left nothing behind, and the coin has
  // no haptic cue.
  EXPECT_EQ(haptics.impacts, std::vector<platform::HapticType>{platform::HapticType::Soft});
}

TEST_F(AudioManagerTest, CoinChainRisesResetsAndMergesSimultaneousCoins) {
  AudioManager& m = Make();
  AudioSource& src = *m.sfxSourcePitch;
  for (int i = 0; i < 10; ++i) {
    AudioManager::PlayCollectCoin();
    // Each coin in the chain adds 0.075, so the tenth plays at 0.8 + 9 * 0.075 = 1.475.
    EXPECT_NEAR(src.LastOneShot().pitch, 0.8f + 0.075f * static_cast<float>(i), 1e-4f) << i;
    EXPECT_EQ(src.LastOneShot().clip, SoundBank::Get(SoundId::Coin));
    now += 0.1;
  }
  EXPECT_EQ(src.OneShotCount(), 10);
  // Together with the 0.1 added at the end of the loop, the gap is 1.6 s, long enough to start the
  // chain again at 0.8.
  now += 1.5;
  AudioManager::PlayCollectCoin();
  EXPECT_NEAR(src.LastOneShot().pitch, 0.8f, 1e-5f);
  now += 0.02;  // same instant: one sound, state untouched
  AudioManager::PlayCollectCoin();
  EXPECT_EQ(src.OneShotCount(), 11);
  now += 0.04;  // 0.06 s since the last audible one
  AudioManager::PlayCollectCoin();
  // One step above 0.8. The merged coin neither raised the pitch, which would give 0.95 here, nor
  // restarted the gap.
  EXPECT_NEAR(src.LastOneShot().pitch, 0.875f, 1e-5f);
  for (int i = 0; i < 30; ++i) {
    now += 0.1;
    AudioManager::PlayCollectCoin();
  }
  // Without the cap, 30 more steps would reach 0.875 + 30 * 0.075 = 3.125; the limit of 2 is met
  // after 15.
  EXPECT_FLOAT_EQ(src.LastOneShot().pitch, 2.0f);  // capped
}

TEST_F(AudioManagerTest, MusicFadesRunOnUnscaledTime) {
  AudioManager& m = Make();
  engine::AudioVoice& music = m.musicSource->voice();
  // At quarter speed, a 0.2 s fade on game time would need 0.8 s of real time, so the frame counts
  // below tell the two clocks apart.
  engine::Time::SetTimeScale(0.25f);
  AudioManager::PlayNewSong();
  ASSERT_TRUE(music.IsPlaying());
  EXPECT_TRUE(music.Loop());
  const engine::ClipRef song = music.Clip();
  // Either song may be picked, so the test accepts both and remembers which one it got.
  EXPECT_TRUE(song == SoundBank::Get(SoundId::MusicMenu) || song == SoundBank::Get(SoundId::MusicLevel));
  AudioManager::PlayNewSong();  // already playing: nothing changes
  EXPECT_EQ(music.Clip(), song);

  AudioManager::StopSong();
  world.Frames(6);  // 0.1 s real time
  EXPECT_GT(music.Volume(), 0.0f);
  EXPECT_LT(music.Volume(), 0.5f);
  EXPECT_TRUE(music.IsPlaying());
  world.Frames(7);  // past 0.2 s real time (0.05 s of game time)
  EXPECT_FLOAT_EQ(music.Volume(), 0.0f);
  EXPECT_FALSE(music.IsPlaying());

  AudioManager::PlayNewSong();  // fades back in from silence
  EXPECT_TRUE(music.IsPlaying());
  // Thirteen frames at 60 per second are about 0.217 s, just past the 0.2 s fade.
  world.Frames(13);
  EXPECT_FLOAT_EQ(music.Volume(), 0.5f);

  AudioManager::PauseSong(false);
  // Paused at once, with no frame run since the call.
  EXPECT_TRUE(music.IsPaused());
  // Brings the volume to its end value without running any frames.
  AudioManager::CompleteSongFade();
  EXPECT_FLOAT_EQ(music.Volume(), 0.0f);
  AudioManager::UnpauseSong();
  EXPECT_TRUE(music.IsPlaying());
  world.Frames(13);
  EXPECT_FLOAT_EQ(music.Volume(), 0.5f);
  AudioManager::PauseSong();
  AudioManager::UnpauseSong();  // replaces the pause fade, so the song is not paused after it
  // Long enough for the pause fade to have finished and paused the song, had it survived.
  world.Frames(13);
  EXPECT_TRUE(music.IsPlaying());
  // The time scale is global, so it is put back for later tests.
  engine::Time::SetTimeScale(1.0f);
}

// Make is not called, so Instance stays null from SetUp. The play and song calls must return
// without a source to act on, and the volume must still be kept and read back with no manager
// present.
TEST_F(AudioManagerTest, OperationsWithoutAManagerAreSafe) {
  AudioManager::PlayCoin();
  AudioManager::PlayCollectCoin();
  AudioManager::PlayNewSong();
  AudioManager::StopSong();
  AudioManager::CompleteSongFade();
  AudioManager::SetSFXVolume(0.7f);
  EXPECT_FLOAT_EQ(AudioManager::GetSFXVolume(), 0.7f);
}

}  // namespace
}  // namespace game
