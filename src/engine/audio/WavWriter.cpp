/*
 * Turns a clip into a RIFF/WAVE image, a 44-byte header followed by 16-bit samples. EncodeWav
 * builds it in memory and refuses a clip by returning an empty vector. WriteWav relies on that,
 * since an accepted clip gives at least the header, and then writes the bytes in one go.
 */
#include "engine/audio/WavWriter.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace engine {

namespace {

// Shifting out single bytes makes the result little-endian on any host: 0x1234 is stored as 34 12.
void PutU16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xff));
  out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
}
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  PutU16(out, v & 0xffff);
  PutU16(out, v >> 16);
}
void PutTag(std::vector<std::uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

std::vector<std::uint8_t> EncodeWav(const AudioClip& clip) {
  std::vector<std::uint8_t> out;
  if (clip.Channels() == 0 || clip.SampleRate() <= 0) return out;
  const std::vector<int16_t> pcm = clip.ToInt16();
  // The limit counts the header as well, so neither 36 + dataBytes nor 44 + dataBytes can wrap in
  // 32 bits.
  if (pcm.size() > (0xffffffffu - 44u) / 2u) return out;  // beyond the 32-bit RIFF sizes
  const std::uint32_t channels = static_cast<std::uint32_t>(clip.Channels());
  const std::uint32_t rate = static_cast<std::uint32_t>(clip.SampleRate());
  const std::uint32_t blockAlign = channels * 2;
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  // This size leaves out the tag and the size field itself, 8 of the 44 header bytes: 400 bytes of
  // samples give 436.
  PutU32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutU32(out, 16);  // PCM format chunk size
  PutU16(out, 1);   // PCM
  PutU16(out, channels);
  PutU32(out, rate);
  PutU32(out, rate * blockAlign);  // bytes per second
  PutU16(out, blockAlign);
  PutU16(out, 16);  // bits per sample
  PutTag(out, "data");
  PutU32(out, dataBytes);
  for (int16_t s : pcm) PutU16(out, static_cast<std::uint16_t>(s));  // little-endian, two's complement
  return out;
}

bool WriteWav(const std::string& path, const AudioClip& clip, std::string* error) {
  const std::vector<std::uint8_t> bytes = EncodeWav(clip);
  if (bytes.empty()) {
    if (error) *error = "clip '" + clip.Name() + "' has no valid sample format or is too long for WAV";
    return false;
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (file) file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes what is still buffered, so a late write error shows in the stream state tested
  // next.
  if (file) file.close();
  if (!file) {
    if (error) *error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace engine
