/*
 * Opens the dialog module, finds its one entry by name and gives the caller ownership of the
 * object that entry makes; a failed open or lookup throws.
 */
#include <dlfcn.h>

#include "platform/errors.h"
#include "platform/program_module.h"
#include "platform/x11/dialog_module.h"

namespace velmora {

std::unique_ptr<DialogModule> loadDialogModule(std::vector<char*>& argv) {
  const OpenedModule opened = openProgramModule(kDialogModuleFile);
  if (!opened.handle) throw RuntimeError("cannot load the options dialog: " + opened.error);
  auto make = reinterpret_cast<MakeDialogModule>(dlsym(opened.handle, kDialogModuleEntry));
  if (!make) throw RuntimeError("cannot load the options dialog: the module has no entry");
  // argv ends in the null main had after the last argument.
  const int argc = int(argv.size()) - 1;
  // Two arguments after the program's path make four pointers, so argc is 3.
  return std::unique_ptr<DialogModule>(make(argc, argv.data()));
}

}  // namespace velmora
