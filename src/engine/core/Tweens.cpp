/*
 * Builds the concrete tween kinds behind the factory functions and registers them with the current
 * manager. The kinds that move something capture their start in Startup through the getter, and
 * Render turns a loop number and a fraction into a value for the setter. Base class timing decides
 * when either runs, so creating a tween neither reads nor writes the property. The factories
 * return an empty handle when a needed function is missing, and AddCore cleans the duration before
 * handing over ownership.
 */
#include "engine/core/Tweens.hpp"

#include <cmath>
#include <memory>
#include <utility>

#include "engine/core/Mathf.hpp"
#include "engine/core/TweenCore.hpp"
#include "engine/core/TweenManager.hpp"

namespace engine::Tweens {
namespace {

using detail::TweenCore;

// Exact at both ends, so a finished tween lands on its end value bit for bit.
template <class T>
T LerpExact(const T& a, const T& b, float e) {
  // The formula alone can miss the end: from 1e8 to 1 the float difference rounds to -1e8, giving
  // 0 instead of 1. Values of e outside 0 to 1 are not clamped, so an overshooting ease passes
  // beyond the ends.
  if (e == 0.0f) return a;
  if (e == 1.0f) return b;
  return a + (b - a) * e;
}

// Tweens any T that supports +, - and multiplication by a float. A new value type needs those
// operators to work here.
template <class T>
class ValueCore final : public TweenCore {
 public:
  ValueCore(std::function<T()> get, std::function<void(T)> set, T end)
      : get_(std::move(get)), set_(std::move(set)), endSetting_(end) {}

 protected:
  void Startup() override {
    start_ = get_();
    // A start of 2 with a relative setting of 3 ends at 5. The setting is kept apart from the
    // resolved end_, so it is never added twice.
    end_ = relative ? start_ + endSetting_ : endSetting_;
  }
  void Render(int loop, float frac) override {
    float e = EasedProgress(loop, frac);
    int inc = Increments(loop);
    // Uses the stored end itself, because start + (end - start) may round to a slightly different
    // value.
    if (inc == 0) {
      set_(LerpExact(start_, end_, e));
      return;
    }
    T change = end_ - start_;
    // From 1 to 3 the change is 2, so loop 2 has base 5 and runs from 5 to 7.
    T base = start_ + change * static_cast<float>(inc);
    set_(LerpExact(base, base + change, e));
  }

 private:
  std::function<T()> get_;
  std::function<void(T)> set_;
  T endSetting_, start_{}, end_{};
};

// Animates the alpha channel alone, with only that channel's start and end stored.
class AlphaCore final : public TweenCore {
 public:
  AlphaCore(std::function<Color()> get, std::function<void(Color)> set, float end)
      : get_(std::move(get)), set_(std::move(set)), endSetting_(end) {}

 protected:
  void Startup() override {
    start_ = get_().a;
    end_ = relative ? start_ + endSetting_ : endSetting_;
  }
  void Render(int loop, float frac) override {
    float change = end_ - start_;
    float base = start_ + change * static_cast<float>(Increments(loop));
    // Reads the colour again at each step, so red, green and blue changed elsewhere during the
    // tween are kept.
    Color c = get_();
    c.a = LerpExact(base, base + change, EasedProgress(loop, frac));
    set_(c);
  }

 private:
  std::function<Color()> get_;
  std::function<void(Color)> set_;
  float endSetting_, start_ = 0, end_ = 0;
};

// q raised to the power n: the same turn about the same axis, n times.
Quaternion Power(const Quaternion& q0, int n) {
  // q and -q are the same rotation; the one with w >= 0 has a half angle of at most 90 degrees, so
  // the shorter turn is multiplied. Expects a unit quaternion.
  Quaternion q = q0.w < 0.0f ? Quaternion{-q0.x, -q0.y, -q0.z, -q0.w} : q0;
  // For a unit quaternion this is the sine of the half angle; Max keeps rounding from putting a
  // negative number under the root. Near zero there is no usable axis to divide by, hence the
  // identity.
  float s = std::sqrt(Mathf::Max(0.0f, 1.0f - q.w * q.w));
  if (s < 1e-6f) return Quaternion::identity();
  // A 90 degree turn has a half angle of 45; with n = 3 that becomes 135, a turn of 270 degrees.
  float half = std::acos(Mathf::Clamp(q.w, -1.0f, 1.0f)) * static_cast<float>(n);
  float k = std::sin(half) / s;
  return {q.x * k, q.y * k, q.z * k, std::cos(half)};
}

// Rotates along the arc between two quaternions. The end comes as Euler angles or as a quaternion,
// and byEuler_ tells Startup which of the two fields was filled.
class RotateFastCore final : public TweenCore {
 public:
  RotateFastCore(std::function<Quaternion()> get, std::function<void(Quaternion)> set, Vector3 endEuler)
      : get_(std::move(get)), set_(std::move(set)), endEuler_(endEuler), byEuler_(true) {}
  RotateFastCore(std::function<Quaternion()> get, std::function<void(Quaternion)> set, Quaternion end)
      : get_(std::move(get)), set_(std::move(set)), endQ_(end), byEuler_(false) {}

 protected:
  void Startup() override {
    start_ = get_().normalized();
    // A relative Euler end is added to the start's angles, while a relative quaternion is
    // multiplied on the right of the start, so the two forms need not reach the same pose.
    if (byEuler_) end_ = Quaternion::Euler(relative ? start_.eulerAngles() + endEuler_ : endEuler_);
    else end_ = relative ? start_ * endQ_.normalized() : endQ_.normalized();
  }
  void Render(int loop, float frac) override {
    float e = EasedProgress(loop, frac);
    Quaternion a = start_, b = end_;
    if (int inc = Increments(loop); inc != 0) {
      // step is the turn that takes start_ to end_, and loop n begins at step applied n times. For
      // 0 to 90 degrees about one axis, loop 2 runs from 180 to 270. Normalizing keeps rounding
      // from building up in the products.
      Quaternion step = end_ * Quaternion::Inverse(start_);
      a = (Power(step, inc) * start_).normalized();
      b = (step * a).normalized();
    }
    // Returns the end poses untouched at 0 and 1; the unclamped slerp lets an ease overshoot them.
    set_(e == 0.0f ? a : e == 1.0f ? b : Quaternion::SlerpUnclamped(a, b, e));
  }

 private:
  std::function<Quaternion()> get_;
  std::function<void(Quaternion)> set_;
  Vector3 endEuler_;
  Quaternion endQ_, start_, end_;
  bool byEuler_;
};

// Interpolates the three angles as plain numbers and converts to a quaternion only when writing,
// which is what lets a turn exceed 180 degrees.
class RotateEulerCore final : public TweenCore {
 public:
  RotateEulerCore(std::function<Quaternion()> get, std::function<void(Quaternion)> set, Vector3 endEuler)
      : get_(std::move(get)), set_(std::move(set)), endSetting_(endEuler) {}

 protected:
  void Startup() override {
    // A quaternion does not record whole turns, so earlier full rotations are not part of this
    // start value.
    start_ = get_().eulerAngles();
    end_ = relative ? start_ + endSetting_ : endSetting_;
  }
  void Render(int loop, float frac) override {
    Vector3 change = end_ - start_;
    Vector3 base = start_ + change * static_cast<float>(Increments(loop));
    set_(Quaternion::Euler(LerpExact(base, base + change, EasedProgress(loop, frac))));
  }

 private:
  std::function<Quaternion()> get_;
  std::function<void(Quaternion)> set_;
  Vector3 endSetting_, start_, end_;
};

// Swings a vector around its start value with fading strength and ends where it began. Render
// ignores the loop number, so Incremental loops play like Restart.
class PunchCore final : public TweenCore {
 public:
  PunchCore(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 punch, int vibrato,
            float elasticity)
      : get_(std::move(get)), set_(std::move(set)), punch_(punch),
        swings_(static_cast<float>(vibrato > 1 ? vibrato : 1)),
        elasticity_(std::isfinite(elasticity) ? Mathf::Clamp01(elasticity) : 1.0f) {}

 protected:
  void Startup() override { start_ = get_(); }
  void Render(int loop, float frac) override {
    float t = EasedProgress(loop, frac);
    // An ease can leave the 0 to 1 range; past 1 the fading factor would turn negative and flip
    // the swing, so the start is shown instead.
    if (t <= 0.0f || t >= 1.0f) {
      set_(start_);
      return;
    }
    // With 10 swings, t = 0.025 is the first peak: the sine is 1 and the fade 0.975, so 97.5% of
    // the punch is added. At t = 0.075 the sine is -1; elasticity 0.5 and fade 0.925 give -46.25%.
    // Elasticity 0 removes the backward half.
    float wave = std::sin(2.0f * Mathf::PI * swings_ * t);
    if (wave < 0.0f) wave *= elasticity_;
    set_(start_ + punch_ * (wave * (1.0f - t)));
  }

 private:
  std::function<Vector3()> get_;
  std::function<void(Vector3)> set_;
  Vector3 punch_, start_;
  float swings_, elasticity_;
};

// Moves nothing: a timer whose only effect is its callbacks.
class VirtualCore final : public TweenCore {
 protected:
  void Startup() override {}
  void Render(int, float) override {}
};

Tween AddCore(std::unique_ptr<TweenCore> core, float duration) {
  // A duration cleaned to 0 makes the tween finish in its first step after the delay.
  core->duration = detail::CleanTime(duration);
  return TweenManager::Current().Add(std::move(core));
}

template <class T>
Tween AddValue(std::function<T()> get, std::function<void(T)> set, T end, float duration) {
  // Calling an empty std::function throws, so it is refused here rather than in the middle of an
  // Update. Setters chained on the empty handle do nothing.
  if (!get || !set) return {};
  return AddCore(std::make_unique<ValueCore<T>>(std::move(get), std::move(set), end), duration);
}

}  // namespace

Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration) {
  return AddValue(std::move(getter), std::move(setter), end, duration);
}

Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end, float duration) {
  return AddValue(std::move(getter), std::move(setter), end, duration);
}

Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end, float duration) {
  return AddValue(std::move(getter), std::move(setter), end, duration);
}

Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration) {
  return AddValue(std::move(getter), std::move(setter), end, duration);
}

Tween ToAlpha(std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha, float duration) {
  if (!getter || !setter) return {};
  return AddCore(std::make_unique<AlphaCore>(std::move(getter), std::move(setter), endAlpha), duration);
}

Tween Rotate(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter, Vector3 endEuler,
             float duration, RotateMode mode) {
  if (!getter || !setter) return {};
  if (mode == RotateMode::FastBeyond360)
    return AddCore(std::make_unique<RotateEulerCore>(std::move(getter), std::move(setter), endEuler), duration);
  return AddCore(std::make_unique<RotateFastCore>(std::move(getter), std::move(setter), endEuler), duration);
}

Tween Rotate(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter, Quaternion end,
             float duration) {
  if (!getter || !setter) return {};
  return AddCore(std::make_unique<RotateFastCore>(std::move(getter), std::move(setter), end), duration);
}

Tween Punch(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 punch, float duration,
            int vibrato, float elasticity) {
  if (!getter || !setter) return {};
  return AddCore(std::make_unique<PunchCore>(std::move(getter), std::move(setter), punch, vibrato, elasticity),
                 duration);
}

Tween Value(float from, float to, float duration, std::function<void(float)> onValue) {
  if (!onValue) return {};
  // The getter just returns the captured from. T is spelled out because it cannot be deduced from
  // a lambda.
  return AddValue<float>([from] { return from; }, std::move(onValue), to, duration);
}

Tween Delay(float seconds, TweenCallback callback) {
  auto core = std::make_unique<VirtualCore>();
  core->ease = EaseType::Linear;
  // The wait is stored as duration, not delay, so Elapsed counts it, and with SetLoops the
  // callback follows the last loop rather than each one. An empty callback is skipped by Fire,
  // leaving a plain wait.
  core->onComplete = std::move(callback);
  return AddCore(std::move(core), seconds);
}

Sequence NewSequence() { return TweenManager::Current().AddSequence(); }

}  // namespace engine::Tweens
