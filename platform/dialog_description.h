// The options dialog as the program describes it to the runtime: its
// title, client area and controls, each with its name, caption and place
// in twips. Every runtime builds its dialog from this alone, so the
// windows of all of them have the same controls in the same places.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// Left, top, width, height in twips.
struct TwipRect {
  int left, top, width, height;
};

struct DialogControl {
  std::string_view name;     // "Frame1", "Check1", "Command1"
  std::string_view caption;  // Latin-1 text as the user reads it
  TwipRect place;            // in the client area
};

struct CheckBoxControl {
  DialogControl control;
  int frame;  // index into DialogDescription::frames
};

struct DialogDescription {
  std::string_view title;
  int clientWidth = 0;  // twips
  int clientHeight = 0;
  std::vector<DialogControl> frames;
  // Check1 first, in focus order; a box starts a group of the arrow keys
  // when it is the first of its frame.
  std::vector<CheckBoxControl> checkBoxes;
  // Command1 (the default button), Command2 (also Esc), Command3.
  std::vector<DialogControl> buttons;
};

}  // namespace velmora
