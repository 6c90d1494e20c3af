// The device on OpenAL Soft: one context, one source per voice plus the one-shot pool (made and
// played once, silently, with the device), and one buffer per clip, made when the clip is
// preloaded or first played and freed once the clip is gone.
#include <AL/al.h>
#include <AL/alc.h>
#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

#include <cstdlib>
#include <string>
#include <unordered_map>

#include "engine/audio/AudioDevice.hpp"

namespace engine {

namespace {

#ifndef __EMSCRIPTEN__
void SilentAlsaError(const char*, int, const char*, int, const char*, ...) {}

// With no sound card, the ALSA library itself prints a dozen lines while OpenAL Soft probes it,
// beside OpenAL Soft's own log. A silent handler in the library OpenAL will load keeps the console
// clean; the handler is process-wide, which is fine as nothing else here talks to ALSA. Skipped
// when the user asked for OpenAL logs.
void QuietAlsaErrors() {
  const char* level = std::getenv("ALSOFT_LOGLEVEL");
  if (level && std::string(level) != "0") return;
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_GLOBAL);  // never closed: OpenAL shares it
  if (!alsa) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&SilentAlsaError);
}
#else
void QuietAlsaErrors() {}  // the browser's OpenAL is WebAudio: no ALSA to quiet
#endif

class OpenAlAudioDevice;

class AlChannel final : public AudioChannel {
 public:
  AlChannel(OpenAlAudioDevice& device, ALuint source) : device_(device), source_(source) {}
  ~AlChannel() override;
  void Start(const ClipRef& clip, bool loop) override;
  void Stop() override;
  void StopKeepingClip() override;
  const AudioClip* Attached() const override { return clip_.get(); }
  void Pause() override;
  void Resume() override;
  void SetGain(float gain) override;
  void SetPitch(float pitch) override;
  void SetLoop(bool loop) override;
  State GetState() const override;
  float Time() const override;

 private:
  OpenAlAudioDevice& device_;
  ALuint source_;
  ClipRef clip_;  // holds the clip, and so its cached buffer, while attached to the source
};

class OpenAlAudioDevice final : public AudioDevice {
 public:
  // The one-shot sources are made with the device: OpenAL allocates inside alGenSources, which
  // would otherwise happen in the frame that first plays a sound effect.
  OpenAlAudioDevice(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
    Bind();
    const ALshort silence[4] = {};
    alGenBuffers(1, &silence_);
    alBufferData(silence_, AL_FORMAT_MONO16, silence, sizeof silence, 44100);
    MakeOneShotRoom();
  }
  ~OpenAlAudioDevice() override {
    Bind();
    DetachAll();
    for (auto& [id, cached] : buffers_) alDeleteBuffers(1, &cached.buffer);
    alDeleteBuffers(1, &silence_);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
  }
  bool IsNull() const override { return false; }
  void Preload(const ClipRef& clip) override {
    if (clip) BufferFor(*clip, clip);
  }

  /// Every AL call goes through the current context; tests may hold more than one device.
  void Bind() const {
    if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
  }

  /// 0 when the clip cannot be uploaded.
  ALuint BufferFor(const AudioClip& clip, const ClipRef& ref) {
    auto it = buffers_.find(clip.Id());
    if (it != buffers_.end()) return it->second.buffer;
    if (clip.IsEmpty()) return 0;
    Bind();
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) return 0;
    const std::vector<int16_t> pcm = clip.ToInt16();
    const ALenum format = clip.Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(buffer, format, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), clip.SampleRate());
    if (alGetError() != AL_NO_ERROR) {
      alDeleteBuffers(1, &buffer);
      return 0;
    }
    buffers_.emplace(clip.Id(), Cached{ref, buffer});
    return buffer;
  }

 protected:
  std::unique_ptr<AudioChannel> CreateChannel() override {
    Bind();
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return nullptr;
    // Game sounds are not positional: keep mono sources at the listener, without attenuation.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    // A source's first play allocates inside OpenAL: have it here, silent, rather than in play.
    alSourcef(source, AL_GAIN, 0.0f);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(silence_));
    alSourcePlay(source);
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    alSourcef(source, AL_GAIN, 1.0f);
    return std::make_unique<AlChannel>(*this, source);
  }
  void ApplyMasterVolume(float volume) override {
    Bind();
    alListenerf(AL_GAIN, volume);
  }
  void OnUpdate(float) override {
    // A clip still attached to a source is held by its channel, so an expired entry is unattached.
    for (auto it = buffers_.begin(); it != buffers_.end();) {
      if (it->second.clip.expired()) {
        Bind();
        alDeleteBuffers(1, &it->second.buffer);
        it = buffers_.erase(it);
      } else {
        ++it;
      }
    }
  }

 private:
  struct Cached {
    std::weak_ptr<const AudioClip> clip;
    ALuint buffer;
  };
  ALCdevice* device_;
  ALCcontext* context_;
  ALuint silence_ = 0;  // a few silent samples for the sources' first play
  std::unordered_map<std::uint64_t, Cached> buffers_;
};

AlChannel::~AlChannel() {
  device_.Bind();
  alSourceStop(source_);
  alSourcei(source_, AL_BUFFER, 0);
  alDeleteSources(1, &source_);
}

void AlChannel::Start(const ClipRef& clip, bool loop) {
  device_.Bind();
  alSourceStop(source_);
  const ALuint buffer = clip ? device_.BufferFor(*clip, clip) : 0;
  if (buffer == 0) {
    alSourcei(source_, AL_BUFFER, 0);
    clip_.reset();
    return;
  }
  if (clip_ != clip) alSourcei(source_, AL_BUFFER, static_cast<ALint>(buffer));
  clip_ = clip;
  alSourcei(source_, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  alSourcePlay(source_);
}

void AlChannel::Stop() {
  device_.Bind();
  alSourceStop(source_);
  alSourcei(source_, AL_BUFFER, 0);
  clip_.reset();
}

void AlChannel::StopKeepingClip() {
  device_.Bind();
  alSourceStop(source_);
}

void AlChannel::Pause() {
  if (GetState() == State::Playing) alSourcePause(source_);
}

void AlChannel::Resume() {
  if (GetState() == State::Paused) alSourcePlay(source_);
}

void AlChannel::SetGain(float gain) {
  device_.Bind();
  alSourcef(source_, AL_GAIN, gain);
}

void AlChannel::SetPitch(float pitch) {
  device_.Bind();
  alSourcef(source_, AL_PITCH, pitch);
}

void AlChannel::SetLoop(bool loop) {
  device_.Bind();
  alSourcei(source_, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

AudioChannel::State AlChannel::GetState() const {
  device_.Bind();
  ALint state = AL_STOPPED;
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  if (state == AL_PLAYING) return State::Playing;
  if (state == AL_PAUSED) return State::Paused;
  return State::Stopped;
}

float AlChannel::Time() const {
  if (GetState() == State::Stopped) return 0.0f;
  ALfloat seconds = 0.0f;
  alGetSourcef(source_, AL_SEC_OFFSET, &seconds);
  return seconds;
}

}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::OpenOpenAl() {
  // OpenAL Soft reads its log level once, at its first call; a value the user set wins.
  setenv("ALSOFT_LOGLEVEL", "0", 0);
  QuietAlsaErrors();
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) return nullptr;
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return nullptr;
  }
  return std::make_unique<OpenAlAudioDevice>(device, context);
}

}  // namespace engine
