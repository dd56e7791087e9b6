/*
 * Turns the tables of frames, switches and buttons into one dialog description, moving each check
 * box from its frame's coordinates to the client area's.
 */
#include "settings/options_layout.h"

#include <iterator>

namespace velmora::options_layout {

DialogDescription dialogDescription() {
  DialogDescription dialog{kTitle, kClientWidth, clientHeight(), {}, {}, {}};
  for (const FrameDescription& f : kFrames)
    dialog.frames.push_back(DialogControl{f.name, f.caption, frameRect(f.frame)});
  static constexpr std::string_view kCheckNames[] = {"Check1", "Check2", "Check3", "Check4",
                                                     "Check5"};
  // A switch added without a check box name stops the build here.
  static_assert(std::size(kCheckNames) == std::size(kSwitches));
  for (std::size_t i = 0; i < std::size(kSwitches); ++i) {
    const SwitchDescription& s = kSwitches[i];
    const TwipRect frame = frameRect(s.frame);
    // The search ends only at a match, so every frame a switch names needs a row in kFrames.
    int frameIndex = 0;
    while (kFrames[frameIndex].frame != s.frame) ++frameIndex;
    // Check4, at 120, 240 inside a frame at 2280, 120, lands at 2400, 360.
    dialog.checkBoxes.push_back(CheckBoxControl{
        DialogControl{kCheckNames[i], s.caption,
                      TwipRect{frame.left + s.place.left, frame.top + s.place.top,
                               s.place.width, s.place.height}},
        frameIndex});
  }
  for (const ButtonDescription& b : kButtons)
    dialog.buttons.push_back(DialogControl{b.name, b.caption, buttonRect(b)});
  return dialog;
}

}  // namespace velmora::options_layout
