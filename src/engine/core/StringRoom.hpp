#pragma once
// Room for a string under a key a store does not hold yet: the map node is made ahead, with the
// text's room, and kept aside, so the key does not exist (HasKey, the saved file) until it is
// first set; that set moves the node into the store's map without a heap block.
#include <cstddef>
#include <map>
#include <string>

namespace engine {

class StringRoom {
 public:
  using Map = std::map<std::string, std::string>;

  /// Room for `bytes` under `key`: in the string `strings` holds there, or in a node kept aside.
  void Reserve(Map& strings, const std::string& key, std::size_t bytes) {
    if (auto it = strings.find(key); it != strings.end()) {
      it->second.reserve(bytes);
      return;
    }
    spare_[key].reserve(bytes);
  }

  /// strings[key] = value, in the string already there or in the room kept for the key.
  void Set(Map& strings, const std::string& key, const std::string& value) {
    if (auto it = strings.find(key); it != strings.end()) {
      it->second = value;
      return;
    }
    if (auto node = spare_.extract(key)) {
      node.mapped() = value;
      strings.insert(std::move(node));
      return;
    }
    strings.emplace(key, value);
  }

 private:
  Map spare_;
};

}  // namespace engine
