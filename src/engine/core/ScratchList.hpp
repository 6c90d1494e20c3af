#pragma once
// Reusable scratch vectors for walks that run hooks: a hook may start another walk of the same
// kind, so each nesting level takes its own list. Lists keep their room between uses, so steady
// walks allocate nothing. Main thread only.
#include <deque>
#include <vector>

namespace engine {

template <class T, class Tag = void>
class ScratchList {
 public:
  ScratchList() : list_(Take()) { list_.clear(); }
  ~ScratchList() {
    list_.clear();
    --Depth();
  }
  ScratchList(const ScratchList&) = delete;
  ScratchList& operator=(const ScratchList&) = delete;

  std::vector<T>& get() { return list_; }

 private:
  static std::size_t& Depth() {
    static std::size_t depth = 0;
    return depth;
  }
  static std::vector<T>& Take() {
    // A deque: lists handed out stay where they are when deeper levels are added.
    static std::deque<std::vector<T>> lists;
    std::size_t& depth = Depth();
    if (lists.size() <= depth) lists.emplace_back();
    return lists[depth++];
  }
  std::vector<T>& list_;
};

}  // namespace engine
