/*
 * Two kinds of count write the label. SetAmount with animate runs a single count, held in count_
 * and replaced by the next animated call, while AnimateAmount adds delayed reward counts to
 * _currencyAnimations, where several may wait or run together. Each tick of either kind goes back
 * through SetAmount, and the last flag it passes decides whether pending reward counts are
 * completed. AnimateAmount is display only: it takes both amounts from its caller and leaves the
 * profile alone.
 */
#include "game/ui/CurrencyContainerUi.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Input.hpp"
#include "engine/core/ObjectPool.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/TweenManager.hpp"
#include "engine/core/Tweens.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/flow/GameManager.hpp"
#include "game/profile/NumberCulture.hpp"

namespace game {

using engine::Vector3;

int CurrencyContainerUi::IconCount(int fromAmount, int toAmount, bool showLess) {
  // Widened before subtracting, so amounts far apart cannot overflow an int. A gain of 10 flies 10
  // icons, or 3 with showLess (3.3 truncated), and a loss of 5 is clamped from -5 to 0.
  const double d = static_cast<double>(toAmount) - static_cast<double>(fromAmount);
  // In single precision, as the count's share is a float; 2 x 0.33 truncates to 0.
  // A loss flies none.
  return std::max(0, static_cast<int>(static_cast<float>(d) * (showLess ? kShowLessShare : 1.0f)));
}

std::string CurrencyContainerUi::RewardText(int fromAmount, int toAmount) {
  // Widening one operand makes the whole subtraction 64-bit. A loss needs no sign added, as
  // to_string writes the minus itself.
  const long long d = static_cast<long long>(toAmount) - fromAmount;
  return (d >= 0 ? "+" : "") + std::to_string(d);
}

int CurrencyContainerUi::RunningCounts() const {
  // Ended tweens can stay in the list until the next burst, so its size would count too many.
  return static_cast<int>(std::count_if(_currencyAnimations.begin(), _currencyAnimations.end(),
                                        [](const engine::Tween& t) { return t.IsActive(); }));
}

void CurrencyContainerUi::AutoUpdate(bool animate) {
  // The inherited gameManager is filled by the first Show; before that the global instance stands
  // in.
  const GameManager* gm = gameManager ? gameManager.get() : GameManager::Instance;
  if (!gm) return;
  SetAmount(gm->playerData.GetCurrencyAmount(currencyType), animate, true);
}

void CurrencyContainerUi::SetAmount(int amount, bool animate, bool killCurrencyAnimationsTweens) {
  if (killCurrencyAnimationsTweens) {
    // Completing a count writes its last number through SetAmount(..., false, false) below.
    std::vector<engine::Tween> running;
    // The list is emptied before anything completes, so a callback that reaches it cannot change
    // the vector being walked. Completion also has to precede the label write below, or the
    // reward's last number would replace the new amount. It moves previousCurrencyAmount too: with
    // a reward count to 150 pending, SetAmount(200, true) counts from 150 to 200.
    running.swap(_currencyAnimations);
    for (const engine::Tween& t : running) t.Complete();
  }
  if (currencyText) currencyText->text = FormatGroupedInteger(amount, NumberCulture::Current());
  if (animate) {
    count_.Kill();
    engine::Ref<CurrencyContainerUi> self(this);
    count_ = engine::Tweens::Value(static_cast<float>(previousCurrencyAmount), static_cast<float>(amount), kCountTime,
                                   [self](float v) {
                                     // Passing animate as false keeps a tick from starting another
                                     // count.
                                     if (self) self->SetAmount(static_cast<int>(v), false, true);
                                   })
                 .SetEase(engine::EaseType::Linear)
                 .SetTarget(this);
  }
  // Set only after the count above has taken its start value. Ticks write it as well, so a count
  // from 0 to 100 replaced when it shows 40 is followed by one starting at 40.
  previousCurrencyAmount = amount;
}

void CurrencyContainerUi::AnimateAmount(const Vector3& fromPos, int fromAmount, int toAmount, bool showLess,
                                        float radiusTmin, float radiusTmax, float intervalRange) {
  const int n = IconCount(fromAmount, toAmount, showLess);
  // The check belongs here because ShowFloatingAmount uses the label without testing it.
  if (floatingAmount) ShowFloatingAmount(fromPos, RewardText(fromAmount, toAmount));
  for (int i = 0; i < n; ++i) LaunchIcon(fromPos, radiusTmin, radiusTmax, intervalRange);

  engine::Ref<CurrencyContainerUi> self(this);
  engine::Tween count = engine::Tweens::Value(static_cast<float>(fromAmount), static_cast<float>(toAmount), kCountTime,
                                              [self](float v) {
                                                // The false flags matter: with the last one true, a
                                                // tick would complete the other reward counts and
                                                // the very count it belongs to.
                                                if (self) self->SetAmount(static_cast<int>(v), false, false);
                                              })
                            .SetDelay(kRewardCountDelay)
                            .SetTarget(this);
  // Drops ended counts before adding the new one, so the list does not grow with each reward.
  std::erase_if(_currencyAnimations, [](const engine::Tween& t) { return !t.IsActive(); });
  _currencyAnimations.push_back(count);
}

void CurrencyContainerUi::ShowFloatingAmount(const Vector3& at, const std::string& text) {
  engine::Label* label = floatingAmount.get();
  // The fade of an earlier reward has this label as its target. Left running, it would go on
  // lowering the alpha that is reset on the next line.
  engine::TweenManager::Current().Kill(label, false);
  label->color.a = 1.0f;
  if (auto* rt = label->gameObject().GetComponent<engine::RectTransform>()) rt->Refresh();
  label->transform().SetPosition(at);
  label->text = text;
  engine::Ref<engine::Label> l(label);
  // The text stays solid for kLabelHold and then fades for kLabelFade, so it is gone 2 seconds
  // after the call.
  engine::Tweens::ToAlpha([l] { return l ? l->color : engine::Color::clear(); },
                          [l](engine::Color c) {
                            if (l) l->color = c;
                          },
                          0.0f, kLabelFade)
      .SetDelay(kLabelHold)
      .SetTarget(label);
}

void CurrencyContainerUi::LaunchIcon(const Vector3& from, float radiusTmin, float radiusTmax, float intervalRange) {
  engine::SceneObject* icon = engine::ObjectPool::Spawn(visualClone.name, from, {}, &transform());
  if (!icon) return;
  engine::Transform* t = &icon->transform();
  if (auto* rt = icon->GetComponent<engine::RectTransform>()) rt->Refresh();
  t->SetPosition(from);
  // A reused icon comes back at the half size its last flight ended with. Zero also keeps it
  // unseen during the random wait before it springs out.
  t->SetLocalScale(Vector3::zero());

  const float width = static_cast<float>(engine::Screen::width());
  // Roughly a full turn in radians. With a screen 1000 pixels wide and the default radii, the icon
  // bursts to a point 200 to 250 pixels from the start.
  const float a = engine::Random::Range(0.0f, 6.28f);
  const float r = engine::Random::Range(width * radiusTmin, width * radiusTmax);
  const Vector3 burst = from + Vector3(std::sin(a) * r, std::cos(a) * r, 0.0f);
  // Taken once at launch, so an icon heads for where the anchor was then, even if the counter
  // moves during the flight. Without an anchor it returns to its start.
  const Vector3 anchor = toVisualAnchor ? toVisualAnchor->position() : from;

  engine::Ref<engine::Transform> ref(t);
  auto scale = [ref](float end, float duration) {
    return engine::Tweens::To([ref] { return ref ? ref->localScale() : Vector3::zero(); },
                              [ref](Vector3 s) {
                                if (ref) ref->SetLocalScale(s);
                              },
                              Vector3::one() * end, duration);
  };
  auto move = [ref](const Vector3& end, float duration) {
    return engine::Tweens::To([ref] { return ref ? ref->position() : Vector3::zero(); },
                              [ref](Vector3 p) {
                                if (ref) ref->SetPosition(p);
                              },
                              end, duration);
  };
  engine::Ref<engine::SceneObject> obj(icon);
  // The growth (0.4 s) runs beside the burst (0.5 s), and the shrinking beside the flight home
  // (0.5 s). With both waits between 0 and 0.3 s an icon lands 1.0 to 1.6 s after launch, while
  // the reward count runs from 1.15 to 1.65 s. A change to these times should keep the two in
  // step.
  engine::Tweens::NewSequence()
      .AppendInterval(engine::Random::Range(0.0f, intervalRange))
      .Append(scale(1.0f, 0.4f))
      .Join(move(burst, 0.5f).SetEase(engine::EaseType::OutCirc))
      .AppendInterval(engine::Random::Range(0.0f, intervalRange))
      .Append(move(anchor, 0.5f).SetEase(engine::EaseType::InCirc))
      .Join(scale(0.5f, 0.5f).SetEase(engine::EaseType::InCirc))
      .OnComplete([obj] {
        if (obj) engine::ObjectPool::Despawn(obj.get());
      })
      .SetTarget(t);
}

void CurrencyContainerUi::Fields(engine::FieldVisitor& v) {
  // Without the base call, the canvas group and Esc settings would be missing from this
  // component's fields.
  BaseScreenUi::Fields(v);
  v("currencyType", currencyType);
  v("currencyText", currencyText);
  v("floatingAmount", floatingAmount);
  v("visualClone", visualClone);
  v("toVisualAnchor", toVisualAnchor);
  v("previousCurrencyAmount", previousCurrencyAmount);
}

}  // namespace game
