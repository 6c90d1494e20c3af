#pragma once
// Measured widths of text lines, kept beside the rasterised lines: shaping a line costs far more
// than drawing its cached texture, and labels are measured again every frame they are drawn.
// Fixed capacity, set-associative: a slot keeps its string's storage when it is reused, so a warm
// cache measures changing texts without allocating (lines up to kReservedChars long).
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class TextSizeCache {
 public:
  static constexpr int kSets = 128;
  static constexpr int kWays = 4;
  static constexpr int kCapacity = kSets * kWays;
  static constexpr std::size_t kReservedChars = 48;

  TextSizeCache();

  /// Width in pixels of `text` in the font (set, bold, pixel size), or -1 when not cached. A hit
  /// becomes the most recently used line of its set.
  int Find(std::string_view text, int fontSet, bool bold, int pixelSize);
  /// Replaces the least recently used line of the set the key falls into.
  void Insert(std::string_view text, int fontSet, bool bold, int pixelSize, int width);
  void Clear();
  int Count() const;

 private:
  struct Slot {
    std::string text;
    std::size_t hash = 0;
    int fontSet = 0, pixelSize = 0, width = 0;
    bool bold = false, used = false;
    std::uint32_t lastUse = 0;
  };
  static std::size_t Hash(std::string_view text, int fontSet, bool bold, int pixelSize);
  Slot* Lookup(std::size_t hash, std::string_view text, int fontSet, bool bold, int pixelSize);

  std::array<Slot, kCapacity> slots_;
  std::uint32_t clock_ = 0;
};

}  // namespace engine
