// The options dialog Form2 as a Qt widget.
//
// Contract:
//  - Builds the window and its controls from the program's description of
//    the dialog (the frames, the check boxes, the buttons, each with its
//    name as object name), their twips turned into pixels through the
//    primary screen's logical DPI; the client area is fixed and centred on
//    the primary screen. The title bar has no buttons and no system menu.
//  - Does not raise its own Load: whoever shows it does, before exec().
//  - Each button click raises its event: through raise, or with events
//    given, by running the matching handler through runHandler. Enter clicks Command1, or the button that has the focus;
//    Esc clicks Command2 wherever the focus is.
//  - The check boxes show the dialog's model (dialog_model.h) and hand the
//    user's clicks to it, so they follow its click rule.
//  - Closed by anything but its buttons (the window system), exec()
//    returns QDialog::Rejected and no handler runs.
#pragma once

#include <QDialog>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/dialog_model.h"
#include "platform/form_events.h"
#include "platform/runtime.h"

class QCheckBox;
class QPushButton;

namespace velmora {

class OptionsDialog : public QDialog {
 public:
  using Raise = std::function<void(Form2Event)>;
  OptionsDialog(const DialogDescription& description, Raise raise, QWidget* parent = nullptr);
  OptionsDialog(const DialogDescription& description, Form2Events& events,
                QWidget* parent = nullptr);

  // As DialogModel: checkBox 1 is Check1, and so on.
  std::int16_t checkValue(int checkBox) const;
  void setCheckValue(int checkBox, std::int16_t value);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void showValue(int checkBox);
  void connectButton(QPushButton* button, Form2Event event);

  Raise raise_;
  DialogModel model_;
  std::vector<QCheckBox*> checks_;  // Check1 first
  QPushButton* command1_ = nullptr;
  QPushButton* command2_ = nullptr;
  QPushButton* command3_ = nullptr;
};

}  // namespace velmora
