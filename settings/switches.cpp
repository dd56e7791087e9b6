#include "settings/switches.h"

namespace velmora {

std::string_view switchKey(Switch which) {
  static constexpr std::string_view keys[] = {"1", "2", "3", "4", "5"};
  return keys[static_cast<int>(which) - 1];
}

std::string readSwitchText(Runtime& runtime, Switch which) {
  return runtime.readSetting(kSettingsApplication, kSettingsSection,
                             switchKey(which), kSwitchDefault);
}

bool switchIsOn(Switch which, std::string_view text) {
  if (which == Switch::mouthAnimation) return text != "0";
  return text == "1";
}

bool readSwitch(Runtime& runtime, Switch which) {
  return switchIsOn(which, readSwitchText(runtime, which));
}

}  // namespace velmora
