// The options dialog and the message box for the X11 runtime, as the
// module velmora-dialog.so (platform/x11/dialog_module.h): Qt starts here,
// at the module's making, and nowhere else in that program.
#include "platform/x11/dialog_module.h"

#include <QApplication>
#include <memory>

#include "platform/qt/gui_start.h"
#include "platform/qt/message_box.h"
#include "platform/qt/options_dialog.h"

namespace velmora {
namespace {

class QtDialogWindow : public DialogWindow {
 public:
  QtDialogWindow(const DialogDescription& description, OptionsDialog::Raise raise)
      : dialog_(description, std::move(raise)) {}

  std::int16_t checkValue(int checkBox) const override { return dialog_.checkValue(checkBox); }
  void setCheckValue(int checkBox, std::int16_t value) override {
    dialog_.setCheckValue(checkBox, value);
  }
  void exec() override { dialog_.exec(); }
  // Makes a running exec() return; the dialog object stays, so its check values can still be read.
  void close() override { dialog_.done(QDialog::Rejected); }

  QWidget* widget() { return &dialog_; }

 private:
  OptionsDialog dialog_;
};

class QtDialogModule : public DialogModule {
 public:
  QtDialogModule(int& argc, char** argv) : application_(startGuiOrExit(argc, argv, true)) {}

  std::unique_ptr<DialogWindow> makeDialog(const DialogDescription& description,
                                           std::function<void(Form2Event)> raise) override {
    return std::make_unique<QtDialogWindow>(description, std::move(raise));
  }

  void messageBox(std::string_view text, DialogWindow* owner) override {
    // The cast is unchecked: owner must come from this module's makeDialog(), or be null for a box
    // without a parent.
    showMessageBox(text, owner ? static_cast<QtDialogWindow*>(owner)->widget() : nullptr);
  }

 private:
  // Widgets need a living QApplication, so a dialog must be destroyed before the module that made
  // it.
  std::unique_ptr<QApplication> application_;
};

}  // namespace
}  // namespace velmora

// C linkage keeps the name unmangled for a lookup by dlsym, and default visibility exports it even
// from a build that hides symbols.
extern "C" __attribute__((visibility("default"))) velmora::DialogModule* velmora_make_dialog_module(
    int argc, char** argv) {
  // QApplication keeps the reference to argc it is given, so the count must outlive this call; the
  // parameter would not.
  static int count = argc;
  return new velmora::QtDialogModule(count, argv);
}
