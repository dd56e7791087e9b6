// When the saver window raises Activate: once when it is first shown, and
// again only when it becomes the active window after it was deactivated
// (the user came back to it). An activation without a deactivation before
// it, as window systems send more than one, raises nothing.
#pragma once

namespace velmora {

class ActivationRule {
 public:
  // The window was shown: raise Activate.
  bool shown() {
    shownOnce_ = true;
    active_ = true;
    return true;
  }
  // The window became the active one: whether to raise Activate.
  bool activated() {
    const bool again = shownOnce_ && !active_;
    if (shownOnce_) active_ = true;
    return again;
  }
  void deactivated() { active_ = false; }
  bool shownOnce() const { return shownOnce_; }

 private:
  bool shownOnce_ = false;
  bool active_ = false;
};

}  // namespace velmora
