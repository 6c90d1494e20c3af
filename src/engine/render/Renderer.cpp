#include "engine/render/Renderer.hpp"

#include <algorithm>

namespace engine {
namespace {
std::vector<Renderer*>& List() {
  // Room for a busy level made once, so a renderer woken in play (a pooled effect, an icon)
  // does not grow the list to a new high.
  static std::vector<Renderer*> list = [] {
    std::vector<Renderer*> room;
    room.reserve(2048);
    return room;
  }();
  return list;
}
std::uint64_t g_nextRenderer = 0;
std::uint64_t g_enabledVersion = 0;

void Unlist(Renderer* r) {
  auto& list = List();
  auto it = std::find(list.begin(), list.end(), r);
  if (it == list.end()) return;
  ++g_enabledVersion;
  *it = list.back();  // order does not matter here: the render system sorts
  list.pop_back();
}
}  // namespace

Renderer::Renderer() : creationIndex_(g_nextRenderer++) {}

Renderer::~Renderer() {
  if (listed_) Unlist(this);
}

void Renderer::Fields(FieldVisitor& v) {
  v("color", color);
  v("sortingLayer", sortingLayer);
  v("sortingOrder", sortingOrder);
}

void Renderer::OnEnable() {
  if (!listed_) {
    List().push_back(this);
    ++g_enabledVersion;
    listed_ = true;
  }
  OnRendererEnable();
}

void Renderer::OnDisable() {
  if (listed_) {
    Unlist(this);
    listed_ = false;
  }
  OnRendererDisable();
}

const std::vector<Renderer*>& Renderer::Enabled() { return List(); }

std::uint64_t Renderer::EnabledVersion() { return g_enabledVersion; }

}  // namespace engine
