// What the saver window copies and pushes when a picture is drawn again
// where it already lies: the record of opaque pictures and what covered
// them, and, through the window, that drawing only the changed parts
// leaves the canvas exactly as drawing every picture in full would.
#include "platform/qt/picture_layers.h"

#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/qt/picture_store.h"
#include "platform/qt/saver_window.h"
#include "platform/qt/twip_scale.h"
#include "qt_picture_fixtures.h"

namespace velmora {
namespace {

const Picture kPatch{Holder::Image7, 0};
const Picture kBackground{Holder::Imag, 0};
const Picture kMouth1{Holder::Image4, 1};
const Picture kMarker{Holder::Image1, 0};

struct Draw {
  Picture picture;
  QRect target;
  bool opaque;
};

struct LayerCase {
  const char* name;
  std::vector<Draw> before;
  Draw last;
  QRegion changed;  // what the last drawing changes
};

QRegion regionOf(std::initializer_list<QRect> rects) {
  QRegion region;
  for (const QRect& r : rects) region += r;
  return region;
}

const QRect kPatchRect(100, 200, 300, 250);

std::vector<LayerCase> layerCases() {
  const QRect marker(150, 260, 32, 32);
  const QRect marker2(300, 400, 32, 32);
  const QRect straddling(380, 190, 40, 40);  // crosses the patch's right and top edges
  return {
      {"a first drawing changes all of its place", {}, {kPatch, kPatchRect, true}, QRegion(kPatchRect)},
      {"the same picture again with nothing over it changes nothing",
       {{kPatch, kPatchRect, true}}, {kPatch, kPatchRect, true}, QRegion()},
      {"over the old hands the patch changes only where the markers lay",
       {{kPatch, kPatchRect, true}, {kMarker, marker, false}, {kMarker, marker2, false}},
       {kPatch, kPatchRect, true}, regionOf({marker, marker2})},
      {"a marker partly outside counts only inside",
       {{kPatch, kPatchRect, true}, {kMarker, straddling, false}},
       {kPatch, kPatchRect, true}, QRegion(straddling & kPatchRect)},
      {"what was covered is forgotten once drawn over again",
       {{kPatch, kPatchRect, true}, {kMarker, marker, false}, {kPatch, kPatchRect, true}},
       {kPatch, kPatchRect, true}, QRegion()},
      {"an icon is no layer: drawn again it changes all of its place",
       {{kMarker, marker, false}}, {kMarker, marker, false}, QRegion(marker)},
      {"the same picture at another place",
       {{kPatch, kPatchRect, true}}, {kPatch, kPatchRect.translated(1, 0), true},
       QRegion(kPatchRect.translated(1, 0))},
      {"the same picture at another size",
       {{kPatch, kPatchRect, true}}, {kPatch, kPatchRect.adjusted(0, 0, 1, 0), true},
       QRegion(kPatchRect.adjusted(0, 0, 1, 0))},
      {"another picture at the same place", {{kPatch, kPatchRect, true}},
       {kMouth1, kPatchRect, true}, QRegion(kPatchRect)},
      {"a picture that covered the layer whole buried it",
       {{kPatch, kPatchRect, true}, {kBackground, QRect(0, 0, 1000, 800), true}},
       {kPatch, kPatchRect, true}, QRegion(kPatchRect)},
      {"a layer covered in part by another layer gets that part back",
       {{kPatch, kPatchRect, true}, {kMouth1, QRect(350, 150, 100, 100), true}},
       {kPatch, kPatchRect, true}, QRegion(QRect(350, 200, 50, 50))},
      {"parts a layer gives back cover the layer they overlap",
       {{kPatch, kPatchRect, true},
        {kMouth1, QRect(350, 150, 100, 100), true},
        {kPatch, kPatchRect, true}},
       {kMouth1, QRect(350, 150, 100, 100), true}, QRegion(QRect(350, 200, 50, 50))},
  };
}

TEST(PictureLayersTest, ChangedPartOfEachDrawing) {
  for (const LayerCase& c : layerCases()) {
    PictureLayers layers;
    for (const Draw& d : c.before) layers.drawn(d.picture, d.target, d.opaque);
    const QRegion changed = layers.drawn(c.last.picture, c.last.target, c.last.opaque);
    EXPECT_EQ(changed, c.changed) << c.name;
  }
}

TEST(PictureLayersTest, AfterClearEverythingIsDrawnInFull) {
  PictureLayers layers;
  layers.drawn(kPatch, kPatchRect, true);
  layers.clear();
  EXPECT_EQ(layers.drawn(kPatch, kPatchRect, true), QRegion(kPatchRect));
}

// Many layers: the oldest is forgotten and drawn in full, never skipped.
TEST(PictureLayersTest, ForgottenLayersAreDrawnInFull) {
  PictureLayers layers;
  for (int i = 0; i < 40; ++i) layers.drawn(kPatch, QRect(i * 10, 0, 5, 5), true);
  EXPECT_EQ(layers.drawn(kPatch, QRect(0, 0, 5, 5), true), QRegion(QRect(0, 0, 5, 5)));
}

// Frames laid one after another at one place, drawn as the window draws
// them: only the part drawn() names is copied onto the canvas.
class FrameCanvas {
 public:
  // The window's canvas is RGB32 offscreen, and premultiplied ARGB32 in
  // an X server's backing store.
  explicit FrameCanvas(QImage::Format format = QImage::Format_RGB32) : canvas_(400, 300, format) {
    canvas_.fill(Qt::black);
  }

  QRegion draw(const Picture& picture, const QImage& image, QPoint at) {
    const QRect target(at, image.size());
    const QRegion changed = layers_.drawn(picture, target, image, canvas_).area;
    QPainter painter(&canvas_);
    painter.setCompositionMode(image.hasAlphaChannel() ? QPainter::CompositionMode_SourceOver
                                                       : QPainter::CompositionMode_Source);
    for (const QRect& area : changed)
      painter.drawImage(area.topLeft(), image, area.translated(-target.topLeft()));
    return changed;
  }

  // As the record learns of it from a caller that has no canvas to give.
  void drawBlind(const Picture& picture, const QImage& image, QPoint at) {
    const QRegion changed = layers_.drawn(picture, QRect(at, image.size()), !image.hasAlphaChannel());
    QPainter painter(&canvas_);
    painter.setClipRegion(changed);
    painter.drawImage(at, image);
  }

  // The window's way of laying a picture again from the record alone.
  bool putBack(const Picture& picture, const QRect& target) {
    const auto laid = layers_.putBack(picture, target, {}, canvas_);
    if (!laid) return false;
    QPainter painter(&canvas_);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setClipRegion(laid->redraw);
    for (const PictureLayers::Pixels& p : laid->pixels) painter.drawImage(p.area.topLeft(), p.pixels);
    return true;
  }

  // The window's way of laying a picture again and transparent pictures
  // over it together: the kept pixels go back and the overlays are drawn,
  // only within what the record names.
  std::optional<QRegion> putBackUnder(const Picture& picture, const QRect& target,
                                      const std::vector<std::pair<Picture, QPoint>>& overlays,
                                      const QImage& overlayImage) {
    std::vector<PictureLayers::Overlay> laid;
    for (const auto& [p, at] : overlays) laid.push_back({p, QRect(at, overlayImage.size())});
    const auto again = layers_.putBack(picture, target, laid, canvas_);
    if (!again) return std::nullopt;
    QPainter painter(&canvas_);
    painter.setClipRegion(again->redraw);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const PictureLayers::Pixels& p : again->pixels) painter.drawImage(p.area.topLeft(), p.pixels);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    for (const auto& overlay : laid) painter.drawImage(overlay.rect.topLeft(), overlayImage);
    return again->redraw;
  }

  const QImage& canvas() const { return canvas_; }

 private:
  QImage canvas_;
  PictureLayers layers_;
};

// A frame of 120 x 80 in one colour, with a box of another colour in it.
QImage frame(QColor colour, QRect box = {}, QColor boxColour = Qt::white) {
  QImage image(120, 80, QImage::Format_RGB32);
  image.fill(colour);
  QPainter(&image).fillRect(box, boxColour);
  return image;
}

QImage markerImage() {
  QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter(&image).fillRect(QRect(5, 5, 10, 10), Qt::red);
  return image;
}

TEST(PictureLayersTest, NextFrameChangesOnlyWhereItDiffers) {
  const QPoint at(50, 40);
  const Picture first{Holder::Image4, 1}, second{Holder::Image4, 2};
  const QColor grey(90, 90, 90);
  struct Case {
    const char* name;
    QImage next;
    bool markerOnTop;
    QRegion changed;
  };
  const Case cases[] = {
      {"a box of its own", frame(grey, QRect(30, 20, 10, 8)), false,
       QRegion(QRect(at + QPoint(30, 20), QSize(10, 8)))},
      {"the same pixels under another name", frame(grey), false, QRegion()},
      {"a box across bands counts once a band", frame(grey, QRect(10, 10, 30, 20)), false,
       regionOf({QRect(at + QPoint(10, 10), QSize(30, 6)), QRect(at + QPoint(10, 16), QSize(30, 14))})},
      {"where a marker lay over the frame", frame(grey), true,
       QRegion(QRect(at + QPoint(65, 25), QSize(10, 10)))},
  };
  for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied})
    for (const Case& c : cases) {
      FrameCanvas canvas(format);
      canvas.draw(first, frame(grey), at);
      if (c.markerOnTop) canvas.draw(kMarker, markerImage(), at + QPoint(60, 20));
      EXPECT_EQ(canvas.draw(second, c.next, at), c.changed) << c.name << ", canvas format " << format;
    }
}

// Only a part found by comparing pixels may skip the comparison after the
// drawing: a frame laid first, a picture laid again and a marker all
// change pixels that may come out as they were.
TEST(PictureLayersTest, OnlyTheStepToTheNextFrameIsSaidToDiffer) {
  const QRect target(50, 40, 120, 80);
  const Picture first{Holder::Image4, 1}, second{Holder::Image4, 2};
  QImage canvas(400, 300, QImage::Format_RGB32);
  canvas.fill(Qt::black);
  PictureLayers layers;
  const QImage grey = frame(Qt::gray), boxed = frame(Qt::gray, QRect(30, 20, 10, 8));
  EXPECT_FALSE(layers.drawn(first, target, grey, canvas).differs) << "laid first";
  EXPECT_FALSE(layers.drawn(kMarker, QRect(60, 50, 20, 20), markerImage(), canvas).differs) << "a marker";
  EXPECT_FALSE(layers.drawn(first, target, grey, canvas).differs) << "laid again";
  EXPECT_TRUE(layers.drawn(second, target, boxed, canvas).differs) << "the next frame";
  EXPECT_FALSE(layers.drawn(first, target, QImage(grey).convertToFormat(QImage::Format_RGB888), canvas).differs)
      << "a frame that cannot be compared pixel for pixel";
}

// A marker over the old frame shows just what the next frame has there:
// the next frame changes nothing that time, but once the old frame lies
// bare again, the step to the next one changes that place.
TEST(PictureLayersTest, StepSeenUnderAMarkerIsNotTakenForTheWholeStep) {
  const QPoint at(50, 40);
  const Picture first{Holder::Image4, 1}, second{Holder::Image4, 2};
  const QRect underMarker(QPoint(15, 5), QSize(10, 10));  // the marker's red square
  const QImage bare = frame(Qt::gray), boxed = frame(Qt::gray, underMarker, Qt::red);
  FrameCanvas canvas;
  canvas.draw(first, bare, at);
  canvas.draw(kMarker, markerImage(), at + QPoint(10, 0));
  EXPECT_EQ(canvas.draw(second, boxed, at), QRegion());
  canvas.draw(first, bare, at);
  EXPECT_EQ(canvas.draw(second, boxed, at), QRegion(underMarker.translated(at)));
}

// Elsewhere, or with transparency, a frame changes all of its place.
TEST(PictureLayersTest, FrameNotOverAnotherChangesAllOfItsPlace) {
  FrameCanvas canvas;
  const QImage image = frame(Qt::blue);
  canvas.draw(Picture{Holder::Image4, 1}, image, QPoint(50, 40));
  EXPECT_EQ(canvas.draw(Picture{Holder::Image4, 2}, image, QPoint(51, 40)),
            QRegion(QRect(QPoint(51, 40), image.size())));
  const QImage marker = markerImage();
  canvas.draw(kMarker, marker, QPoint(10, 10));
  EXPECT_EQ(canvas.draw(Picture{Holder::Image2, 0}, marker, QPoint(10, 10)),
            QRegion(QRect(QPoint(10, 10), marker.size())));
}

// A random run of frames, mostly at one place, and markers over them: the
// canvas stays as if every picture had been drawn in full. The frames
// share a ground and differ in a box of their own, as animation frames do.
TEST(PictureLayersTest, FramesDrawnInPartLeaveTheCanvasAsInFull) {
  const QColor ground(40, 120, 60);
  const QImage frames[] = {
      frame(ground), frame(ground, QRect(10, 10, 30, 20), Qt::yellow),
      frame(ground, QRect(15, 14, 30, 20), Qt::yellow), frame(Qt::darkBlue, QRect(60, 30, 40, 40))};
  std::mt19937 random(20261222);
  const std::vector<QPoint> places = {{50, 40}, {50, 40}, {50, 40}, {60, 70}, {-30, 250}};
  const std::vector<QPoint> markerPlaces = {{70, 50}, {150, 90}, {40, 110}, {390, 20}};
  FrameCanvas partly;
  QImage inFull(partly.canvas().size(), QImage::Format_RGB32);
  inFull.fill(Qt::black);
  for (int step = 0; step < 300; ++step) {
    const bool marker = random() % 3 == 0;
    const int index = int(random() % 4);
    const QImage image = marker ? markerImage() : frames[index];
    const QPoint at = marker ? markerPlaces[random() % markerPlaces.size()]
                             : places[random() % places.size()];
    partly.draw(marker ? kMarker : Picture{Holder::Image4, std::int16_t(index)}, image, at);
    QPainter painter(&inFull);
    painter.setCompositionMode(marker ? QPainter::CompositionMode_SourceOver
                                      : QPainter::CompositionMode_Source);
    painter.drawImage(at, image);
    painter.end();
    ASSERT_EQ(partly.canvas(), inFull) << "canvases part after step " << step;
  }
}

// A patch laid again where it lies, and markers and frames over it: what
// the record puts back, painted as the window paints it, leaves the canvas
// as drawing the patch in full would; where it cannot, it says so and the
// patch is drawn from the picture.
TEST(PictureLayersTest, PutBackGivesThePixelsCoveredSinceOrNothing) {
  const QPoint at(50, 40);
  const Picture patch{Holder::Image7, 0};
  const QImage patchImage = frame(QColor(200, 120, 40), QRect(20, 10, 60, 50), Qt::cyan);
  const QImage marker = markerImage();
  struct Step {
    enum { patch, marker, frame, blindMarker } what;
    QPoint at;
  };
  struct Case {
    const char* name;
    std::vector<Step> before;
    bool putsBack;
  };
  const Case cases[] = {
      {"laid once: nothing kept yet", {{Step::marker, {60, 50}}}, false},
      {"laid again, then markers over it and over each other",
       {{Step::patch, at}, {Step::marker, {60, 50}}, {Step::marker, {65, 55}}, {Step::marker, {150, 90}}},
       true},
      {"nothing over it since", {{Step::patch, at}}, true},
      {"a marker partly off the canvas", {{Step::patch, {-10, -10}}, {Step::marker, {-15, -15}}}, true},
      {"a marker drawn with no canvas to keep from", {{Step::patch, at}, {Step::blindMarker, {60, 50}}},
       false},
      {"an opaque frame over more than a quarter of it", {{Step::patch, at}, {Step::frame, {80, 60}}},
       false},
      {"another picture laid in its place and the patch back: nothing kept of before",
       {{Step::patch, at}, {Step::marker, {60, 50}}, {Step::frame, at}, {Step::patch, at}, {Step::marker, {70, 60}}},
       false},
  };
  for (const Case& c : cases) {
    const QPoint place = c.before.empty() || c.before[0].what != Step::patch ? at : c.before[0].at;
    FrameCanvas partly;
    QImage inFull = partly.canvas().copy();
    auto drawBoth = [&](const Picture& picture, const QImage& image, QPoint where) {
      partly.draw(picture, image, where);
      QPainter painter(&inFull);
      painter.setCompositionMode(image.hasAlphaChannel() ? QPainter::CompositionMode_SourceOver
                                                         : QPainter::CompositionMode_Source);
      painter.drawImage(where, image);
    };
    drawBoth(patch, patchImage, place);
    for (const Step& step : c.before) {
      switch (step.what) {
        case Step::patch: drawBoth(patch, patchImage, step.at); break;
        case Step::marker: drawBoth(kMarker, marker, step.at); break;
        case Step::frame: drawBoth(kMouth1, frame(Qt::darkGreen), step.at); break;
        case Step::blindMarker:
          partly.drawBlind(kMarker, marker, step.at);
          QPainter(&inFull).drawImage(step.at, marker);
          break;
      }
    }
    const bool putBack = partly.putBack(patch, QRect(place, patchImage.size()));
    EXPECT_EQ(putBack, c.putsBack) << c.name;
    if (!putBack) partly.draw(patch, patchImage, place);
    QPainter(&inFull).drawImage(place, patchImage);
    EXPECT_EQ(partly.canvas(), inFull) << c.name;
  }
}

// A patch laid again with markers over it, as each tick lays the dial
// patch and the balls, after the round before: only where the two rounds
// part is anything drawn, and the canvas comes out as drawing both rounds
// in full would leave it. The marker is half transparent, so a marker
// blended twice, or two swapped over each other, shows.
TEST(PictureLayersTest, RoundLaidAgainIsDrawnOnlyWhereItParts) {
  const QPoint at(50, 40);
  const Picture patch{Holder::Image7, 0}, hour{Holder::Image1, 0}, minute{Holder::Image2, 0};
  const QImage patchImage = frame(QColor(200, 120, 40), QRect(20, 10, 60, 50), Qt::cyan);
  QImage marker(20, 20, QImage::Format_ARGB32_Premultiplied);
  marker.fill(QColor(0, 0, 160, 128));
  using Round = std::vector<std::pair<Picture, QPoint>>;
  const QPoint a(60, 50), b(70, 55), c(120, 80);
  const auto markerAt = [&](QPoint p) { return QRegion(QRect(p, marker.size())); };
  struct Case {
    const char* name;
    Round last, now;
    bool frameOver;  // an opaque frame laid over part of the patch in between
    QRegion redraw;
  };
  const Case cases[] = {
      {"the same markers at the same places", {{hour, a}, {minute, c}}, {{hour, a}, {minute, c}}, false,
       QRegion()},
      {"one marker moved", {{hour, a}, {minute, c}}, {{hour, a}, {minute, b}}, false,
       markerAt(c) + markerAt(b)},
      {"the same markers laid the other way round", {{hour, a}, {minute, b}}, {{minute, b}, {hour, a}},
       false, markerAt(a) + markerAt(b)},
      {"another picture at a marker's place", {{hour, a}}, {{minute, a}}, false, markerAt(a)},
      {"a marker fewer", {{hour, a}, {minute, c}}, {{hour, a}}, false, markerAt(c)},
      {"a marker more", {{hour, a}}, {{hour, a}, {minute, c}}, false, markerAt(c)},
      {"a frame laid over the patch in between", {{hour, a}}, {{hour, a}}, true,
       markerAt(a) + QRegion(QRect(140, 90, 30, 30))},
  };
  for (const Case& k : cases) {
    const QRect target(at, patchImage.size());
    FrameCanvas partly;
    QImage inFull = partly.canvas().copy();
    const auto drawInFull = [&](const Round& round) {
      QPainter painter(&inFull);
      painter.drawImage(at, patchImage);
      for (const auto& [picture, where] : round) painter.drawImage(where, marker);
    };
    // Laid three times: drawn, laid again, and from then on put back.
    partly.draw(patch, patchImage, at);
    partly.draw(patch, patchImage, at);
    for (const auto& [picture, where] : k.last) partly.draw(picture, marker, where);
    drawInFull(k.last);
    if (k.frameOver) {
      const QImage small = frame(Qt::darkGreen).copy(0, 0, 30, 30);
      partly.draw(kMouth1, small, QPoint(140, 90));
      QPainter(&inFull).drawImage(QPoint(140, 90), small);
    }
    const auto redraw = partly.putBackUnder(patch, target, k.now, marker);
    ASSERT_TRUE(redraw) << k.name;
    EXPECT_EQ(*redraw, k.redraw) << k.name;
    drawInFull(k.now);
    EXPECT_EQ(partly.canvas(), inFull) << k.name;
    // And once more with the same round: nothing parts any more.
    EXPECT_EQ(partly.putBackUnder(patch, target, k.now, marker), QRegion()) << k.name;
    EXPECT_EQ(partly.canvas(), inFull) << k.name;
  }
}

// A day of the clock tick's pattern: the dial patch laid again over the
// background, then the markers of three hands, the second hand reaching
// past the patch so that the background, which is never drawn again, is
// covered there. The marker places repeat every twelve hours, so once
// the record has taken in one such round it must not grow any more: a
// record that kept every drawing would cost more at every tick and hold
// more memory by the hour.
TEST(PictureLayersTest, RecordStopsGrowingOnceTheHandsCameRound) {
  const QRect background(420, 0, 1080, 1080);
  const QRect patch(660, 520, 620, 530);
  const QPointF centre(970, 785);
  struct Hand {
    double radius;
    int firstMarker;
  };
  const Hand hour{180, 1}, minute{220, 1}, second{320, 0};
  constexpr double kPi = 3.141592653589793;
  QImage canvas(1500, 1080, QImage::Format_RGB32);
  canvas.fill(Qt::black);
  QImage markerImage(32, 32, QImage::Format_ARGB32_Premultiplied);
  markerImage.fill(Qt::transparent);
  // As the window lays them: the patch and the markers one by one, or,
  // once the patch can be put back, the markers inside it together with
  // it and those reaching past it after.
  for (const bool together : {false, true}) {
    PictureLayers layers;
    layers.drawn(kBackground, background, true);
    auto tick = [&](int t) {
      const int s = t % 60, m = t / 60 % 60;
      const double hours = t / 3600 % 12 + m / 10 / 6.0;
      std::vector<QRect> markers;
      for (auto [hand, turns] : {std::pair{hour, hours / 12}, {minute, m / 60.0}, {second, s / 60.0}}) {
        const QPointF tip = centre + hand.radius * QPointF(std::sin(2 * kPi * turns), -std::cos(2 * kPi * turns));
        for (int i = hand.firstMarker; i <= 3; ++i)
          markers.push_back(QRect((centre + (tip - centre) * i / 3).toPoint(), QSize(32, 32)));
      }
      std::size_t first = 0;
      if (together && layers.canPutBack(kPatch, patch)) {
        std::vector<PictureLayers::Overlay> inside;
        while (first < markers.size() && patch.contains(markers[first]))
          inside.push_back({kMarker, markers[first++]});
        layers.putBack(kPatch, patch, inside, canvas);
      } else {
        layers.drawn(kPatch, patch, true);
      }
      for (; first < markers.size(); ++first) {
        if (together) layers.drawn(kMarker, markers[first], markerImage, canvas);
        else layers.drawn(kMarker, markers[first], false);
      }
    };
    constexpr int kHalfDay = 12 * 3600;
    for (int t = 0; t < kHalfDay; ++t) tick(t);
    const std::size_t afterHalfADay = layers.recordedRects();
    for (int t = kHalfDay; t < 2 * kHalfDay; ++t) tick(t);
    EXPECT_EQ(layers.recordedRects(), afterHalfADay) << (together ? "laid together" : "one by one");
    // About what the last tick's markers make in bands, and the parts that
    // stuck out of the patch; a patch that kept every marker place it was
    // ever covered at would hold several hundred.
    EXPECT_LE(afterHalfADay, 128u) << (together ? "laid together" : "one by one");
  }
}

// The window's canvas after a random run of drawings, against a canvas on
// which every picture was drawn in full, pixel for pixel. The pictures
// are gradients, so a part copied from the wrong place shows.
class PartialDrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    const QString d = dir_.path() + "/";
    auto gradient = [](QSize size, int seed) {
      return [=](const QString& path, int scale) { return writeGradient(path, size * scale, seed); };
    };
    ASSERT_TRUE(testing::writeEverySet(d, Holder::Imag, 0, gradient({64, 64}, 0)));
    ASSERT_TRUE(testing::writeEverySet(d, Holder::Image7, 0, gradient({37, 31}, 1)));
    ASSERT_TRUE(testing::writeEverySet(d, Holder::Image4, 1, gradient({22, 15}, 2)));
    ASSERT_TRUE(testing::writeEverySet(d, Holder::Image4, 2, gradient({22, 15}, 3)));
    ASSERT_TRUE(testing::writeEverySet(d, Holder::Image1, 0, [](const QString& path, int scale) {
      return testing::writeMaskedIcon(path, QColor(30, 90, 220), [](int x, int y) {
        return (x - 16) * (x - 16) + (y - 16) * (y - 16) > 120;
      }, scale);
    }));
    pictures_ = std::make_unique<PictureStore>(d);
    reference_ = std::make_unique<PictureStore>(d);
    window_ = std::make_unique<SaverWindow>(*pictures_, SaverWindowEvents{[] {}, [] {}, [] {}});
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    scale_ = TwipScale::of(*screen);
    expected_ = QImage(window_->canvas().size(), QImage::Format_RGB32);
    expected_.fill(Qt::black);
  }

  static bool writeGradient(const QString& path, QSize size, int seed) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
      for (int x = 0; x < size.width(); ++x)
        image.setPixel(x, y, qRgb((x * 7 + seed * 50) % 256, (y * 11 + seed * 30) % 256, (x * y + seed * 90) % 256));
    return image.save(path, "PNG");
  }

  // Draws on the reference canvas as the window does, always in full.
  void drawInFull(QImage& canvas, const TwipScale& scale, const Picture& picture, QPointF at,
                  std::optional<QSizeF> size) {
    const QSize device = size ? scale.deviceSize(size->width(), size->height())
                              : scale.naturalDeviceSize(PictureStore::naturalSize(picture));
    const QImage image = reference_->scaled(picture, device);
    QPainter painter(&canvas);
    painter.setCompositionMode(image.hasAlphaChannel() ? QPainter::CompositionMode_SourceOver
                                                       : QPainter::CompositionMode_Source);
    painter.drawImage(scale.devicePoint(at.x(), at.y()), image);
  }

  QTemporaryDir dir_;
  std::unique_ptr<PictureStore> pictures_;
  std::unique_ptr<PictureStore> reference_;
  std::unique_ptr<SaverWindow> window_;
  TwipScale scale_{96, 96, 1};
  QImage expected_;  // the reference canvas, drawn in full
};

TEST_F(PartialDrawingTest, CanvasIsAsIfEveryPictureWereDrawnInFull) {

  struct Choice {
    Picture picture;
    std::vector<QPointF> places;  // twips; a few, so that places repeat
    std::optional<QSizeF> size;
  };
  const std::vector<Choice> choices = {
      {kBackground, {{-300, 0}, {0, 0}}, QSizeF(9600, 9600)},
      {kPatch, {{1785, 4770}, {1800, 4770}}, QSizeF(5550, 4755)},
      {kMouth1, {{2875, 490}, {4000, 5000}}, QSizeF(3315, 2235)},
      {Picture{Holder::Image4, 2}, {{2875, 490}}, QSizeF(3315, 2235)},
      {kMarker, {{2000, 5000}, {3000, 6000}, {4400, 4700}, {6900, 9000}, {2900, 1000}}, std::nullopt},
  };
  std::mt19937 random(20261222);
  // Mostly the tick's pattern, the patch and then markers, with the other
  // pictures now and then.
  std::discrete_distribution<int> pick({1, 6, 2, 2, 20});
  for (int step = 0; step < 400; ++step) {
    const Choice& c = choices[pick(random)];
    const QPointF at = c.places[random() % c.places.size()];
    window_->drawPicture(c.picture, at.x(), at.y(), c.size);
    drawInFull(expected_, scale_, c.picture, at, c.size);
    if (step % 50 == 49 || step == 399) {
      ASSERT_EQ(window_->canvas(), expected_) << "canvases part after step " << step;
    }
  }
}

// A day of clock ticks as the scene lays them: the dial patch again, then
// the balls of the hour, minute and second hands, the second hand's tip
// reaching past the patch; the hands overlap many times a day. Once the
// record has kept what the balls covered, the patch is put back from it:
// the canvas stays as if the patch were drawn in full every second, and
// the store neither keeps the patch's copy nor decodes it again.
TEST_F(PartialDrawingTest, DayOfTicksPutsThePatchBackAsDrawnInFull) {
  // The patch covers its place whole, so the reference lays it only before
  // a comparison and the balls every second: the same pixels as laying
  // both every second, for a fraction of the work.
  bool comparing = true;
  auto draw = [&](const Picture& picture, QPointF at, std::optional<QSizeF> size) {
    window_->drawPicture(picture, at.x(), at.y(), size);
    if (picture != kPatch || comparing) drawInFull(expected_, scale_, picture, at, size);
  };
  const QPointF patchAt(1785, 2000);
  const QSizeF patchSize(5550, 4755);
  const QPointF centre = patchAt + QPointF(patchSize.width(), patchSize.height()) / 2;
  struct Hand {
    double radius;
    int firstBall;
  };
  const Hand hour{1500, 1}, minute{1800, 1}, second{2000, 0};
  constexpr double kPi = 3.141592653589793;
  auto tick = [&](int t) {
    draw(kPatch, patchAt, patchSize);
    const int s = t % 60, m = t / 60 % 60;
    const double hours = t / 3600 % 12 + m / 10 / 6.0;
    for (auto [hand, turns] : {std::pair{hour, hours / 12}, {minute, m / 60.0}, {second, s / 60.0}}) {
      const QPointF tip =
          centre + hand.radius * QPointF(std::sin(2 * kPi * turns), -std::cos(2 * kPi * turns));
      for (int i = hand.firstBall; i <= 3; ++i) draw(kMarker, centre + (tip - centre) * i / 3, std::nullopt);
    }
  };
  draw(kBackground, {-300, 0}, QSizeF(9600, 9600));
  constexpr int kStart = 10 * 3600 + 7 * 60;  // hour and minute hands close, and moving apart
  for (int t = kStart; t < kStart + 3; ++t) tick(t);
  const int decodes = pictures_->decodeCount();
  const QSize patchDevice = scale_.deviceSize(patchSize.width(), patchSize.height());
  EXPECT_LT(pictures_->keptBytes(), qint64(patchDevice.width()) * patchDevice.height() * 4)
      << "the patch's copy is still kept";
  constexpr int kEnd = kStart + 24 * 3600;
  for (int t = kStart + 3; t < kEnd; ++t) {
    comparing = t % 997 == 0 || t == kEnd - 1;
    tick(t);
    if (comparing) {
      ASSERT_EQ(window_->canvas(), expected_) << "canvases part at second " << t;
    }
  }
  EXPECT_EQ(pictures_->decodeCount(), decodes) << "the patch was decoded again";
}

}  // namespace
}  // namespace velmora
