#pragma once
// Vibration: four impact strengths behind one global on/off switch. The switch starts off; the
// game turns it on from its vibration setting at start.
#include <string_view>

namespace platform {

enum class HapticType { Soft, Light, Medium, Heavy };

std::string_view HapticTypeName(HapticType type);

class Haptics {
 public:
  virtual ~Haptics() = default;

  void SetActive(bool active) { active_ = active; }
  bool IsActive() const { return active_; }
  /// Does nothing while switched off.
  void Impact(HapticType type) {
    if (active_) Play(type);
  }

  /// The service of this run; a process-wide DesktopHaptics until one is bound.
  static Haptics& Current();
  /// nullptr goes back to the desktop form. The bound object must outlive its binding.
  static void Bind(Haptics* haptics);

 protected:
  /// Only reached while active.
  virtual void Play(HapticType type) = 0;

 private:
  bool active_ = false;
};

/// A desktop has no vibration motor; the switch still holds its state for the settings screen.
class DesktopHaptics : public Haptics {
 protected:
  void Play(HapticType) override {}
};

}  // namespace platform
