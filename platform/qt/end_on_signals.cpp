/*
 * Signals reach the Qt event loop as bytes: onSignal() writes to one end of the pair, and a
 * notifier on the other end calls the function given.
 */
#include "platform/qt/end_on_signals.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/errors.h"

namespace velmora {
namespace {

int signalPair[2] = {-1, -1};

void onSignal(int signal) {
  // The write may change errno under the code the signal interrupted, so the old value is put
  // back.
  const int saved = errno;
  const auto number = static_cast<unsigned char>(signal);
  (void)!::write(signalPair[0], &number, 1);
  errno = saved;
}

}  // namespace

void endOnSignals(std::function<void(int signal)> end) {
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPair) != 0)
    throw RuntimeError("cannot make the socket pair that carries signals");
  auto* notifier = new QSocketNotifier(signalPair[1], QSocketNotifier::Read, qApp);
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [end = std::move(end)] {
    unsigned char number = 0;
    if (::read(signalPair[1], &number, 1) != 1) return;
    end(number);
  });
  // Installed last, since onSignal() may run from here on and needs the pair to be open.
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(signal, &action, nullptr);
}

void endBySignal(int signal) {
  std::fflush(stdout);
  std::fflush(stderr);
  // With onSignal() still in place, raise() would only write another byte and return.
  std::signal(signal, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
  std::raise(signal);
  // Not reached: each of the signals caught ends the process by default.
  std::_Exit(128 + signal);
}

}  // namespace velmora
