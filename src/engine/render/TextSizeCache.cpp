/*
 * Remembers line widths in sets of kWays slots. The hash of text and font picks the set, Lookup
 * compares the slots in it, and Find and Insert stamp the slot they touch from a shared clock.
 * Those stamps decide which line Insert overwrites when its set is full.
 */
#include "engine/render/TextSizeCache.hpp"

#include <functional>

namespace engine {

TextSizeCache::TextSizeCache() {
  for (Slot& s : slots_) s.text.reserve(kReservedChars);
}

std::size_t TextSizeCache::Hash(std::string_view text, int fontSet, bool bold, int pixelSize) {
  std::size_t h = std::hash<std::string_view>{}(text);
  std::size_t rest = (static_cast<std::size_t>(fontSet) * 1000003u) ^ (static_cast<std::size_t>(pixelSize) << 8) ^
                     (static_cast<std::size_t>(bold) << 31);
  return h ^ (rest + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}

TextSizeCache::Slot* TextSizeCache::Lookup(std::size_t hash, std::string_view text, int fontSet, bool bold,
                                           int pixelSize) {
  Slot* set = &slots_[(hash % kSets) * kWays];
  for (int i = 0; i < kWays; ++i) {
    Slot& s = set[i];
    // The hash is compared first to avoid most string compares; the full key still decides, since
    // different lines can share a hash.
    if (s.used && s.hash == hash && s.fontSet == fontSet && s.bold == bold && s.pixelSize == pixelSize &&
        s.text == text)
      return &s;
  }
  return nullptr;
}

int TextSizeCache::Find(std::string_view text, int fontSet, bool bold, int pixelSize) {
  Slot* s = Lookup(Hash(text, fontSet, bold, pixelSize), text, fontSet, bold, pixelSize);
  if (!s) return -1;
  s->lastUse = ++clock_;
  return s->width;
}

void TextSizeCache::Insert(std::string_view text, int fontSet, bool bold, int pixelSize, int width) {
  std::size_t hash = Hash(text, fontSet, bold, pixelSize);
  Slot* s = Lookup(hash, text, fontSet, bold, pixelSize);
  if (!s) {
    Slot* set = &slots_[(hash % kSets) * kWays];
    s = set;
    // Stops at the first free slot, otherwise keeps the smallest stamp: stamps 7, 3, 9, 5 choose
    // the second slot.
    for (int i = 0; i < kWays && s->used; ++i)
      if (!set[i].used || set[i].lastUse < s->lastUse) s = &set[i];
    s->text.assign(text);
    s->hash = hash;
    s->fontSet = fontSet;
    s->bold = bold;
    s->pixelSize = pixelSize;
    s->used = true;
  }
  s->width = width;
  s->lastUse = ++clock_;
}

void TextSizeCache::Clear() {
  for (Slot& s : slots_) {
    // Insert looks at used before lastUse, so old stamps can stay.
    s.used = false;
    s.text.clear();
  }
}

int TextSizeCache::Count() const {
  int n = 0;
  for (const Slot& s : slots_) n += s.used;
  return n;
}

}  // namespace engine
