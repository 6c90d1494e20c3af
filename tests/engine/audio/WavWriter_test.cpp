/*
 * Checks the WAV encoder by reading its bytes back by hand: a clip is written to a file or encoded
 * in memory, and the small helpers pick header fields and samples out of the result at known
 * offsets. The tests that touch the disk work in a folder made for each test and removed after it.
 * Refused input is covered too, where the error text and the absence of a file both count.
 */
#include "engine/audio/WavWriter.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

namespace engine {
namespace {

// Low byte first, so 0x22 0x56 reads as 0x5622 = 22050. The value is unsigned; callers cast it to
// int16_t to get a sample's sign back.
std::uint32_t U16(const std::vector<std::uint8_t>& b, std::size_t at) { return b[at] | (b[at + 1] << 8); }
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) { return U16(b, at) | (U16(b, at + 2) << 16); }
std::string Tag(const std::vector<std::uint8_t>& b, std::size_t at) { return std::string(b.begin() + at, b.begin() + at + 4); }

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class WavWriterTest : public testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep test runs that go on side by side out of each other's folder.
    dir_ = std::filesystem::temp_directory_path() /
           ("blinkbow_wav_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_F(WavWriterTest, StereoClipRoundTripsThroughFile) {
  const std::vector<int16_t> samples{0, -1, 32767, -32768, 1234, -4321};
  const ClipRef clip = AudioClip::FromInt16("stereo", samples, 2, 22050);
  const auto path = dir_ / "stereo.wav";
  std::string error;
  ASSERT_TRUE(WriteWav(path.string(), *clip, &error)) << error;

  const std::vector<std::uint8_t> b = ReadFile(path);
  // 44 header bytes and 6 samples of 2 bytes make 56, so the RIFF size at offset 4 is 48.
  ASSERT_EQ(b.size(), 44u + samples.size() * 2);
  EXPECT_EQ(Tag(b, 0), "RIFF");
  EXPECT_EQ(U32(b, 4), b.size() - 8);
  EXPECT_EQ(Tag(b, 8), "WAVE");
  EXPECT_EQ(Tag(b, 12), "fmt ");
  EXPECT_EQ(U32(b, 16), 16u);
  EXPECT_EQ(U16(b, 20), 1u);            // PCM
  EXPECT_EQ(U16(b, 22), 2u);            // channels
  EXPECT_EQ(U32(b, 24), 22050u);        // sample rate
  // 22050 frames a second, each of 2 channels times 2 bytes: 88200.
  EXPECT_EQ(U32(b, 28), 22050u * 4u);   // byte rate
  EXPECT_EQ(U16(b, 32), 4u);            // block align
  EXPECT_EQ(U16(b, 34), 16u);           // bits per sample
  EXPECT_EQ(Tag(b, 36), "data");
  EXPECT_EQ(U32(b, 40), samples.size() * 2);
  for (std::size_t i = 0; i < samples.size(); ++i)
    EXPECT_EQ(static_cast<int16_t>(U16(b, 44 + 2 * i)), samples[i]) << "sample " << i;
}

TEST_F(WavWriterTest, FloatMonoClipIsWrittenAs16Bit) {
  const ClipRef clip = AudioClip::FromFloat("mono", {0.5f, -1.0f, 2.0f}, 1, 8000);
  const std::vector<std::uint8_t> b = EncodeWav(*clip);
  ASSERT_EQ(b.size(), 50u);
  EXPECT_EQ(U16(b, 22), 1u);
  EXPECT_EQ(U32(b, 28), 16000u);
  EXPECT_EQ(U16(b, 32), 2u);
  // 0.5 * 32767 = 16383.5 rounds up to 16384; -1 gives -32767, not -32768; and 2.0 is clamped to
  // full scale.
  EXPECT_EQ(static_cast<int16_t>(U16(b, 44)), 16384);
  EXPECT_EQ(static_cast<int16_t>(U16(b, 46)), -32767);
  EXPECT_EQ(static_cast<int16_t>(U16(b, 48)), 32767);
}

TEST_F(WavWriterTest, BadClipsAndPathsFailWithAReason) {
  // A clip without samples is still valid and gives the bare header.
  EXPECT_EQ(EncodeWav(*AudioClip::FromInt16("silent", {}, 1, 44100)).size(), 44u);

  std::string error;
  // A sample rate of 0 is refused before a file appears, and the error names the clip.
  EXPECT_FALSE(WriteWav((dir_ / "rate.wav").string(), *AudioClip::FromInt16("norate", {1, 2}, 1, 0), &error));
  EXPECT_NE(error.find("norate"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "rate.wav"));

  error.clear();
  const ClipRef ok = AudioClip::FromInt16("ok", {1, 2}, 1, 8000);
  // The writer does not create the parent folder, so this path cannot be opened.
  EXPECT_FALSE(WriteWav((dir_ / "missing" / "x.wav").string(), *ok, &error));
  EXPECT_NE(error.find("cannot write"), std::string::npos);
}

}  // namespace
}  // namespace engine
