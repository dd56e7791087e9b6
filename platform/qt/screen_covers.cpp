#include "platform/qt/screen_covers.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "platform/qt/saver_window.h"

namespace velmora {

ScreenCovers::ScreenCovers(SaverWindow& saver) : saver_(saver) {
  connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen*) { coverAllButPrimary(); });
  connect(qGuiApp, &QGuiApplication::screenRemoved, this, [this](QScreen* screen) { uncover(screen); });
  connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this,
          [this](QScreen*) { coverAllButPrimary(); });
  coverAllButPrimary();
}

// Defined here, where QWidget is a complete type, because the map's unique_ptr must delete it.
ScreenCovers::~ScreenCovers() = default;

void ScreenCovers::coverAllButPrimary() {
  QScreen* primary = QGuiApplication::primaryScreen();
  // Erasing an absent key does nothing. If B takes over from A, B's cover goes here and the loop
  // then covers A.
  uncover(primary);
  for (QScreen* screen : QGuiApplication::screens())
    if (screen != primary && !covers_.count(screen)) cover(screen);
}

void ScreenCovers::cover(QScreen* screen) {
  auto widget = std::make_unique<QWidget>(
      nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
  widget->setWindowTitle(QStringLiteral("Velmora cover"));
  widget->setAttribute(Qt::WA_ShowWithoutActivating);
  QPalette black = widget->palette();
  black.setColor(QPalette::Window, Qt::black);
  widget->setPalette(black);
  widget->setAutoFillBackground(true);
  widget->setCursor(saver_.cursor());
  saver_.watchInputOf(*widget);
  QWidget* shown = widget.get();
  connect(screen, &QScreen::geometryChanged, shown, [shown](const QRect& area) {
    shown->setGeometry(area);
  });
  // Without a window manager nothing else would place or size it.
  widget->setGeometry(screen->geometry());
  // Not showFullScreen(): it also asks for the focus, which a cover never
  // takes, and Qt warns of that on standard error at every start.
  widget->setWindowState(Qt::WindowFullScreen);
  widget->show();
  covers_[screen] = std::move(widget);
}

void ScreenCovers::uncover(QScreen* screen) { covers_.erase(screen); }

}  // namespace velmora
