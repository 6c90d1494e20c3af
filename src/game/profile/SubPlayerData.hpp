#pragma once

namespace game {

class PlayerData;

/// Base for objects that work on the loaded profile. The profile outlives every such object
/// (the game controller owns it for the whole run), so a plain pointer is enough.
class SubPlayerData {
 public:
  virtual ~SubPlayerData() = default;
  virtual void Init(PlayerData& profile) { playerData = &profile; }

 protected:
  PlayerData* playerData = nullptr;  // never stored; empty until Init
};

}  // namespace game
