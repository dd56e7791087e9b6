// The options dialog's window and controls, in twips, as every runtime
// builds them. The check boxes come from kSwitches; each frame is as tall
// as the boxes it holds, the buttons stand below the animation frame, and
// the client area ends a margin below the lowest control.
#pragma once

#include <algorithm>
#include <string_view>

#include "platform/dialog_description.h"
#include "settings/switches.h"

namespace velmora::options_layout {

inline constexpr std::string_view kTitle = "Velmora options.";

struct FrameDescription {
  SwitchFrame frame;
  std::string_view name;
  std::string_view caption;
  int left, top, width;
};

// In focus order; check boxes place themselves inside them.
inline constexpr FrameDescription kFrames[] = {
    {SwitchFrame::sound, "Frame1", "Sound", 120, 120, 2055},
    {SwitchFrame::animation, "Frame2", "Animation", 2280, 120, 2055},
};

inline constexpr int kClientWidth = 4470;
inline constexpr int kFrameBottomMargin = 120;  // below a frame's last box
inline constexpr int kButtonsBelowFrame = 105;
inline constexpr int kClientBottomMargin = 75;

struct ButtonDescription {
  std::string_view name;
  std::string_view caption;
  int left;
};

// Ok, Cancel, Author; all of kButtonWidth x kButtonHeight.
inline constexpr ButtonDescription kButtons[] = {
    {"Command1", "Ok", 2280}, {"Command2", "Cancel", 3000}, {"Command3", "Author", 3720}};
inline constexpr int kButtonWidth = 615;
inline constexpr int kButtonHeight = 255;

constexpr const FrameDescription& frameOf(SwitchFrame frame) {
  for (const FrameDescription& f : kFrames)
    if (f.frame == frame) return f;
  return kFrames[0];
}

constexpr TwipRect frameRect(SwitchFrame frame) {
  int bottom = 0;
  for (const SwitchDescription& s : kSwitches)
    if (s.frame == frame) bottom = std::max(bottom, s.place.top + s.place.height);
  const FrameDescription& f = frameOf(frame);
  return {f.left, f.top, f.width, bottom + kFrameBottomMargin};
}

constexpr int buttonsTop() {
  const TwipRect above = frameRect(SwitchFrame::animation);
  return above.top + above.height + kButtonsBelowFrame;
}

constexpr TwipRect buttonRect(const ButtonDescription& button) {
  return {button.left, buttonsTop(), kButtonWidth, kButtonHeight};
}

constexpr int clientHeight() {
  int bottom = buttonsTop() + kButtonHeight;
  for (const FrameDescription& f : kFrames) {
    const TwipRect r = frameRect(f.frame);
    bottom = std::max(bottom, r.top + r.height);
  }
  return bottom + kClientBottomMargin;
}

// The whole dialog, each check box placed in the client area.
DialogDescription dialogDescription();

}  // namespace velmora::options_layout
