/*
 * Keeps rasterised lines in a list ordered by use, with a hash index from key to list node. Insert
 * evicts from the back until count and bytes allow the new entry, then takes a list node and an
 * index node from the spares; EvictOldest puts both back. Find and Insert move the touched node to
 * the front.
 */
#include "engine/render/TextTextureCache.hpp"

#include <SDL.h>

#include <functional>
#include <iterator>

namespace engine {
namespace {

std::size_t EntryBytes(const TextTextureCache::Entry& e) {
  if (e.inAtlas) return 0;  // the atlas is counted once, by its owner
  // Four bytes a pixel, doubled when a surface copy exists: 100 x 20 counts 8000 or 16000.
  return static_cast<std::size_t>(e.width) * static_cast<std::size_t>(e.height) * (e.pixels ? 8 : 4);
}

void Free(TextTextureCache::Entry& e) {
  if (e.inAtlas) {
    // The atlas owns this texture, so only the record is reset.
    e = {};
    return;
  }
  if (e.texture) SDL_DestroyTexture(e.texture);
  if (e.pixels) SDL_FreeSurface(e.pixels);
  e.texture = nullptr;
  e.pixels = nullptr;
}

}  // namespace

std::size_t TextTextureCache::Hash::operator()(const TextKey& k) const {
  std::size_t h = std::hash<std::string_view>{}(k.text);
  std::size_t rest = (static_cast<std::size_t>(k.fontSet) * 1000003u) ^ (static_cast<std::size_t>(k.pixelSize) << 8) ^
                     (static_cast<std::size_t>(k.effect) << 20) ^ (static_cast<std::size_t>(k.kind) << 28) ^
                     (static_cast<std::size_t>(k.bold) << 31);
  return h ^ (rest + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}

TextTextureCache::TextTextureCache(int maxEntries, std::size_t maxBytes)
    : maxEntries_(maxEntries < 1 ? 1 : maxEntries), maxBytes_(maxBytes) {
  // Every node the cache can hold, made now: list nodes with room for a line's characters, and
  // index nodes (made by inserting placeholder keys and taking them out again).
  index_.reserve(static_cast<std::size_t>(maxEntries_));
  spareKeys_.reserve(static_cast<std::size_t>(maxEntries_));
  for (int i = 0; i < maxEntries_; ++i) {
    spareNodes_.emplace_back();
    spareNodes_.back().text.reserve(kReservedChars);
    auto placed = index_.emplace(TextKey{.text = {}, .pixelSize = -1 - i}, spareNodes_.end());
    spareKeys_.push_back(index_.extract(placed.first));
  }
}

TextTextureCache::~TextTextureCache() { Clear(); }

const TextTextureCache::Entry* TextTextureCache::Find(const TextKey& key) {
  auto it = index_.find(key);
  if (it == index_.end()) return nullptr;
  // Splicing relinks the node without moving it, so the iterator in the index stays valid.
  order_.splice(order_.begin(), order_, it->second);
  return &it->second->entry;
}

const TextTextureCache::Entry* TextTextureCache::Insert(const TextKey& key, Entry entry) {
  if (auto it = index_.find(key); it != index_.end()) {
    Node& old = *it->second;
    bytes_ -= EntryBytes(old.entry);
    Free(old.entry);
    old.entry = entry;
    bytes_ += EntryBytes(entry);
    order_.splice(order_.begin(), order_, it->second);
    return &old.entry;
  }
  // An entry larger than maxBytes_ empties the cache and is still stored, since the loop ends when
  // nothing is left to evict.
  while (!order_.empty() &&
         (Count() >= maxEntries_ || (bytes_ + EntryBytes(entry) > maxBytes_)))
    EvictOldest();
  if (spareNodes_.empty()) spareNodes_.emplace_back();
  order_.splice(order_.begin(), spareNodes_, spareNodes_.begin());
  Node& node = order_.front();
  node.text.assign(key.text);
  node.key = key;
  // Copying the key brought along the caller's view; it must point at the node's own characters
  // before the index takes it.
  node.key.text = node.text;
  node.entry = entry;
  if (spareKeys_.empty()) {
    index_.emplace(node.key, order_.begin());
  } else {
    Index::node_type handle = std::move(spareKeys_.back());
    spareKeys_.pop_back();
    // The key of an extracted node may be changed, which lets it be reused for another line.
    handle.key() = node.key;
    handle.mapped() = order_.begin();
    index_.insert(std::move(handle));
  }
  bytes_ += EntryBytes(entry);
  return &node.entry;
}

void TextTextureCache::EvictOldest() {
  Node& node = order_.back();
  // The index node comes out while node.text still holds the characters that hashing and comparing
  // read.
  if (auto it = index_.find(node.key); it != index_.end()) spareKeys_.push_back(index_.extract(it));
  bytes_ -= EntryBytes(node.entry);
  Free(node.entry);
  spareNodes_.splice(spareNodes_.begin(), order_, std::prev(order_.end()));
}

void TextTextureCache::Clear() {
  while (!order_.empty()) EvictOldest();
  bytes_ = 0;
}

}  // namespace engine
