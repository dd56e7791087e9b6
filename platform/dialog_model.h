// The options dialog's check boxes as every runtime keeps them: a value
// for each box of the dialog's description, 0 clear, 1 checked, 2 grayed,
// and what a click does to it. The runtime's controls only show the model
// and pass the user's clicks on.
//
// Contract:
//  - A click on a grayed box checks it; later clicks move it between
//    checked and clear. Only setValue (the stored switch, through Load)
//    makes a box grayed: the dialog never does.
//  - value(), setValue() and click() throw RuntimeError for a box the
//    dialog does not have; setValue() also for a value that is no state.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/runtime.h"

namespace velmora {

// The errors of showing and reaching the dialog, the same on every
// runtime: only Form2 is shown modally, and only once at a time; its check
// boxes are there only while it is open.
void checkShowModal(Form form, bool dialogOpen);
void checkDialogOpen(bool dialogOpen);

class DialogModel {
 public:
  explicit DialogModel(int checkBoxCount) : values_(std::size_t(checkBoxCount), 0) {}

  // checkBox 1 is Check1.
  std::int16_t value(int checkBox) const;
  void setValue(int checkBox, std::int16_t value);
  // The user clicked the box (or pressed Space on it); returns its new value.
  std::int16_t click(int checkBox);

 private:
  std::int16_t& at(int checkBox);

  std::vector<std::int16_t> values_;
};

}  // namespace velmora
