// The saver window Form1: a frameless window with a persistent canvas and
// an invisible pointer, over the whole primary screen or inside a window
// that a screen-saver daemon made for it.
//
// Contract:
//  - Every drawing goes to the canvas, an image at the device resolution
//    of what the window covers, that starts black; places and sizes are
//    twips, turned into device pixels through the screen's logical DPI and
//    device pixel ratio. The canvas is the window's own backing store:
//    there is no second copy of the screen. The pixels that drawings
//    changed since the last push are pushed to the screen in one go, only
//    while the window is exposed: as a Handling ends, or else when control
//    returns to the event loop; an expose pushes the whole window. An
//    opaque picture laid again where it lies, and the transparent ones
//    laid over it after, are held back until something else is drawn, the
//    canvas is read or pushed: laid together, they need drawing only where
//    they differ from the round before.
//  - showOnPrimaryScreen() places the window over the whole primary screen
//    (the geometry is set first: without a window manager nothing else
//    would size it), keeps it out of task bars and pagers, shows it and
//    raises activate at once. After that,
//    activate is raised at every later activation by the window system,
//    that is after the window was deactivated; the activation that follows
//    the first show itself belongs to that first activate.
//  - showInHost() makes the window a child filling the host window, shows
//    it without taking focus and raises activate at once, and again each
//    time the host's size changes. Input belongs to the host's owner then:
//    keyDown and mouseMove are never raised.
//  - Otherwise mouseMove is raised for pointer motion only, and never
//    before the first activate; presses, releases and the wheel raise
//    nothing. Every key press raises keyDown. Input on a window whose
//    events this one filters (see watchInputOf) counts as its own.
#pragma once

#include <QBackingStore>
#include <QEvent>
#include <QImage>
#include <QRegion>
#include <QWindow>
#include <functional>
#include <optional>
#include <vector>

#include "platform/activation.h"
#include "platform/qt/changed_pixels.h"
#include "platform/qt/host_window.h"
#include "platform/qt/picture_layers.h"
#include "platform/qt/picture_store.h"
#include "platform/qt/twip_scale.h"
#include "platform/runtime.h"

class QPainter;
class QWidget;

namespace velmora {

struct SaverWindowEvents {
  std::function<void()> activate;
  std::function<void()> keyDown;
  std::function<void()> mouseMove;
};

class SaverWindow : public QWindow {
 public:
  SaverWindow(PictureStore& pictures, SaverWindowEvents events);

  void showOnPrimaryScreen();
  void showInHost(HostWindow& host);

  // Key presses and pointer motion on another window (one that covers
  // another screen) end the saver as if they were this window's.
  void watchInputOf(QWidget& other);

  // Without a size the picture is drawn at its natural size: one logical
  // pixel per pixel of the asset table's size, from the set that has as
  // many device pixels (the 64-pixel marker at a ratio of 2). Throws
  // RuntimeError for a picture that cannot be loaded or a size beyond any
  // screen.
  void drawPicture(const Picture& picture, double xTwips, double yTwips,
                   std::optional<QSizeF> sizeTwips = std::nullopt);

  // While a handler of the window's events runs, its drawings are pushed
  // together the moment it returns, with no trip through the event loop.
  class Handling {
   public:
    explicit Handling(SaverWindow& window) : window_(window) { ++window_.handlersRunning_; }
    ~Handling();
    Handling(const Handling&) = delete;
    Handling& operator=(const Handling&) = delete;

   private:
    SaverWindow& window_;
  };

  // The canvas's pixels, shared, not copied, with every drawing laid:
  // valid until the next drawing or fitCanvas().
  QImage canvas();

  // The area of the last push to the screen, in the window's logical
  // pixels, and the number of pushes so far, for tests and benchmarks
  // that check nothing more is sent.
  const QRegion& lastPush() const { return lastPush_; }
  int pushCount() const { return pushCount_; }

  // Sizes the canvas for the primary screen, or the host, as it is now; a
  // new size starts again from black. Whoever handles activate calls it
  // first, in the handler, so that a failure is reported as the handler's:
  // RuntimeError for a size beyond any screen, and for a window system
  // that gives fewer pixels than the device has.
  void fitCanvas();

  // The size of what the window covers in twips, whole numbers: the
  // primary screen, or the host.
  QSizeF areaTwips() const;

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void exposeEvent(QExposeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void raiseActivate();
  void activeChange();
  void fitIntoHost();
  const QScreen& dpiScreen() const;
  QRegion logicalCover(const QRect& deviceArea) const;
  QImage pixels();
  void drawFromStore(const Picture& picture, const QRect& target);
  void layHeldBack();
  // Lets draw change the canvas within changed and marks that for the
  // next push: the part whose pixels come out otherwise than they were,
  // or, when the caller already compared them, all of it.
  enum class Compare { yes, no };
  void paint(const QRegion& changed, Compare compare, const std::function<void(QPainter&)>& draw);
  void schedulePush();
  void pushDrawings();
  QRegion takeChanges();
  void push(const QRegion& area);

  PictureStore& pictures_;
  SaverWindowEvents events_;
  QBackingStore canvas_{this};
  QSize canvasDeviceSize_;
  ChangedPixels changes_;
  QRegion lastPush_;
  int pushCount_ = 0;
  bool pushPosted_ = false;
  int handlersRunning_ = 0;
  PictureLayers layers_;
  // An opaque picture laid again and the transparent ones laid over it
  // since, each with its pixels, not yet on the canvas.
  struct HeldBack {
    Picture picture;
    QRect target;
    std::vector<PictureLayers::Overlay> overlays{};
    std::vector<QImage> images{};
  };
  std::optional<HeldBack> heldBack_;
  TwipScale scale_{96, 96, 1};
  ActivationRule activation_;
  HostWindow* host_ = nullptr;
};

}  // namespace velmora
