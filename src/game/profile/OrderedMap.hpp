#pragma once
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

/// String-keyed map that enumerates in the order keys were first added (the profile's stored
/// order). References to values stay valid while other keys are added, because item managers
/// hold on to their record inside the profile. There is no removal.
template <typename V>
class OrderedMap {
 public:
  using value_type = std::pair<const std::string, V>;

  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = OrderedMap::value_type;
    using difference_type = std::ptrdiff_t;
    using pointer = const value_type*;
    using reference = const value_type&;
    const_iterator() = default;
    reference operator*() const { return **it_; }
    pointer operator->() const { return *it_; }
    const_iterator& operator++() { ++it_; return *this; }
    const_iterator operator++(int) { auto old = *this; ++it_; return old; }
    bool operator==(const const_iterator&) const = default;

   private:
    friend class OrderedMap;
    explicit const_iterator(typename std::vector<value_type*>::const_iterator it) : it_(it) {}
    typename std::vector<value_type*>::const_iterator it_;
  };

  OrderedMap() = default;
  OrderedMap(std::initializer_list<std::pair<std::string, V>> entries) {
    for (const auto& [key, value] : entries) Add(key, value);
  }
  OrderedMap(const OrderedMap& other) { CopyFrom(other); }
  OrderedMap& operator=(const OrderedMap& other) {
    if (this != &other) {
      entries_.clear();
      order_.clear();
      CopyFrom(other);
    }
    return *this;
  }
  // Moving a std::map hands its nodes over, so the stored node pointers stay valid.
  OrderedMap(OrderedMap&&) noexcept = default;
  OrderedMap& operator=(OrderedMap&&) noexcept = default;

  std::size_t size() const { return order_.size(); }
  bool empty() const { return order_.empty(); }
  bool Contains(std::string_view key) const { return entries_.find(key) != entries_.end(); }

  V* Find(std::string_view key) {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
  }
  const V* Find(std::string_view key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
  }

  /// The value under `key`; a default value is appended first when the key is new.
  V& operator[](std::string_view key) { return Add(std::string(key), V{}).first; }

  /// Appends `key` with `value` when the key is new; an existing value is left unchanged.
  /// Returns the stored value and whether it was added.
  std::pair<V&, bool> Add(std::string key, V value) {
    auto [it, added] = entries_.try_emplace(std::move(key), std::move(value));
    if (added) order_.push_back(&*it);
    return {it->second, added};
  }

  const_iterator begin() const { return const_iterator(order_.begin()); }
  const_iterator end() const { return const_iterator(order_.end()); }

  /// Equal when the same entries appear in the same order.
  bool operator==(const OrderedMap& other) const {
    if (size() != other.size()) return false;
    for (std::size_t i = 0; i < order_.size(); ++i) {
      if (!(*order_[i] == *other.order_[i])) return false;
    }
    return true;
  }

 private:
  void CopyFrom(const OrderedMap& other) {
    for (const value_type* entry : other.order_) Add(entry->first, entry->second);
  }

  std::map<std::string, V, std::less<>> entries_;
  std::vector<value_type*> order_;  // nodes of entries_, in insertion order
};

}  // namespace game
