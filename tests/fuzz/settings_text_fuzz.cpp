// Any bytes as a settings file: parsed without fail, written back to text
// that reads to the same values, and every value tested as each switch
// and as the dialog converts it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "scene/numeric.h"
#include "platform/posix/ini_text.h"
#include "settings/form2.h"
#include "settings/switches.h"

namespace {

constexpr velmora::Switch kSwitches[] = {
    velmora::Switch::hourChime, velmora::Switch::halfHourChime, velmora::Switch::quarterChime,
    velmora::Switch::headAnimation, velmora::Switch::mouthAnimation};

void checkText(std::string_view text) {
  for (velmora::Switch which : kSwitches) {
    const bool on = velmora::switchIsOn(which, text);
    const std::int16_t shown = velmora::Form2::checkValueForText(which, text);
    if (shown < 0 || shown > 2) std::abort();
    // Only "1" turns keys 1 to 4 on, only "0" turns key 5 off.
    if (which == velmora::Switch::mouthAnimation ? on != (text != "0") : on != (text == "1"))
      std::abort();
  }
  if (const auto number = velmora::textToInt16(text)) {
    // The number's own decimal text converts to the same number.
    if (velmora::textToInt16(std::to_string(*number)) != number) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(bytes), size);
  const velmora::IniText ini = velmora::IniText::parse(text);
  const std::string written = ini.text();
  const velmora::IniText again = velmora::IniText::parse(written);
  if (again.text() != written) std::abort();
  for (const char* key : {"1", "2", "3", "4", "5"}) {
    const auto value = ini.find("settings", key);
    if (again.find("settings", key) != value) std::abort();
    if (value) checkText(*value);
  }
  checkText(text.substr(0, 64));
  return 0;
}
