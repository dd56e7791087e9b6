#include "settings/form2.h"

#include <string>

namespace velmora {

std::int16_t Form2::checkValueForText(Switch which, std::string_view text) {
  if (text == "0") return 0;
  if (text == "1") return 1;
  if (text == "2") return 2;
  // Not a state the dialog writes: show the box as the saver reads it, so
  // that Ok stores what the user saw.
  return switchIsOn(which, text) ? 1 : 0;
}

std::string Form2::authorMessage() {
  return std::string(VELMORA_AUTHOR_NAME) + "\r\n" + VELMORA_AUTHOR_EMAIL +
         "\r\n" + VELMORA_AUTHOR_WEB;
}

void Form2::Load() {
  for (const SwitchDescription& s : kSwitches)
    runtime_.setCheckValue(checkBoxOf(s.which),
                           checkValueForText(s.which, readSwitchText(runtime_, s.which)));
}

void Form2::Command1Click() {
  for (const SwitchDescription& s : kSwitches)
    runtime_.writeSetting(kSettingsApplication, kSettingsSection, s.key,
                          std::to_string(runtime_.checkValue(checkBoxOf(s.which))));
  runtime_.endProgram();
}

void Form2::Command2Click() { runtime_.endProgram(); }

void Form2::Command3Click() { runtime_.messageBox(authorMessage()); }

}  // namespace velmora
