#include "platform/qt/end_on_signals.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/errors.h"

namespace velmora {
namespace {

int signalPair[2] = {-1, -1};

void onSignal(int) {
  const int saved = errno;
  (void)!::write(signalPair[0], "x", 1);
  errno = saved;
}

}  // namespace

void endOnSignals(std::function<void()> end) {
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPair) != 0)
    throw RuntimeError("cannot make the socket pair that carries signals");
  auto* notifier = new QSocketNotifier(signalPair[1], QSocketNotifier::Read, qApp);
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [end = std::move(end)] {
    char byte;
    (void)!::read(signalPair[1], &byte, 1);
    end();
  });
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(signal, &action, nullptr);
}

}  // namespace velmora
