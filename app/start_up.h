// Start-up: the Load event of the saver window, which is the whole of the
// mode choice. A second copy ends before it looks at its argument; "/s"
// returns at once so the saver window opens; "/c" or an empty argument
// closes the saver window unshown and runs the options dialog; "/p" ends
// the program; anything else runs the saver as "/s" does.
#pragma once

#include <string>
#include <string_view>

#include "platform/runtime.h"

namespace velmora {

// The argument string lower-cased and cut to its first two characters.
std::string modePrefix(std::string_view argumentString);

void form1Load(Runtime& runtime);

}  // namespace velmora
