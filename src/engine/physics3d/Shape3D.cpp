/*
 * Keeps one program-wide list of enabled shapes, in which each shape remembers its own slot, so
 * leaving the list needs no search.
 */
#include "engine/physics3d/Shape3D.hpp"

namespace engine {

namespace {
std::vector<Shape3D*>& List() {
  static std::vector<Shape3D*> list;
  return list;
}
}  // namespace

const std::vector<Shape3D*>& Shape3D::Enabled() { return List(); }

void Shape3D::Fields(FieldVisitor& v) {
  v("shape", shape);
  v("size", size, kExtentRange);
  v("offset", offset, kCoordinateRange);
  v("color", color);
  v("waveHeight", waveHeight, FieldRange{0.0f, 10.0f});
}

void Shape3D::OnEnable() {
  if (listIndex_ >= 0) return;
  listIndex_ = static_cast<int>(List().size());
  List().push_back(this);
}

void Shape3D::OnDisable() {
  auto& list = List();
  int i = listIndex_;
  if (i < 0 || i >= static_cast<int>(list.size()) || list[static_cast<size_t>(i)] != this) return;
  // The last shape moves into the freed slot and learns its new index before the pop: removing
  // slot 1 of 4 moves slot 3 there.
  list[static_cast<size_t>(i)] = list.back();
  list[static_cast<size_t>(i)]->listIndex_ = i;
  list.pop_back();
  listIndex_ = -1;
}

}  // namespace engine
