// The options dialog's handlers: Load fills a check box for each stored
// switch, Ok (Command1) writes them all and ends the program,
// Cancel (Command2) ends it without writing, Author (Command3) shows who
// made the saver. The dialog's widgets belong to the runtime; these
// handlers reach the boxes only through Runtime::checkValue.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/runtime.h"
#include "settings/switches.h"

namespace velmora {

class Form2 : public Form2Events {
 public:
  explicit Form2(Runtime& runtime) : runtime_(runtime) {}

  void Load() override;
  void Command1Click() override;  // Ok
  void Command2Click() override;  // Cancel
  void Command3Click() override;  // Author

  // The check box state shown for a stored text: the text converted to a
  // 16-bit integer (" 1", "01" and "1.0" are 1; "1.5" rounds to 2) when
  // that gives a state, 0, 1 or 2; any other text, one that is no number
  // or none in the range of a state, shows what the saver makes of it.
  static std::int16_t checkValueForText(Switch which, std::string_view text);

  // Three lines joined by CR LF: name, e-mail address, web address.
  static std::string authorMessage();

 private:
  Runtime& runtime_;
};

}  // namespace velmora
