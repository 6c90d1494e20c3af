#pragma once
// The coin counter over the menus and result screens: the balance of one currency as a grouped
// number ("#,##0"), counting smoothly to a new balance, and the reward burst: pooled coin icons
// spring out around where the reward is shown, hang a moment, then fly into the counter's own
// icon while a floating "+N" fades and the number counts up.
//
// Showing the container does not refresh it: the label changes only through SetAmount (directly
// or from a count tween), so balance and label agree after AutoUpdate or a finished reward count.
#include <string>
#include <vector>

#include "engine/core/Tween.hpp"
#include "engine/core/Vector.hpp"
#include "game/profile/CurrencyType.hpp"
#include "game/ui/BaseScreenUi.hpp"

namespace engine {
class Label;
}

namespace game {

class CurrencyContainerUi : public BaseScreenUi {
 public:
  ENGINE_COMPONENT(CurrencyContainerUi)

  static constexpr float kCountTime = 0.5f;        // seconds of a count to a new balance
  static constexpr float kRewardCountDelay = 1.15f;  // the reward count starts as the icons land
  static constexpr float kLabelHold = 1.0f, kLabelFade = 1.0f;
  static constexpr float kShowLessShare = 0.33f;  // icons per coin when showing less

  std::string currencyType{CurrencyType::Coins};
  engine::Ref<engine::Label> currencyText;
  /// Optional: the floating label with the gained amount.
  engine::Ref<engine::Label> floatingAmount;
  /// One flying icon (a UI element), from and back to the object pool.
  engine::TemplateRef visualClone;
  /// Where the flying icons end: the counter's own icon.
  engine::Ref<engine::Transform> toVisualAnchor;
  /// The amount last written; the next animated count starts here.
  int previousCurrencyAmount = 0;

  /// The profile's balance of currencyType, completing any reward count first.
  void AutoUpdate(bool animate = false);
  /// Writes `amount`; with `animate` the label then counts linearly from the previous amount.
  /// `killCurrencyAnimationsTweens` first completes the reward counts still waiting or running.
  void SetAmount(int amount, bool animate = false, bool killCurrencyAnimationsTweens = true);
  /// The reward burst from `fromPos` (a position on the canvas, in pixels), counting from
  /// fromAmount to toAmount. One icon per coin, or a third of that with showLess; radii are
  /// fractions of the screen width, intervalRange the longest random wait (seconds).
  void AnimateAmount(const engine::Vector3& fromPos, int fromAmount, int toAmount, bool showLess = true,
                     float radiusTmin = 0.2f, float radiusTmax = 0.25f, float intervalRange = 0.3f);

  /// How many icons a reward of toAmount - fromAmount flies (truncated toward zero).
  static int IconCount(int fromAmount, int toAmount, bool showLess);
  /// The floating label's text: "+N" for a gain or nothing, "-N" for a loss.
  static std::string RewardText(int fromAmount, int toAmount);
  /// Reward counts started and not yet finished.
  int RunningCounts() const;

  void Fields(engine::FieldVisitor& v) override;

 private:
  void ShowFloatingAmount(const engine::Vector3& at, const std::string& text);
  void LaunchIcon(const engine::Vector3& from, float radiusTmin, float radiusTmax, float intervalRange);

  std::vector<engine::Tween> _currencyAnimations;
  engine::Tween count_;
};

}  // namespace game
