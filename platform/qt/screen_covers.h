// Black windows over every screen but the primary one while the saver runs
// on its own ("/s"): the scene is laid out on the primary screen, and no
// other screen is left showing the desktop.
//
// Contract:
//  - Each cover is frameless, black, shows the saver window's pointer and
//    never takes the focus; a key press or pointer motion on it reaches the
//    saver window as if it were its own (SaverWindow::watchInputOf).
//  - Screens added while the saver runs are covered, removed ones let go;
//    a cover follows its screen's geometry, and when another screen becomes
//    the primary one the covers change places with it.
#pragma once

#include <QObject>
#include <map>
#include <memory>

class QScreen;
class QWidget;

namespace velmora {

class SaverWindow;

class ScreenCovers : public QObject {
 public:
  explicit ScreenCovers(SaverWindow& saver);
  ~ScreenCovers() override;

 private:
  void cover(QScreen* screen);
  void uncover(QScreen* screen);
  void coverAllButPrimary();

  SaverWindow& saver_;
  std::map<QScreen*, std::unique_ptr<QWidget>> covers_;
};

}  // namespace velmora
