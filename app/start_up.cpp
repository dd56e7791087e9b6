#include "app/start_up.h"

namespace velmora {

std::string modePrefix(std::string_view argumentString) {
  std::string prefix(argumentString.substr(0, 2));
  for (char& c : prefix)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return prefix;
}

void form1Load(Runtime& runtime) {
  if (runtime.previousInstanceRunning() == kTrue) runtime.endProgram();

  const std::string prefix = modePrefix(runtime.commandLine());
  if (prefix == "/s") return;

  if (prefix == "/c" || prefix.empty()) {
    runtime.unloadForm(Form::Form1);
    runtime.showModal(Form::Form2);
  }

  // Reached after the dialog too, when something other than its buttons
  // closed it; the prefix is then "/c" or empty and the test fails.
  if (prefix == "/p") runtime.endProgram();
}

}  // namespace velmora
