#pragma once
// --sound-check: plays every sound cue of the audio manager in turn (its name on stdout), then
// each music loop for a few seconds, and returns the exit code. On a real device it runs in real
// time; on the null device (headless) it steps frames as fast as they go and only prints.
namespace engine {
class AudioDevice;
class Engine;
}  // namespace engine

namespace app {

int RunSoundCheck(engine::Engine& engine, engine::AudioDevice& device);

}  // namespace app
