// A window another program made for the saver to draw in: the daemon's
// window over one monitor, the settings preview's small window, or the
// root window. It is not ours, and Qt does not follow it: its size comes
// from the X server, in device pixels, and its changes from the X events
// of Qt's own connection.
//
// Contract:
//  - Made on the xcb platform only, after the application object. A
//    window id that names no window throws RuntimeError, and so does any
//    other platform.
//  - Only StructureNotify is added to what this client selects on the
//    window: the daemon already takes its input (and only one client may
//    select button presses on a window).
//  - The function given to onResized is called when the window's size
//    changes, after deviceSize() has taken the new size; the one given to
//    onDestroyed when the window goes.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QSize>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QWindow;

namespace velmora {

class HostWindow : public QAbstractNativeEventFilter {
 public:
  // nullopt: the root window of the default screen.
  explicit HostWindow(std::optional<std::uint32_t> id);
  ~HostWindow() override;
  HostWindow(const HostWindow&) = delete;
  HostWindow& operator=(const HostWindow&) = delete;

  std::uint32_t id() const { return id_; }
  QSize deviceSize() const { return deviceSize_; }

  // The window as a parent for one of ours.
  QWindow* asParent();

  void onResized(std::function<void()> resized) { resized_ = std::move(resized); }
  void onDestroyed(std::function<void()> destroyed) { destroyed_ = std::move(destroyed); }

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  std::uint32_t id_ = 0;
  QSize deviceSize_;
  std::unique_ptr<QWindow> foreign_;
  std::function<void()> resized_;
  std::function<void()> destroyed_;
};

}  // namespace velmora
