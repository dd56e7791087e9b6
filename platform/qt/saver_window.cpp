#include "platform/qt/saver_window.h"

#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWindow>
#include <cmath>
#include <string>

#include "assets/asset_table.h"
#include "platform/errors.h"
#include "platform/qt/asset_path.h"
#include "platform/qt/primary_screen.h"
#include "platform/qt/twip_scale.h"
#include "platform/qt/x11_window_system.h"

namespace velmora {
namespace {

// Far beyond any screen, and small enough that a scaled copy of this size
// still fits in memory.
constexpr int kLargestSide = 32768;

QCursor invisiblePointer() {
  const QPixmap picture(assetPath(assets::kPointerPicture));
  if (picture.isNull()) return QCursor(Qt::BlankCursor);
  return QCursor(picture, 0, 0);
}

}  // namespace

SaverWindow::SaverWindow(PictureStore& pictures, SaverWindowEvents events)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      pictures_(pictures),
      events_(std::move(events)) {
  setWindowTitle(QStringLiteral("Form1"));
  setWindowIcon(QIcon(assetPath(assets::kProgramIcon)));
  // The canvas covers every pixel, so nothing is painted underneath first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  QPalette black = palette();
  black.setColor(QPalette::Window, Qt::black);
  setPalette(black);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(invisiblePointer());
  fitCanvas();
}

void SaverWindow::showOnPrimaryScreen() {
  setGeometry(primaryScreen().geometry());
  // Read by a window manager as it maps the window: set before that.
  keepOutOfTaskBars(*this);
  showFullScreen();
  raise();
  activateWindow();
  setFocus();
  active_ = true;
  raiseActivate();
}

void SaverWindow::showInHost(HostWindow& host) {
  host_ = &host;
  winId();
  windowHandle()->setParent(host.asParent());
  fitIntoHost();
  // Neither full screen nor activated nor focused: the host's owner keeps
  // the keyboard and the pointer.
  show();
  host.onResized([this] {
    fitIntoHost();
    raiseActivate();
  });
  raiseActivate();
}

// The host's size is in device pixels, the widget's in logical ones.
void SaverWindow::fitIntoHost() {
  const double ratio = windowHandle()->devicePixelRatio();
  const QSize size = host_->deviceSize();
  setGeometry(0, 0, int(std::ceil(size.width() / ratio)), int(std::ceil(size.height() / ratio)));
}

void SaverWindow::watchInputOf(QWidget& other) {
  other.setMouseTracking(true);
  other.installEventFilter(this);
}

void SaverWindow::raiseActivate() {
  activatedOnce_ = true;
  events_.activate();
}

const QScreen& SaverWindow::dpiScreen() const {
  if (host_ && windowHandle() && windowHandle()->screen()) return *windowHandle()->screen();
  return primaryScreen();
}

QSizeF SaverWindow::areaTwips() const {
  if (!host_) return screenSizeTwips(primaryScreen());
  const double ratio = windowHandle()->devicePixelRatio();
  return sizeTwips(QSizeF(host_->deviceSize()) / ratio, dpiScreen());
}

void SaverWindow::fitCanvas() {
  QSize size;
  if (host_) {
    scale_ = TwipScale(dpiScreen().logicalDotsPerInchX(), dpiScreen().logicalDotsPerInchY(),
                       windowHandle()->devicePixelRatio());
    size = host_->deviceSize();
  } else {
    QScreen& screen = primaryScreen();
    scale_ = TwipScale::of(screen);
    if (isVisible() && geometry() != screen.geometry()) setGeometry(screen.geometry());
    size = screenDeviceSize(screen);
  }
  if (canvas_.size() == size) return;
  canvas_ = QImage(size, QImage::Format_RGB32);
  if (canvas_.isNull())
    throw RuntimeError("cannot make a canvas of " + std::to_string(size.width()) + " x " +
                       std::to_string(size.height()) + " pixels");
  canvas_.fill(Qt::black);
  layers_.clear();
  update();
}

void SaverWindow::drawPicture(const Picture& picture, double xTwips, double yTwips,
                              std::optional<QSizeF> sizeTwips) {
  const QSize size = sizeTwips ? scale_.deviceSize(sizeTwips->width(), sizeTwips->height())
                               : scale_.naturalDeviceSize(PictureStore::naturalSize(picture));
  if (size.width() > kLargestSide || size.height() > kLargestSide)
    throw RuntimeError("cannot draw " + assets::pictureName(picture) + " at " + std::to_string(size.width()) +
                       " x " + std::to_string(size.height()) + " pixels");
  if (size.isEmpty()) return;

  // A copy larger than the canvas (the background, which only Activate
  // draws) would hold more memory than the screen itself for a picture
  // drawn once: it is scaled for this drawing and let go.
  const bool fits = size.width() <= canvas_.width() && size.height() <= canvas_.height();
  const QImage image = pictures_.scaled(
      picture, size, fits ? PictureStore::Copy::keep : PictureStore::Copy::letGo);
  const bool opaque = !image.hasAlphaChannel();
  const QRect target(scale_.devicePoint(xTwips, yTwips), size);
  // Drawn again where it lies, a picture changes only what was drawn over
  // it since: only that is copied and pushed to the screen.
  const QRegion changed = layers_.drawn(picture, target, opaque);
  if (changed.isEmpty()) return;
  QPainter painter(&canvas_);
  // Opaque pictures replace what they cover; an icon blends, so its
  // transparent pixels leave the canvas as it was.
  painter.setCompositionMode(opaque ? QPainter::CompositionMode_Source
                                     : QPainter::CompositionMode_SourceOver);
  const double ratio = scale_.devicePixelRatio();
  for (const QRect& area : changed) {
    painter.drawImage(area.topLeft(), image, area.translated(-target.topLeft()));
    update(QRectF(area.x() / ratio, area.y() / ratio, area.width() / ratio,
                  area.height() / ratio)
               .toAlignedRect());
  }
}

void SaverWindow::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const double ratio = scale_.devicePixelRatio();
  const QRect canvasArea(QPoint(0, 0), (QSizeF(canvas_.size()) / ratio).toSize());
  for (const QRect& area : event->region()) {
    if (!canvasArea.contains(area)) painter.fillRect(area, Qt::black);
    const QRect shown = area & canvasArea;
    if (shown.isEmpty()) continue;
    const QRectF source(shown.x() * ratio, shown.y() * ratio, shown.width() * ratio,
                        shown.height() * ratio);
    painter.drawImage(QRectF(shown), canvas_, source);
  }
}

bool SaverWindow::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::WindowActivate:
      if (!host_ && !active_ && activatedOnce_) {
        active_ = true;
        raiseActivate();
      }
      active_ = true;
      break;
    case QEvent::WindowDeactivate:
      active_ = false;
      break;
    default:
      break;
  }
  return QWidget::event(event);
}

bool SaverWindow::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
      keyPressEvent(static_cast<QKeyEvent*>(event));
      return true;
    case QEvent::MouseMove:
      mouseMoveEvent(static_cast<QMouseEvent*>(event));
      return true;
    default:
      return QWidget::eventFilter(watched, event);
  }
}

void SaverWindow::keyPressEvent(QKeyEvent* event) {
  event->accept();
  if (activatedOnce_ && !host_) events_.keyDown();
}

void SaverWindow::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
  if (activatedOnce_ && !host_) events_.mouseMove();
}

// A click or the wheel is not a movement: they are taken and dropped here
// so no parent or default handler makes anything of them.
void SaverWindow::mousePressEvent(QMouseEvent* event) { event->accept(); }
void SaverWindow::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }
void SaverWindow::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }
void SaverWindow::wheelEvent(QWheelEvent* event) { event->accept(); }

}  // namespace velmora
