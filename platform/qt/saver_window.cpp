#include "platform/qt/saver_window.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>

#include "assets/asset_table.h"
#include "platform/errors.h"
#include "platform/qt/asset_path.h"
#include "platform/qt/embedded_files.h"
#include "platform/qt/huge_page_image.h"
#include "platform/qt/primary_screen.h"
#include "platform/qt/twip_scale.h"
#include "platform/qt/x11_window_system.h"

namespace velmora {
namespace {

// Far beyond any screen, and small enough that a scaled copy of this size
// still fits in memory.
constexpr int kLargestSide = 32768;

// Qt copies each rectangle it sends to the X server, unless it is the
// whole canvas, into a buffer it keeps for good at the largest size it
// ever needed. A large area is pushed in bands of at most this many bytes,
// so that buffer stays this small.
constexpr qint64 kBandBytes = 256 * 1024;

QCursor invisiblePointer() {
  const QPixmap picture(assetPath(assets::kPointerPicture));
  if (picture.isNull()) return QCursor(Qt::BlankCursor);
  return QCursor(picture, 0, 0);
}

QEvent::Type pushEvent() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

qint64 bytesOf(const QRegion& area, double ratio) {
  qint64 pixels = 0;
  for (const QRect& r : area) pixels += qint64(r.width()) * r.height();
  return qint64(std::ceil(pixels * ratio * ratio)) * 4;
}

}  // namespace

SaverWindow::SaverWindow(PictureStore& pictures, SaverWindowEvents events)
    : pictures_(pictures), events_(std::move(events)) {
  setFlags(Qt::Window | Qt::FramelessWindowHint);
  setTitle(QStringLiteral("Form1"));
  setIcon(QIcon(assetPath(assets::kProgramIcon)));
  setCursor(invisiblePointer());
  connect(this, &QWindow::activeChanged, this, [this] { activeChange(); });
  fitCanvas();
}

void SaverWindow::showOnPrimaryScreen() {
  setScreen(&primaryScreen());
  setGeometry(primaryScreen().geometry());
  // Read by a window manager as it maps the window: set before that.
  keepOutOfTaskBars(*this);
  showFullScreen();
  raise();
  requestActivate();
  if (activation_.shown()) raiseActivate();
}

void SaverWindow::showInHost(HostWindow& host) {
  host_ = &host;
  setParent(host.asParent());
  fitIntoHost();
  // Neither full screen nor activated: the host's owner keeps the
  // keyboard and the pointer.
  show();
  host.onResized([this] {
    fitIntoHost();
    raiseActivate();
  });
  if (activation_.shown()) raiseActivate();
}

// The host's size is in device pixels, the window's in logical ones.
void SaverWindow::fitIntoHost() {
  const double ratio = devicePixelRatio();
  const QSize size = host_->deviceSize();
  setGeometry(0, 0, int(std::ceil(size.width() / ratio)), int(std::ceil(size.height() / ratio)));
}

void SaverWindow::watchInputOf(QWidget& other) {
  other.setMouseTracking(true);
  other.installEventFilter(this);
}

// Activate reads the pictures it draws first and the hour's sound; the
// rest of the program's file that reading mapped in is not needed again.
void SaverWindow::raiseActivate() {
  events_.activate();
  letGoOfEmbeddedFiles();
}

// The host's owner keeps the activation of its window to itself: inside a
// host only the window's showing and resizing activate the scene.
void SaverWindow::activeChange() {
  if (!isActive()) {
    activation_.deactivated();
    return;
  }
  if (activation_.activated() && !host_) raiseActivate();
}

const QScreen& SaverWindow::dpiScreen() const {
  if (host_ && screen()) return *screen();
  return primaryScreen();
}

QSizeF SaverWindow::areaTwips() const {
  if (!host_) return screenSizeTwips(primaryScreen());
  return sizeTwips(QSizeF(host_->deviceSize()) / devicePixelRatio(), dpiScreen());
}

QImage SaverWindow::canvas() {
  layHeldBack();
  return pixels();
}

QImage SaverWindow::pixels() {
  QPaintDevice* device = canvas_.paintDevice();
  if (!device || device->devType() != QInternal::Image)
    throw RuntimeError("the window system gives the saver window no picture to draw on");
  // A view at one device pixel per pixel, whatever ratio Qt gave its own.
  auto* image = static_cast<QImage*>(device);
  return QImage(const_cast<uchar*>(image->constBits()), image->width(), image->height(),
                image->bytesPerLine(), image->format());
}

void SaverWindow::fitCanvas() {
  layHeldBack();
  QSize size, logicalSize;
  if (host_) {
    scale_ = TwipScale(dpiScreen().logicalDotsPerInchX(), dpiScreen().logicalDotsPerInchY(),
                       devicePixelRatio());
    size = host_->deviceSize();
    const double ratio = scale_.devicePixelRatio();
    logicalSize = QSize(int(std::ceil(size.width() / ratio)), int(std::ceil(size.height() / ratio)));
  } else {
    QScreen& screen = primaryScreen();
    scale_ = TwipScale::of(screen);
    if (isVisible() && geometry() != screen.geometry()) setGeometry(screen.geometry());
    size = screenDeviceSize(screen);
    logicalSize = screen.size();
  }
  if (size == canvasDeviceSize_) return;
  const auto cannot = [&](const char* what) {
    return RuntimeError(std::string(what) + std::to_string(size.width()) + " x " +
                        std::to_string(size.height()) + " pixels");
  };
  if (size.width() > kLargestSide || size.height() > kLargestSide || size.isEmpty())
    throw cannot("cannot make a canvas of ");
  const QRect whole(QPoint(), logicalSize);
  canvas_.resize(logicalSize);
  // With Qt scaling, the canvas can be reached only once painting began.
  canvas_.beginPaint(whole);
  QImage pixels = this->pixels();
  // A canvas as large as the screen is the largest fresh memory the saver
  // writes, and filling it is its first write.
  prepareFreshPixels(const_cast<uchar*>(pixels.constBits()), std::size_t(pixels.sizeInBytes()));
  pixels.fill(Qt::black);
  canvas_.endPaint();
  changes_.clear();
  changes_.allChange(QRect(QPoint(), pixels.size()));
  // A window system that scaled the canvas itself would put every place
  // at the wrong size.
  if (pixels.width() < size.width() || pixels.height() < size.height())
    throw cannot(("the window system gives a canvas of " + std::to_string(pixels.width()) + " x " +
                  std::to_string(pixels.height()) + " pixels for ").c_str());
  canvasDeviceSize_ = size;
  layers_.clear();
  schedulePush();
}

// The logical pixels whose device pixels take in the area.
QRegion SaverWindow::logicalCover(const QRect& deviceArea) const {
  const double ratio = scale_.devicePixelRatio();
  QRect cover = QRectF(deviceArea.x() / ratio, deviceArea.y() / ratio, deviceArea.width() / ratio,
                       deviceArea.height() / ratio)
                    .toAlignedRect();
  // Scaled back by a ratio that is not whole, a logical edge may round to
  // one device pixel inside the area.
  if (ratio != std::floor(ratio)) cover.adjust(-1, -1, 1, 1);
  return cover;
}

void SaverWindow::drawPicture(const Picture& picture, double xTwips, double yTwips,
                              std::optional<QSizeF> sizeTwips) {
  const QSize size = sizeTwips ? scale_.deviceSize(sizeTwips->width(), sizeTwips->height())
                               : scale_.naturalDeviceSize(PictureStore::naturalSize(picture));
  if (size.width() > kLargestSide || size.height() > kLargestSide)
    throw RuntimeError("cannot draw " + assets::pictureName(picture) + " at " + std::to_string(size.width()) +
                       " x " + std::to_string(size.height()) + " pixels");
  if (size.isEmpty()) return;

  const QRect target(scale_.devicePoint(xTwips, yTwips), size);
  // A picture the record can put back is not looked up: its copy is gone.
  if (heldBack_ && heldBack_->target.contains(target) && !layers_.canPutBack(picture, target)) {
    const QImage image = pictures_.scaled(picture, size);
    if (image.hasAlphaChannel()) {
      heldBack_->overlays.push_back({picture, target});
      heldBack_->images.push_back(image);
      return;
    }
  }
  layHeldBack();
  // Laid again where it lies, a picture that the record kept the covered
  // pixels of needs no copy of its own: they are put back, once the
  // pictures laid over it are known.
  if (layers_.canPutBack(picture, target)) {
    heldBack_ = HeldBack{picture, target};
    pictures_.letGo(picture);
    schedulePush();
    return;
  }
  drawFromStore(picture, target);
}

void SaverWindow::drawFromStore(const Picture& picture, const QRect& target) {
  const QSize size = target.size();
  const QRect onCanvas(QPoint(), canvasDeviceSize_);
  // A copy larger than the canvas (the background, which only Activate
  // draws) would hold more memory than the screen itself for a picture
  // drawn once: it is scaled for this drawing and let go.
  const bool fits = size.width() <= canvasDeviceSize_.width() && size.height() <= canvasDeviceSize_.height();
  const QImage image = pictures_.scaled(
      picture, size, fits ? PictureStore::Copy::keep : PictureStore::Copy::letGo);
  // Drawn again where it lies, a picture changes only what was drawn over
  // it since, and the next frame of an animation only where it differs
  // from the one before: only that is drawn, and of that only the pixels
  // that come out otherwise than they were are pushed to the screen.
  const PictureLayers::Drawn drawn = layers_.drawn(picture, target, image, pixels());
  const QRegion changed = drawn.area & onCanvas;
  paint(changed, drawn.differs ? Compare::no : Compare::yes, [&](QPainter& painter) {
    // Opaque pictures replace what they cover; an icon blends, so its
    // transparent pixels leave the canvas as it was.
    if (image.hasAlphaChannel()) painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    for (const QRect& area : changed)
      painter.drawImage(area.topLeft(), image, area.translated(-target.topLeft()));
  });
}

// The held-back picture goes back and its overlays over it, only where
// this round parts from the last one.
void SaverWindow::layHeldBack() {
  if (!heldBack_) return;
  const HeldBack held = std::move(*heldBack_);
  heldBack_.reset();
  const auto laid = layers_.putBack(held.picture, held.target, held.overlays, pixels());
  if (!laid) {
    // Nothing reaches the record while a picture is held back, so this
    // is only a guard: the picture is drawn in full, and its overlays.
    drawFromStore(held.picture, held.target);
    for (std::size_t i = 0; i < held.overlays.size(); ++i)
      drawFromStore(held.overlays[i].picture, held.overlays[i].rect);
    return;
  }
  const QRegion& redraw = laid->redraw;
  paint(redraw, Compare::yes, [&](QPainter& painter) {
    for (const PictureLayers::Pixels& p : laid->pixels)
      for (const QRect& area : redraw & p.area)
        painter.drawImage(area.topLeft(), p.pixels, area.translated(-p.area.topLeft()));
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    for (std::size_t i = 0; i < held.overlays.size(); ++i) {
      const QRect& target = held.overlays[i].rect;
      if (!redraw.intersects(target)) continue;
      for (const QRect& area : redraw & target)
        painter.drawImage(area.topLeft(), held.images[i], area.translated(-target.topLeft()));
    }
  });
}

void SaverWindow::paint(const QRegion& changed, Compare compare,
                        const std::function<void(QPainter&)>& draw) {
  if (changed.isEmpty()) return;
  QRegion marked;
  for (const QRect& area : changed) marked += logicalCover(area);
  canvas_.beginPaint(marked);
  {
    QImage pixels = this->pixels();
    if (compare == Compare::yes) changes_.keepBefore(pixels, changed);
    else changes_.differs(changed);
    QPainter painter(&pixels);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    draw(painter);
  }
  canvas_.endPaint();
  schedulePush();
}

// Every drawing of one handler goes out together, once the handler is
// done: a tick is one write to the X server.
void SaverWindow::schedulePush() {
  if (pushPosted_ || handlersRunning_ > 0) return;
  pushPosted_ = true;
  QCoreApplication::postEvent(this, new QEvent(pushEvent()));
}

// Still counted as running while it pushes, so that laying the held-back
// pictures asks for no push through the event loop.
SaverWindow::Handling::~Handling() {
  if (window_.handlersRunning_ == 1) window_.pushDrawings();
  --window_.handlersRunning_;
}

// Laid now, the held-back pictures go out with this push; a window not
// yet shown gets everything at its first expose.
void SaverWindow::pushDrawings() {
  layHeldBack();
  if (isExposed()) push(takeChanges());
}

void SaverWindow::push(const QRegion& area) {
  if (area.isEmpty()) return;
  lastPush_ = area;
  ++pushCount_;
  const double ratio = scale_.devicePixelRatio();
  if (bytesOf(area, ratio) <= kBandBytes) {
    canvas_.flush(area, this);
    return;
  }
  const QRect bounds = area.boundingRect();
  const int rows = std::max(1, int(kBandBytes / (4 * ratio * ratio * bounds.width())));
  for (int top = bounds.top(); top <= bounds.bottom(); top += rows) {
    const QRegion band = area & QRect(bounds.left(), top, bounds.width(), rows);
    if (!band.isEmpty()) canvas_.flush(band, this);
  }
}

// What changed since the last push, in the window's logical pixels. Qt
// scales a region by the same ratio when it marks and when it pushes, and
// each drawing marked the cover of all it drew over, so the cover of a
// part of that is always among what Qt marked.
QRegion SaverWindow::takeChanges() {
  QRegion area;
  for (const QRect& r : changes_.changed(pixels())) area += logicalCover(r);
  changes_.clear();
  return area;
}

void SaverWindow::exposeEvent(QExposeEvent*) {
  if (!isExposed()) return;
  layHeldBack();
  const QRegion changed = takeChanges();
  push(changed);
  // The rest the X server holds already: it is copied there, not sent.
  const QRegion rest = QRegion(QRect(QPoint(), size())) - changed;
  if (!rest.isEmpty()) canvas_.flush(rest, this);
  lastPush_ = QRect(QPoint(), size());
  ++pushCount_;
}

bool SaverWindow::event(QEvent* event) {
  if (event->type() == pushEvent()) {
    // Still marked as asked for, so that laying the held-back pictures
    // asks for no second push.
    pushDrawings();
    pushPosted_ = false;
    return true;
  }
  return QWindow::event(event);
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
      return QWindow::eventFilter(watched, event);
  }
}

void SaverWindow::keyPressEvent(QKeyEvent* event) {
  event->accept();
  if (activation_.shownOnce() && !host_) events_.keyDown();
}

void SaverWindow::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
  if (activation_.shownOnce() && !host_) events_.mouseMove();
}

// A click or the wheel is not a movement: they are taken and dropped here
// so no default handler makes anything of them.
void SaverWindow::mousePressEvent(QMouseEvent* event) { event->accept(); }
void SaverWindow::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }
void SaverWindow::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }
void SaverWindow::wheelEvent(QWheelEvent* event) { event->accept(); }

}  // namespace velmora
