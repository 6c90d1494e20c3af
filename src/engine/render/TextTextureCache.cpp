#include "engine/render/TextTextureCache.hpp"

#include <SDL.h>

#include <functional>

namespace engine {
namespace {

std::size_t EntryBytes(const TextTextureCache::Entry& e) {
  return static_cast<std::size_t>(e.width) * static_cast<std::size_t>(e.height) * (e.pixels ? 8 : 4);
}

void Free(TextTextureCache::Entry& e) {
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
    : maxEntries_(maxEntries < 1 ? 1 : maxEntries), maxBytes_(maxBytes) {}

TextTextureCache::~TextTextureCache() { Clear(); }

const TextTextureCache::Entry* TextTextureCache::Find(const TextKey& key) {
  auto it = index_.find(key);
  if (it == index_.end()) return nullptr;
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
  while (!order_.empty() &&
         (Count() >= maxEntries_ || (bytes_ + EntryBytes(entry) > maxBytes_)))
    EvictOldest();
  order_.push_front(Node{std::string(key.text), key, entry});
  Node& node = order_.front();
  node.key.text = node.text;
  index_.emplace(node.key, order_.begin());
  bytes_ += EntryBytes(entry);
  return &node.entry;
}

void TextTextureCache::EvictOldest() {
  Node& node = order_.back();
  index_.erase(node.key);
  bytes_ -= EntryBytes(node.entry);
  Free(node.entry);
  order_.pop_back();
}

void TextTextureCache::Clear() {
  for (Node& node : order_) Free(node.entry);
  order_.clear();
  index_.clear();
  bytes_ = 0;
}

}  // namespace engine
