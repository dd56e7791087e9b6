// The options dialog and the message box as a module of their own
// (velmora-dialog.so) on Qt Widgets, which the X11 runtime loads only when
// it shows one of them: a saver that never shows the dialog never maps a
// Qt library, and Qt, once loaded, stays (it cannot be unloaded).
//
// The module exports one C function, named by kDialogModuleEntry, of type
// MakeDialogModule. The module and the program are built together, so
// they share the C++ types of this header. The module raises no handler
// itself: a click on a button is handed back through raise, and the
// program runs the handler.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/form_events.h"
#include "platform/runtime.h"

namespace velmora {

class DialogWindow {
 public:
  virtual ~DialogWindow() = default;
  // As DialogModel (dialog_model.h).
  virtual std::int16_t checkValue(int checkBox) const = 0;
  virtual void setCheckValue(int checkBox, std::int16_t value) = 0;
  // Shows the dialog modally; returns when it has closed.
  virtual void exec() = 0;
  virtual void close() = 0;
};

class DialogModule {
 public:
  virtual ~DialogModule() = default;
  virtual std::unique_ptr<DialogWindow> makeDialog(const DialogDescription& description,
                                                   std::function<void(Form2Event)> raise) = 0;
  // Modal, titled with the program's name, above owner when there is one.
  virtual void messageBox(std::string_view text, DialogWindow* owner) = 0;
};

// argv: the program's arguments, which Qt reads for its own options; they
// must outlive the module.
using MakeDialogModule = DialogModule* (*)(int argc, char** argv);

inline constexpr char kDialogModuleEntry[] = "velmora_make_dialog_module";
inline constexpr char kDialogModuleFile[] = "velmora-dialog.so";

// Loads the module beside the program or where it is installed; throws
// RuntimeError when there is none, or it does not load.
std::unique_ptr<DialogModule> loadDialogModule(std::vector<char*>& argv);

}  // namespace velmora
