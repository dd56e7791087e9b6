// The modules installed with the program (the sound player, the options
// dialog): looked for beside the program (a build folder), then in
// ../lib/velmora/modules from the program's folder (an installation under
// any prefix). A module is never closed: its threads and the libraries it
// brought in live in it.
#pragma once

#include <string>
#include <string_view>

namespace velmora {

struct OpenedModule {
  void* handle = nullptr;  // null when none was found or loaded
  std::string error;       // why the last one tried did not load
};

OpenedModule openProgramModule(std::string_view file);

}  // namespace velmora
