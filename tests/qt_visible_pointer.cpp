// A full-screen window with a plain cross pointer: the tests under X
// show with it that a visible pointer is seen before they look for one.
#include <QApplication>
#include <QScreen>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  window.setGeometry(application.primaryScreen()->geometry());
  window.setCursor(Qt::CrossCursor);
  window.show();
  return application.exec();
}
