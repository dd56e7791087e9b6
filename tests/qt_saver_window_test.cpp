// The saver window on the offscreen platform, under the screen that CTest
// chose (VELMORA_TEST_SCREEN names its row in kScreens): where pictures
// land on the canvas, what reaches the screen, when Activate is raised and
// which input raises KeyDown and MouseMove.
#include "platform/qt/saver_window.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/qt/twip_scale.h"
#include "qt_picture_fixtures.h"

namespace velmora {
namespace {

// What each screen of tests/qt_runtime.cmake must give.
struct ScreenRow {
  const char* name;
  QSizeF screenTwips;
  QSize canvas;
  // The test picture at (1440, 720) twips stretched to 2880 x 1440 twips,
  // in device pixels; and a marker at its natural size at (2880, 1440).
  QRect stretched;
  QRect marker;
  // Copies scaled for the dial patch (37 x 31 pixels a scale drawn at
  // 5550 x 4755 twips), a mouth frame (221 x 149 a scale at 3315 x 2235)
  // and a marker, each from the set the drawn size chooses.
  int scaledCopies;
  double devicePixelRatio;
};

const ScreenRow kScreens[] = {
    // 1024 x 768 at 96 DPI: 15 twips a pixel.
    {"96", {15360, 11520}, {1024, 768}, {96, 48, 192, 96}, {192, 96, 32, 32}, 1, 1},
    // 1280 x 1024 at 120 DPI, which Qt takes as 96 DPI at a ratio of 1.25:
    // 1024 x 819 logical pixels. All three from the 2x set, scaled down.
    {"120", {15360, 12285}, {1280, 1024}, {120, 60, 240, 120}, {240, 120, 40, 40}, 3, 1.25},
    // The same screen with Qt's scaling off: 12 twips a pixel.
    {"120-unscaled", {15360, 12288}, {1280, 1024}, {120, 60, 240, 120}, {240, 120, 32, 32}, 2, 1},
    // 1024 x 768 logical pixels at a ratio of 2: 7.5 twips a device pixel.
    // The 2x set has the frame and the marker at the drawn size already.
    {"dpr2", {15360, 11520}, {2048, 1536}, {192, 96, 384, 192}, {384, 192, 64, 64}, 1, 2},
};

const ScreenRow& thisScreen() {
  const QString name = qEnvironmentVariable("VELMORA_TEST_SCREEN");
  for (const ScreenRow& row : kScreens)
    if (name == QLatin1String(row.name)) return row;
  ADD_FAILURE() << "VELMORA_TEST_SCREEN names no screen row: " << name.toStdString();
  return kScreens[0];
}

const QColor kPictureColour(200, 40, 40);
const QColor kMarkerColour(30, 90, 220);
const QColor kPatchColour(40, 160, 60);

bool near(QColor a, QColor b, int tolerance = 4) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance;
}

std::string describe(QColor c) {
  return "(" + std::to_string(c.red()) + ", " + std::to_string(c.green()) + ", " +
         std::to_string(c.blue()) + ")";
}

// Marker pixels left of this column are masked.
constexpr int kMaskedColumns = 16;

class SaverWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    const QString d = dir_.path() + "/";
    auto flat = [](QSize size, QColor colour) {
      return [=](const QString& path, int scale) {
        return testing::writeFlatJpeg(path, size * scale, colour);
      };
    };
    ASSERT_TRUE(testing::writeEverySet(d, Holder::Imag, 0, flat({64, 64}, kPictureColour)));
    ASSERT_TRUE(testing::writeEverySet(d, Holder::Image7, 0, flat({37, 31}, kPatchColour)));
    ASSERT_TRUE(testing::writeEverySet(d, Holder::Image4, 1, flat({221, 149}, kPatchColour)));
    ASSERT_TRUE(testing::writeEverySet(d, Holder::Image1, 0, [](const QString& path, int scale) {
      return testing::writeMaskedIcon(path, kMarkerColour,
                                      [](int x, int) { return x < kMaskedColumns; }, scale);
    }));
    pictures_ = std::make_unique<PictureStore>(d);
    window_ = std::make_unique<SaverWindow>(
        *pictures_, SaverWindowEvents{[this] { events_.push_back("Activate"); },
                                      [this] { events_.push_back("KeyDown"); },
                                      [this] { events_.push_back("MouseMove"); }});
  }

  QColor pixel(QPoint p) const { return window_->canvas().pixelColor(p); }

  void expectInside(QPoint p, QColor colour, const char* where) {
    EXPECT_TRUE(near(pixel(p), colour)) << where << " (" << p.x() << ", " << p.y() << ") is "
                                        << describe(pixel(p));
  }
  void expectBlack(QPoint p, const char* where) {
    EXPECT_EQ(pixel(p), QColor(Qt::black)) << where << " (" << p.x() << ", " << p.y() << ")";
  }

  void showAndSettle() {
    window_->showOnPrimaryScreen();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    QTest::qWait(50);
  }

  QTemporaryDir dir_;
  std::unique_ptr<PictureStore> pictures_;
  std::unique_ptr<SaverWindow> window_;
  std::vector<std::string> events_;
};

TEST_F(SaverWindowTest, ScreenSizeInTwipsFollowsTheLogicalDpi) {
  const QSizeF twips = screenSizeTwips(*QGuiApplication::primaryScreen());
  EXPECT_EQ(twips, thisScreen().screenTwips)
      << twips.width() << " x " << twips.height() << " twips";
}

TEST_F(SaverWindowTest, CanvasStartsBlackAtDeviceResolution) {
  const QImage& canvas = window_->canvas();
  ASSERT_EQ(canvas.size(), thisScreen().canvas);
  QImage black(canvas.size(), canvas.format());
  black.fill(Qt::black);
  EXPECT_TRUE(canvas == black);
}

TEST_F(SaverWindowTest, StretchedPictureLandsAtItsTwipsPlace) {
  window_->drawPicture(Picture{Holder::Imag, 0}, 1440, 720, QSizeF(2880, 1440));
  const QRect r = thisScreen().stretched;
  expectInside(r.topLeft(), kPictureColour, "top-left corner");
  expectInside(r.bottomRight(), kPictureColour, "bottom-right corner");
  expectInside(r.center(), kPictureColour, "centre");
  expectBlack(r.topLeft() - QPoint(1, 0), "left of the picture");
  expectBlack(r.topLeft() - QPoint(0, 1), "above the picture");
  expectBlack(r.bottomRight() + QPoint(1, 0), "right of the picture");
  expectBlack(r.bottomRight() + QPoint(0, 1), "below the picture");
}

TEST_F(SaverWindowTest, NegativePlacesAndPlacesBeyondTheCanvasAreCut) {
  // A portrait screen puts the background's left edge off the screen.
  window_->drawPicture(Picture{Holder::Imag, 0}, -1440, -720, QSizeF(2880, 1440));
  const QRect r = thisScreen().stretched;  // same size, now from (-w/2, -h/2)
  expectInside({0, 0}, kPictureColour, "the part on the canvas");
  expectInside({r.width() / 2 - 1, r.height() / 2 - 1}, kPictureColour, "its far corner");
  expectBlack({r.width() / 2, 0}, "beyond its right edge");
  const QSize c = window_->canvas().size();
  window_->drawPicture(Picture{Holder::Imag, 0}, 200000, 200000, QSizeF(2880, 1440));
  expectBlack({c.width() - 1, c.height() - 1}, "far corner after a draw beyond the canvas");
}

TEST_F(SaverWindowTest, MaskedMarkerPixelsLeaveTheCanvasUnchanged) {
  window_->drawPicture(Picture{Holder::Imag, 0}, 0, 0, QSizeF(9600, 9600));
  const QImage before = window_->canvas().copy();
  window_->drawPicture(Picture{Holder::Image1, 0}, 2880, 1440);

  const QRect m = thisScreen().marker;
  const double ratio = double(m.width()) / 32;
  // Scaling blends a band of a pixel or two at the mask's edge.
  const int band = ratio == 1 ? 0 : 2;
  const int edge = m.x() + int(kMaskedColumns * ratio);
  int wrong = 0;
  for (int y = m.top(); y <= m.bottom(); ++y)
    for (int x = m.left(); x <= m.right(); ++x) {
      if (std::abs(x - edge) < band) continue;
      const QPoint p(x, y);
      const bool ok = x < edge ? pixel(p) == before.pixelColor(p) : near(pixel(p), kMarkerColour, 1);
      if (!ok && ++wrong <= 5)
        ADD_FAILURE() << (x < edge ? "masked" : "opaque") << " pixel (" << x << ", " << y
                      << ") is " << describe(pixel(p));
    }
  EXPECT_EQ(wrong, 0);
  expectInside(m.topLeft() - QPoint(1, 1), kPictureColour, "outside the marker");
  EXPECT_NE(pixel(m.bottomRight() + QPoint(1, 0)), kMarkerColour) << "the marker is wider than its size";
}

TEST_F(SaverWindowTest, EachPictureIsDecodedOnceAndScaledOncePerSize) {
  for (int tick = 0; tick < 5; ++tick) {
    window_->drawPicture(Picture{Holder::Image7, 0}, 1000, 1000, QSizeF(5550, 4755));
    window_->drawPicture(Picture{Holder::Image4, 1}, 3000, 500, QSizeF(3315, 2235));
    window_->drawPicture(Picture{Holder::Image1, 0}, 2000 + tick * 100, 2000);
  }
  EXPECT_EQ(pictures_->decodeCount(), 3);
  EXPECT_EQ(pictures_->scaleCount(), thisScreen().scaledCopies);
}

// The background is taller than the screen and drawn only at Activate: a
// scaled copy of it would outweigh the canvas, so it is not kept. The
// patch keeps its copy until the window has kept what lies under the
// balls and can put the patch back from that.
TEST_F(SaverWindowTest, OnlyCopiesThatFitTheCanvasAreKept) {
  const QSizeF background(9600.0 * 11520 / 9570 * 2, 9600.0 * 11520 / 9570 * 2);
  const Picture imag{Holder::Imag, 0}, patch{Holder::Image7, 0}, marker{Holder::Image1, 0};
  for (int activation = 0; activation < 2; ++activation) {
    window_->drawPicture(imag, 0, 0, background);
    window_->drawPicture(patch, 1000, 1000, QSizeF(5550, 4755));
    window_->drawPicture(marker, 2000, 2000);  // covers both, so both are drawn again
  }
  // A marker drawn at a whole multiple of its size has a set of its own.
  const int markerCopies = thisScreen().marker.width() % 32 == 0 ? 0 : 1;
  EXPECT_EQ(pictures_->scaleCount(), 2 + 1 + markerCopies)
      << "the background twice, the patch and the marker once each";
  EXPECT_EQ(pictures_->decodeCount(), 2 + 1 + 1)
      << "the background at each activation, which does not keep it; the others once";
  expectInside(QPoint(0, 0), kPictureColour, "the background");
}

TEST_F(SaverWindowTest, PicturesThatCannotBeDrawnAreErrors) {
  struct Case {
    Picture picture;
    const char* named;
  };
  const Case cases[] = {
      {Picture{Holder::Image5, 4}, "Image5(4)"},  // not in the asset set
      {Picture{Holder::Image4, 2}, "Image4(2)"},  // listed, but no file here
      {Picture{Holder::Image3, 0}, "Image3"},
  };
  for (const Case& c : cases) {
    try {
      window_->drawPicture(c.picture, 0, 0, QSizeF(100, 100));
      ADD_FAILURE() << c.named << " was drawn";
    } catch (const RuntimeError& error) {
      EXPECT_NE(std::string(error.what()).find(c.named), std::string::npos) << error.what();
    }
  }
  EXPECT_THROW(window_->drawPicture(Picture{Holder::Imag, 0}, 0, 0, QSizeF(1e7, 100)), RuntimeError);
}

TEST_F(SaverWindowTest, ShowsFramelessOverTheWholeScreenWithNoPointer) {
  showAndSettle();
  EXPECT_EQ(window_->geometry(), QGuiApplication::primaryScreen()->geometry());
  EXPECT_TRUE(window_->flags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(window_->windowState() & Qt::WindowFullScreen);
  EXPECT_EQ(window_->title(), "Form1");

  const QCursor pointer = window_->cursor();
  if (pointer.shape() == Qt::BitmapCursor) {
    const QImage picture = pointer.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(picture.isNull());
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x)
        ASSERT_EQ(qAlpha(picture.pixel(x, y)), 0) << "pointer pixel (" << x << ", " << y << ")";
  } else {
    EXPECT_EQ(pointer.shape(), Qt::BlankCursor);
  }
}

// The window's logical pixels that take in a rectangle of device pixels.
QRect logicalOf(QRect r) {
  const double ratio = thisScreen().devicePixelRatio;
  return QRectF(r.x() / ratio, r.y() / ratio, r.width() / ratio, r.height() / ratio).toAlignedRect();
}

// The same, a pixel more at a ratio that is not whole.
QRegion logicalWithSlack(const QRegion& region) {
  const double ratio = thisScreen().devicePixelRatio;
  const int slack = ratio == std::floor(ratio) ? 0 : 1;
  QRegion grown;
  for (const QRect& r : region) grown += r.adjusted(-slack, -slack, slack, slack);
  return grown;
}

// The X server is sent only the pixels drawings changed, both drawings of
// a handler in one push once it is done: the marker's masked columns leave
// the picture under them as it was.
TEST_F(SaverWindowTest, OnlyThePixelsDrawingsChangedArePushedInOnePush) {
  showAndSettle();
  EXPECT_EQ(window_->lastPush(), QRegion(QRect(QPoint(), window_->size())))
      << "the first expose shows the whole canvas";
  const int pushes = window_->pushCount();
  window_->drawPicture(Picture{Holder::Imag, 0}, 1440, 720, QSizeF(2880, 1440));
  window_->drawPicture(Picture{Holder::Image1, 0}, 2880, 1440);
  EXPECT_EQ(window_->pushCount(), pushes) << "nothing is pushed while the handler still draws";
  QTest::qWait(50);
  EXPECT_EQ(window_->pushCount(), pushes + 1);

  const QRect marker = thisScreen().marker;
  const int masked = int(kMaskedColumns * marker.width() / 32.0);
  const QRect opaquePart = marker.adjusted(masked + 2, 0, 0, 0);
  const QRegion mustGo = QRegion(logicalOf(thisScreen().stretched)) + QRegion(logicalOf(opaquePart));
  const QRegion mayGo =
      logicalWithSlack(QRegion(logicalOf(thisScreen().stretched)) + QRegion(logicalOf(marker)));
  const QRegion pushed = window_->lastPush();
  EXPECT_TRUE((mustGo - pushed).isEmpty()) << "part of a drawing was not pushed";
  EXPECT_TRUE((pushed - mayGo).isEmpty()) << "more than the drawings was pushed";
}

// As the runtime raises a handler: its drawings go out in one push the
// moment it returns, the held-back patch and ball included, and nothing is
// left for the event loop to push after. A handler raised inside another
// pushes with the outer one.
TEST_F(SaverWindowTest, AHandlersDrawingsArePushedTogetherAsItReturns) {
  showAndSettle();
  const Picture patch{Holder::Image7, 0}, ball{Holder::Image1, 0};
  const auto tick = [&](double ballX) {
    const SaverWindow::Handling outer(*window_);
    window_->drawPicture(patch, 1000, 1000, QSizeF(5550, 4755));
    {
      const SaverWindow::Handling inner(*window_);
      window_->drawPicture(ball, ballX, 2000);
    }
    return window_->pushCount();
  };
  for (const double ballX : {2000.0, 2600.0, 3200.0}) {
    const int pushes = window_->pushCount();
    EXPECT_EQ(tick(ballX), pushes) << "pushed before the outer handler returned, ball at " << ballX;
    EXPECT_EQ(window_->pushCount(), pushes + 1) << "not pushed as the handler returned, ball at " << ballX;
    const QImage shown = window_->canvas().copy();
    QTest::qWait(30);
    EXPECT_EQ(window_->pushCount(), pushes + 1) << "the event loop pushed again, ball at " << ballX;
    EXPECT_EQ(window_->canvas(), shown) << "the event loop laid something, ball at " << ballX;
  }
  const TwipScale scale = TwipScale::of(*QGuiApplication::primaryScreen());
  const QRect now(scale.devicePoint(3200, 2000), thisScreen().marker.size());
  EXPECT_TRUE(window_->lastPush().intersects(logicalOf(now))) << "the ball's new place was not pushed";
}

// What a clock tick does to the balls that stay where they are: the patch
// is laid again over the old ball, and the ball again in its place. The
// pixels come out as they were, and nothing goes to the X server.
TEST_F(SaverWindowTest, DrawingWhatIsAlreadyThereSendsNothing) {
  showAndSettle();
  const Picture patch{Holder::Image7, 0}, ball{Holder::Image1, 0};
  const auto tick = [&](double ballX) {
    window_->drawPicture(patch, 1000, 1000, QSizeF(5550, 4755));
    window_->drawPicture(ball, ballX, 2000);
    QTest::qWait(30);
  };
  tick(2000);
  const int pushes = window_->pushCount();
  const QImage before = window_->canvas().copy();
  tick(2000);
  EXPECT_EQ(window_->pushCount(), pushes) << "a tick that changed no pixel pushed something";
  EXPECT_EQ(window_->canvas(), before);

  tick(2600);
  ASSERT_EQ(window_->pushCount(), pushes + 1) << "a ball that moved was not pushed";
  const TwipScale scale = TwipScale::of(*QGuiApplication::primaryScreen());
  const QRect was(scale.devicePoint(2000, 2000), thisScreen().marker.size());
  const QRect now(scale.devicePoint(2600, 2000), thisScreen().marker.size());
  const QRegion pushed = window_->lastPush();
  EXPECT_TRUE(pushed.intersects(logicalOf(was))) << "the old place was not put back";
  EXPECT_TRUE(pushed.intersects(logicalOf(now))) << "the new place was not pushed";
  EXPECT_TRUE((pushed - logicalWithSlack(QRegion(logicalOf(was)) + QRegion(logicalOf(now)))).isEmpty())
      << "more than the two places was pushed";
}

TEST_F(SaverWindowTest, ActivateComesAtFirstShowAndAtEachLaterActivation) {
  window_->showOnPrimaryScreen();
  EXPECT_EQ(events_, std::vector<std::string>{"Activate"}) << "raised at once on show";
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  QTest::qWait(50);
  EXPECT_EQ(events_.size(), 1u) << "the activation that follows the show is the same one";

  QWidget other;
  other.setGeometry(10, 10, 100, 100);
  for (int round = 2; round <= 3; ++round) {
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    window_->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    QTest::qWait(20);
    EXPECT_EQ(events_.size(), size_t(round)) << "activation " << round;
  }
  for (const std::string& e : events_) EXPECT_EQ(e, "Activate");
}

TEST_F(SaverWindowTest, OnlyKeysAndMotionAfterActivateEndTheSaver) {
  const QPointF at(50, 60);
  auto mouse = [&](QEvent::Type type, Qt::MouseButton button) {
    QMouseEvent e(type, at, window_->mapToGlobal(at), button,
                  type == QEvent::MouseButtonPress ? button : Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window_.get(), &e);
  };
  auto key = [&](QEvent::Type type, int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent e(type, code, modifiers);
    QCoreApplication::sendEvent(window_.get(), &e);
  };
  auto wheel = [&] {
    QWheelEvent e(at, window_->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(window_.get(), &e);
  };

  // Before the window was first activated nothing counts.
  mouse(QEvent::MouseMove, Qt::NoButton);
  key(QEvent::KeyPress, Qt::Key_A);
  EXPECT_TRUE(events_.empty());

  showAndSettle();
  events_.clear();
  struct Case {
    const char* input;
    std::function<void()> send;
    const char* raises;  // nullptr: nothing
  };
  const Case cases[] = {
      {"left press", [&] { mouse(QEvent::MouseButtonPress, Qt::LeftButton); }, nullptr},
      {"left release", [&] { mouse(QEvent::MouseButtonRelease, Qt::LeftButton); }, nullptr},
      {"right press", [&] { mouse(QEvent::MouseButtonPress, Qt::RightButton); }, nullptr},
      {"double click", [&] { mouse(QEvent::MouseButtonDblClick, Qt::LeftButton); }, nullptr},
      {"wheel", wheel, nullptr},
      {"key release", [&] { key(QEvent::KeyRelease, Qt::Key_A); }, nullptr},
      {"motion", [&] { mouse(QEvent::MouseMove, Qt::NoButton); }, "MouseMove"},
      {"motion with a button held", [&] { mouse(QEvent::MouseMove, Qt::LeftButton); }, "MouseMove"},
      {"letter", [&] { key(QEvent::KeyPress, Qt::Key_A); }, "KeyDown"},
      {"shift alone", [&] { key(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier); }, "KeyDown"},
      {"escape", [&] { key(QEvent::KeyPress, Qt::Key_Escape); }, "KeyDown"},
      {"F1", [&] { key(QEvent::KeyPress, Qt::Key_F1); }, "KeyDown"},
      {"control+q", [&] { key(QEvent::KeyPress, Qt::Key_Q, Qt::ControlModifier); }, "KeyDown"},
      {"space", [&] { key(QEvent::KeyPress, Qt::Key_Space); }, "KeyDown"},
      {"tab", [&] { key(QEvent::KeyPress, Qt::Key_Tab); }, "KeyDown"},
      {"shift+tab", [&] { key(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier); }, "KeyDown"},
  };
  for (const Case& c : cases) {
    events_.clear();
    c.send();
    if (c.raises)
      EXPECT_EQ(events_, std::vector<std::string>{c.raises}) << c.input;
    else
      EXPECT_TRUE(events_.empty()) << c.input << " raised " << events_.front();
  }
}

}  // namespace
}  // namespace velmora
