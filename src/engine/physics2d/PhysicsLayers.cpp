/*
 * Keeps the layer names in one process-wide table and, in each matrix, a row of bits per layer
 * where bit b of row a means that layers a and b ignore each other.
 */
#include "engine/physics2d/PhysicsLayers.hpp"

namespace engine {

namespace {
std::array<std::string, kLayerCount>& Names() {
  static std::array<std::string, kLayerCount> names = [] {
    std::array<std::string, kLayerCount> n{};
    n[0] = "Default";
    return n;
  }();
  return names;
}
const std::string kEmpty;
}  // namespace

const std::string& LayerNames::Name(int layer) {
  if (!LayerCollisionMatrix::Valid(layer)) return kEmpty;
  return Names()[static_cast<size_t>(layer)];
}

int LayerNames::Find(std::string_view name) {
  // Unnamed layers hold an empty string, so an empty name would otherwise match the first of them.
  if (name.empty()) return -1;
  auto& n = Names();
  for (int i = 0; i < kLayerCount; ++i)
    if (n[static_cast<size_t>(i)] == name) return i;
  return -1;
}

void LayerNames::Set(int layer, std::string name) {
  if (LayerCollisionMatrix::Valid(layer)) Names()[static_cast<size_t>(layer)] = std::move(name);
}

void LayerNames::Reset() {
  auto& n = Names();
  n.fill(std::string{});
  n[0] = "Default";
}

bool LayerCollisionMatrix::SetIgnored(int a, int b, bool ignore) {
  if (!Valid(a) || !Valid(b)) return false;
  bool was = Ignored(a, b);
  if (was == ignore) return false;
  auto ua = static_cast<size_t>(a), ub = static_cast<size_t>(b);
  if (ignore) {
    // Collide reads only the row of its first argument, so both rows change together: ignoring 3
    // and 5 sets bit 5 of row 3 and bit 3 of row 5.
    ignored_[ua] |= 1u << b;
    ignored_[ub] |= 1u << a;
  } else {
    ignored_[ua] &= ~(1u << b);
    ignored_[ub] &= ~(1u << a);
  }
  return true;
}

}  // namespace engine
