/*
 * Turns Qt's null pointer for a missing screen into an exception, so callers get a reference
 * without checking.
 */
#include "platform/qt/primary_screen.h"

#include <QGuiApplication>
#include <QScreen>

#include "platform/errors.h"

namespace velmora {

QScreen& primaryScreen() {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) throw RuntimeError("there is no screen");
  return *screen;
}

}  // namespace velmora
