#pragma once
// RIFF/WAVE output of a clip as 16-bit PCM, for rendering synthesized sounds to files.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"

namespace engine {

/// The whole file in memory. Empty (no header either) when the clip has no valid format (a channel
/// count other than 1 or 2 or a sample rate of 0) or exceeds the 4 GiB of RIFF sizes. A valid clip
/// without samples gives a 44-byte file.
std::vector<std::uint8_t> EncodeWav(const AudioClip& clip);

/// False, with `error` set when given, when the clip has no valid format or the file cannot be written.
bool WriteWav(const std::string& path, const AudioClip& clip, std::string* error = nullptr);

}  // namespace engine
