/*
 * Guards the opening and use of the options dialog, and keeps its check box states in one vector.
 * Reading, setting and clicking a box go through at(), which rejects a number outside 1 to the box
 * count and maps 1 to index 0.
 */
#include "platform/dialog_model.h"

#include <string>

#include "platform/errors.h"

namespace velmora {

void checkShowModal(Form form, bool dialogOpen) {
  if (form != Form::Form2) throw RuntimeError("only the options dialog Form2 is shown modally");
  if (dialogOpen) throw RuntimeError("the options dialog Form2 is already open");
}

void checkDialogOpen(bool dialogOpen) {
  if (!dialogOpen) throw RuntimeError("the options dialog Form2 is not open");
}

std::int16_t DialogModel::value(int checkBox) const {
  return const_cast<DialogModel&>(*this).at(checkBox);
}

void DialogModel::setValue(int checkBox, std::int16_t value) {
  std::int16_t& box = at(checkBox);
  if (value < 0 || value > 2) throw RuntimeError("invalid check box value " + std::to_string(value));
  box = value;
}

std::int16_t DialogModel::click(int checkBox) {
  std::int16_t& box = at(checkBox);
  // 0 and 2 both become 1, so a grayed box clicked twice gives 1, then 0.
  box = box == 1 ? 0 : 1;
  return box;
}

std::int16_t& DialogModel::at(int checkBox) {
  if (checkBox < 1 || checkBox > int(values_.size()))
    throw RuntimeError("no check box Check" + std::to_string(checkBox));
  return values_[std::size_t(checkBox) - 1];
}

}  // namespace velmora
