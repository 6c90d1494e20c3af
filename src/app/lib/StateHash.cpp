/*
 * Feeds the run's end state into one running hash, value by value, so the result depends on the
 * order of the calls as much as on the values. Reordering, adding or dropping a field in
 * ComputeStateHash therefore makes its hashes incomparable with those recorded before.
 */
#include "app/lib/StateHash.hpp"

#include "engine/core/Cpp20.hpp"
#include <cstdio>
#include <string_view>

#include "engine/core/Engine.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Settings.hpp"
#include "engine/physics2d/Rigidbody2D.hpp"
#include "game/combat/Avatar.hpp"
#include "game/flow/GameManager.hpp"
#include "game/profile/PlayerData.hpp"

namespace app {

namespace {

class Fnv1a {
 public:
  void Bytes(std::string_view s) {
    for (unsigned char c : s) Byte(c);
  }
  // Low byte first by shifting, whatever the host's byte order: 0x01020304 goes in as 04, 03, 02,
  // 01.
  void U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) Byte(static_cast<unsigned char>(v >> (8 * i)));
  }
  // Bits, not value: 0.0f and -0.0f compare equal but hash differently.
  void F32(float f) { U32(std::bit_cast<uint32_t>(f)); }
  void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
  /// Length first, so neighbouring strings cannot trade bytes.
  void Str(std::string_view s) {
    U32(static_cast<uint32_t>(s.size()));
    Bytes(s);
  }
  uint64_t value() const { return h_; }

 private:
  void Byte(unsigned char c) {
    h_ ^= c;
    h_ *= 0x100000001b3ull;
  }
  uint64_t h_ = 0xcbf29ce484222325ull;
};

}  // namespace

uint64_t ComputeStateHash() {
  Fnv1a h;
  engine::Engine& e = engine::Engine::Get();
  h.Str(e.ActiveScene().name());
  // Inactive objects too: a body parked in a pool still holds state the run carried there.
  const auto bodies = e.FindObjectsOfType<engine::Rigidbody2D>(true);
  // The count goes in before the elements, so values of one list cannot pass for those of the
  // next.
  h.U32(static_cast<uint32_t>(bodies.size()));
  for (const engine::Rigidbody2D* rb : bodies) {
    const engine::Vector2 p = rb->position(), v = rb->velocity();
    h.F32(p.x);
    h.F32(p.y);
    h.F32(rb->rotation());
    h.F32(v.x);
    h.F32(v.y);
    h.F32(rb->angularVelocity());
  }
  const auto avatars = e.FindObjectsOfType<game::Avatar>(true);
  h.U32(static_cast<uint32_t>(avatars.size()));
  for (const game::Avatar* a : avatars) {
    h.I32(a->Health());
    h.U32(a->Dead() ? 1u : 0u);
  }
  // The 1 or 0 marks whether the manager's fields follow.
  if (const game::GameManager* gm = game::GameManager::Instance) {
    h.U32(1);
    h.I32(gm->playerData.LevelProgress);
    h.Str(gm->playerData.Debug_GetRawJSON());
  } else {
    h.U32(0);
  }
  h.Str(engine::Settings::Current().GetString(game::PlayerData::StoreKeyForSlot(0)));
  return h.value();
}

std::string StateHashLine(uint64_t hash) {
  char buf[40];
  // 12 characters of text, 16 digits and the terminator take 29 of the 40 bytes.
  std::snprintf(buf, sizeof(buf), "state hash: %016llx", static_cast<unsigned long long>(hash));
  return buf;
}

}  // namespace app
