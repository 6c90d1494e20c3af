#pragma once
// Creating tweens. Each function adds a tween to TweenManager::Current() and returns its handle;
// it first advances in the next Update. A tween reads its start value through the getter once,
// when its delay ends, and writes through the setter on every step; the ease defaults to
// Ease::kDefault (OutQuad). An empty getter or setter gives an inactive handle.
// Durations and times are seconds; a duration of 0 or less (or not finite) completes on the
// first update.
#include <functional>

#include "engine/core/Quaternion.hpp"
#include "engine/core/Sequence.hpp"
#include "engine/core/Tween.hpp"
#include "engine/core/Vector.hpp"

namespace engine::Tweens {

Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end, float duration);
Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end, float duration);
Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration);

/// Only the alpha moves; the colour's other channels are read anew on every step, so a colour
/// tween running alongside keeps its effect.
Tween ToAlpha(std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha, float duration);

/// To Euler angles in degrees. Fast turns the shortest way (350 -> 10 passes 0); FastBeyond360
/// interpolates the angles from the start rotation's Euler angles (each in [0, 360)), so
/// 0 -> 720 turns twice. Relative adds the angles to the start rotation's Euler angles.
Tween Rotate(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter, Vector3 endEuler,
             float duration, RotateMode mode = RotateMode::Fast);
/// To a rotation, the shortest way. Relative ends at start * end (end applied in the local frame).
Tween Rotate(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter, Quaternion end,
             float duration);

/// Shakes around the start value and ends exactly on it. The offset is punch * (1 - t) * sin(2 pi
/// vibrato t): `vibrato` swings over the duration, decaying to nothing; `elasticity` in [0, 1]
/// scales the swings to the far side of the start (0: never past the start, 1: as far as forwards).
Tween Punch(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 punch, float duration,
            int vibrato = 10, float elasticity = 1.0f);

/// A float from `from` to `to`, handed to onValue on every step (counters, progress values).
Tween Value(float from, float to, float duration, std::function<void(float)> onValue);

/// Calls `callback` (as OnComplete) once `seconds` have passed; linear, moves nothing.
Tween Delay(float seconds, TweenCallback callback);

/// An empty sequence to fill with Append, Join, Insert and intervals.
Sequence NewSequence();

}  // namespace engine::Tweens
