#include "platform/qt/gui_start.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace velmora {
namespace {

struct HeldMessage {
  QtMsgType type;
  QByteArray file, function, category;
  int line;
  QString text;

  void passOn() const {
    const QMessageLogContext context(file.constData(), line, function.constData(),
                                     category.constData());
    qt_message_output(type, context, text);
  }
};

QtMessageHandler previousHandler = nullptr;
std::vector<HeldMessage>* heldMessages = nullptr;

[[noreturn]] void noDisplay(const QString& reason) {
  std::fprintf(stderr, "velmora: cannot show anything without a display: %s\n",
               reason.toLocal8Bit().constData());
  std::fflush(stderr);
  std::_Exit(1);
}

// The most telling words Qt gave: its own complaint about the display if
// there was one, else the first line of its last message.
QString reasonFrom(const QString& fatal) {
  for (const HeldMessage& held : *heldMessages)
    if (held.text.contains(QLatin1String("display"), Qt::CaseInsensitive))
      return held.text.trimmed();
  return fatal.section(QLatin1Char('\n'), 0, 0).trimmed();
}

void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) noDisplay(reasonFrom(text));
  heldMessages->push_back(HeldMessage{type, QByteArray(context.file), QByteArray(context.function),
                                      QByteArray(context.category), context.line, text});
}

bool platformChosen() { return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"); }

bool windowSystemNamed() {
  return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

bool platformArgument(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (QByteArray(argv[i]) == "-platform") return true;
  return false;
}

// The saver pushes a few small rectangles a second. Through X shared
// memory every push that overlaps the one before first waits for the X
// server to confirm it has read it: a round trip that wakes the program
// and Qt's event reader three or four times a second. Sent over the
// connection, a tick is one write and the program sleeps until the next.
// A choice the user made in the environment stands.
void sendPixelsOverTheConnection() {
  if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
}

// Qt's accessibility bridge asks for the session bus as the first window
// shows. Where the user has none, the bus library would fork and try to
// exec a bus launcher from every folder on the PATH, for a bus nothing
// here uses. Named where a session bus lives when there is one, the bus
// is found as before if it exists and simply not found if it does not.
void findNoSessionBusToStart() {
  if (qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS")) return;
  QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  if (runtime.isEmpty()) runtime = "/run/user/" + QByteArray::number(getuid());
  qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + runtime + "/bus");
}

}  // namespace

std::unique_ptr<QApplication> startGuiOrExit(int& argc, char** argv, bool x11) {
  const bool asked = platformChosen() || platformArgument(argc, argv);
  if (!asked && !windowSystemNamed())
    noDisplay(QStringLiteral("neither DISPLAY nor WAYLAND_DISPLAY is set"));
  if (x11 || (!asked && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")))
    qputenv("QT_QPA_PLATFORM", "xcb");
  sendPixelsOverTheConnection();
  findNoSessionBusToStart();

  std::vector<HeldMessage> held;
  heldMessages = &held;
  previousHandler = qInstallMessageHandler(holdMessage);
  auto application = std::make_unique<QApplication>(argc, argv);
  qInstallMessageHandler(previousHandler);
  heldMessages = nullptr;
  for (const HeldMessage& message : held) message.passOn();
  return application;
}

}  // namespace velmora
