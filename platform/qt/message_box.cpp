/*
 * Blocks the caller in a nested event loop until the box is closed.
 */
#include "platform/qt/message_box.h"

#include <QMessageBox>
#include <QString>
#include <QWindow>

namespace velmora {

void showMessageBox(std::string_view text, QWidget* parent, QWindow* transientFor) {
  QString shown = QString::fromUtf8(text.data(), qsizetype(text.size()));
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Velmora"), shown, QMessageBox::Ok, parent);
  if (!parent && transientFor) {
    // Asking for the id creates the native window; before that windowHandle() would be null.
    box.winId();
    box.windowHandle()->setTransientParent(transientFor);
  }
  box.exec();
}

}  // namespace velmora
