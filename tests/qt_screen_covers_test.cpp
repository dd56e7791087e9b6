// The covers of the other screens while the saver runs stand-alone, on the
// offscreen platform with two screens side by side (A, the primary one,
// and B): B alone is covered, black, with the saver's pointer and without
// taking the focus, and input on the cover reaches the saver window.
#include "platform/qt/screen_covers.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/qt/picture_store.h"
#include "platform/qt/saver_window.h"

namespace velmora {
namespace {

class ScreenCoversTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(QGuiApplication::screens().size(), 2) << "the test needs the two screens of its config";
    window_.showOnPrimaryScreen();
    covers_ = std::make_unique<ScreenCovers>(window_);
    QTest::qWait(50);
  }

  std::vector<QWidget*> coverWidgets() const {
    std::vector<QWidget*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible()) found.push_back(w);
    return found;
  }

  PictureStore pictures_;
  std::vector<std::string> events_;
  SaverWindow window_{pictures_, SaverWindowEvents{[this] { events_.push_back("Activate"); },
                                                   [this] { events_.push_back("KeyDown"); },
                                                   [this] { events_.push_back("MouseMove"); }}};
  std::unique_ptr<ScreenCovers> covers_;
};

TEST_F(ScreenCoversTest, OnlyTheOtherScreenIsCoveredBlackWithTheSaversPointer) {
  QScreen* other = QGuiApplication::screens().at(1);
  ASSERT_NE(other, QGuiApplication::primaryScreen());
  const auto covers = coverWidgets();
  ASSERT_EQ(covers.size(), 1u);
  QWidget& cover = *covers.front();
  EXPECT_EQ(cover.geometry(), other->geometry());
  EXPECT_EQ(window_.geometry(), QGuiApplication::primaryScreen()->geometry());
  EXPECT_TRUE(cover.windowFlags() & Qt::WindowDoesNotAcceptFocus);
  EXPECT_TRUE(cover.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(cover.cursor().pixmap().cacheKey(), window_.cursor().pixmap().cacheKey());
  const QImage shown = cover.grab().toImage();
  EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(Qt::black));
}

TEST_F(ScreenCoversTest, KeysAndMovesOnTheCoverReachTheSaver) {
  const auto covers = coverWidgets();
  ASSERT_EQ(covers.size(), 1u);
  events_.clear();
  QTest::keyClick(covers.front(), Qt::Key_A);
  QTest::mouseMove(covers.front(), QPoint(40, 30));
  QTest::mouseClick(covers.front(), Qt::LeftButton, {}, QPoint(40, 30));
  EXPECT_EQ(events_, (std::vector<std::string>{"KeyDown", "MouseMove"}));
}

TEST_F(ScreenCoversTest, CoversGoWithTheSaver) {
  covers_.reset();
  EXPECT_TRUE(coverWidgets().empty());
}

}  // namespace
}  // namespace velmora
