// What a run of drawings on the canvas really changed.
//
// The scene lays every ball again each second, most of them where they
// already lay, over a patch that puts back what lay under them: those
// pixels come out as they were. Kept from before the first drawing over
// each area since the last push, the old pixels tell which parts changed,
// and only those need to go to the screen.
//
// Rectangles are device pixels of the canvas. The record only ever errs
// towards more: past a quarter of a megabyte of old pixels it keeps no
// more and says that everything drawn changed.
#pragma once

#include <QImage>
#include <QRegion>
#include <vector>

namespace velmora {

class ChangedPixels {
 public:
  // Call with the canvas as it is before drawing over area.
  void keepBefore(const QImage& canvas, const QRegion& area);

  // The area is drawn over with nothing kept of it: all of it counts as
  // changed.
  void allChange(const QRegion& area);

  // The area is drawn over with pixels already found to differ from the
  // canvas's, rectangle by rectangle: it counts as changed without a
  // copy, and what else is drawn is still compared.
  void differs(const QRegion& area);

  // Of everything drawn over since clear(), the part whose pixels differ
  // now: for each area kept, the smallest rectangle holding every pixel
  // that differs.
  QRegion changed(const QImage& canvas) const;

  void clear();

 private:
  struct Kept {
    QRect area;
    QImage pixels;
  };

  std::vector<Kept> kept_;
  QRegion drawn_;
  QRegion differs_;
  qint64 keptBytes_ = 0;
  bool gaveUp_ = false;
};

}  // namespace velmora
