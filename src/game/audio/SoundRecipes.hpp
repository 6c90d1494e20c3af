#pragma once
// The recipes behind SoundBank; each returns its raw mix, before the bank's finishing passes.
#include "game/audio/Synth.hpp"

namespace game::recipes {

synth::Buffer ButtonClick();
synth::Buffer Star();
synth::Buffer Coin();
synth::Buffer Coins();
synth::Buffer Purchase();
synth::Buffer LevelComplete();
synth::Buffer HandClap();
synth::Buffer Error();
/// variant 0..2: different wood pitch and grain.
synth::Buffer ArrowHitNothing(int variant);
synth::Buffer ArrowHitCrit();
synth::Buffer ArrowHitEnemy();
synth::Buffer BowShoot();
/// variant 0..2: different draw length and creak rate.
synth::Buffer BowStretch(int variant);
synth::Buffer Teleport();
synth::Buffer AvatarKill();

synth::Buffer MusicMenu();
synth::Buffer MusicLevel();

}  // namespace game::recipes
