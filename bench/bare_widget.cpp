// The floor the saver's memory and start-up are measured against: Qt's
// widgets and one window over the whole primary screen, painted one flat
// grey by Qt itself (not black, so the first-frame probe sees it), and
// nothing else. It runs until it is sent SIGTERM.
//
//   velmora_bare_widget
#include <QApplication>
#include <QPalette>
#include <QScreen>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
  QPalette grey = window.palette();
  grey.setColor(QPalette::Window, QColor(64, 64, 64));
  window.setPalette(grey);
  window.setAutoFillBackground(true);
  // Without a window manager nothing else would size it.
  window.setGeometry(QGuiApplication::primaryScreen()->geometry());
  window.showFullScreen();
  return QApplication::exec();
}
