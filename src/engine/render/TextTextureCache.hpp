#pragma once
// Rasterised text lines, kept so that a label drawn every frame is rasterised once. Glyphs are
// stored white and tinted by colour mod when drawn, so a colour or alpha tween does not
// re-rasterise. Bounded by entry count and by texture bytes, least recently used out first. The
// entries' nodes are made up front and recycled, so a full cache takes new lines without
// allocating (lines up to kReservedChars long).
#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct SDL_Texture;
struct SDL_Surface;

namespace engine {

/// What a cached texture shows: the glyph fill, the outline ring font, or a blurred fill (shadow).
enum class TextLayerKind : std::uint8_t { Fill, Outline, Blur };

struct TextKey {
  std::string_view text;
  int fontSet = 0;
  bool bold = false;
  int pixelSize = 0;
  TextLayerKind kind = TextLayerKind::Fill;
  int effect = 0;  ///< outline thickness or blur radius, pixels
  bool operator==(const TextKey&) const = default;
};

class TextTextureCache {
 public:
  struct Entry {
    SDL_Texture* texture = nullptr;  // owned by the cache
    int width = 0, height = 0;
    /// The same pixels (ARGB8888) where the backend draws turned and scaled copies itself; owned.
    SDL_Surface* pixels = nullptr;
    /// A line in a shared atlas (not owned): its place there, and the atlas generation it was
    /// composed in (a later generation has drawn over it).
    bool inAtlas = false;
    int atlasX = 0, atlasY = 0;
    std::uint32_t atlasGeneration = 0;
  };
  static constexpr std::size_t kReservedChars = 48;

  explicit TextTextureCache(int maxEntries = 512, std::size_t maxBytes = std::size_t{64} << 20);
  ~TextTextureCache();
  TextTextureCache(const TextTextureCache&) = delete;
  TextTextureCache& operator=(const TextTextureCache&) = delete;

  /// Null on a miss; a hit becomes the most recently used entry.
  const Entry* Find(const TextKey& key);
  /// Takes ownership of entry.texture and entry.pixels (even when it replaces nothing) and evicts as needed; the
  /// returned entry stays valid until the next Insert or Clear.
  const Entry* Insert(const TextKey& key, Entry entry);
  void Clear();

  int Count() const { return static_cast<int>(order_.size()); }
  std::size_t Bytes() const { return bytes_; }

 private:
  struct Node {
    std::string text;  // owns the characters the map's key views point at
    TextKey key;
    Entry entry;
  };
  struct Hash {
    std::size_t operator()(const TextKey& k) const;
  };
  using Index = std::unordered_map<TextKey, std::list<Node>::iterator, Hash>;
  void EvictOldest();

  std::list<Node> order_;  // front = most recent; nodes never move, so their key views stay valid
  std::list<Node> spareNodes_;
  Index index_;
  std::vector<Index::node_type> spareKeys_;
  int maxEntries_;
  std::size_t maxBytes_;
  std::size_t bytes_ = 0;
};

}  // namespace engine
