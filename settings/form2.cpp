#include "settings/form2.h"

#include <optional>
#include <string>

#include "scene/numeric.h"

namespace velmora {

std::int16_t Form2::checkValueForText(Switch which, std::string_view text) {
  const std::optional<std::int16_t> number = textToInt16(text);
  if (number && *number >= 0 && *number <= 2) return *number;
  // No number, or none a check box can show: show the box as the saver
  // reads the switch, so that Ok stores what the user saw.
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
