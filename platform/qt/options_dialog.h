// The options dialog Form2 as a Qt widget.
//
// Contract:
//  - Builds the window and its controls (the frames, a check box Check1,
//    Check2, ... for each switch, Command1..Command3, each with that object
//    name) with the places and sizes of settings/options_layout.h in
//    twips, turned into pixels through the primary screen's logical DPI;
//    the client area is fixed and centred on the primary screen. The title bar has no buttons and no system menu.
//  - Does not raise its own Load: whoever shows it does, before exec().
//  - Each button click runs the matching handler of events through
//    runHandler. Enter clicks Command1, or the button that has the focus;
//    Esc clicks Command2 wherever the focus is.
//  - A check box's state is 0 clear, 1 checked, 2 grayed. A click moves it
//    between clear and checked only, so a grayed box keeps its state until
//    the user touches it.
//  - Closed by anything but its buttons (the window system), exec()
//    returns QDialog::Rejected and no handler runs.
#pragma once

#include <QDialog>
#include <cstdint>
#include <vector>

#include "platform/runtime.h"

class QCheckBox;
class QPushButton;

namespace velmora {

class OptionsDialog : public QDialog {
 public:
  explicit OptionsDialog(Form2Events& events, QWidget* parent = nullptr);

  // checkBox 1 is Check1, and so on. Throws RuntimeError for any other box
  // or for a value that is not a state.
  std::int16_t checkValue(int checkBox) const;
  void setCheckValue(int checkBox, std::int16_t value);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QCheckBox& box(int checkBox) const;
  void connectButton(QPushButton* button, const char* event,
                     void (Form2Events::*handler)());

  Form2Events& events_;
  std::vector<QCheckBox*> checks_;  // Check1 first
  QPushButton* command1_ = nullptr;
  QPushButton* command2_ = nullptr;
  QPushButton* command3_ = nullptr;
};

}  // namespace velmora
