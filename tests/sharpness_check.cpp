// Measures how sharp the saver draws its figure and the dial's rim.
//
// Usage: sharpness_check SHOT.png [--crops DIR]
//
// The screenshot is of the running saver on a screen of the shot's size at
// 96 DPI and a ratio of 1. Over a region of the background above the dial
// patch (the figure's head and body and the top of the dial's rim, where
// nothing but the background is drawn) it compares, as the mean absolute
// difference per channel:
//  - the screenshot, and
//  - the 640-pixel background stretched to the drawn size, as the saver
//    drew every screen before it had larger sets,
// with the ray marcher's own render of that region at the screen's pixel
// size. Prints both and the margin; exits 0 when the screenshot is closer
// by at least a fifth of the stretched picture's difference, 1 otherwise,
// 2 on a usage error. With --crops the three crops are written to DIR as
// shot.png, stretched.png and render.png.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QRect>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "assets/asset_table.h"
#include "platform/qt/twip_scale.h"
#include "platform/virtual/virtual_runtime.h"
#include "scene/form1.h"
#include "tools/asset_tool/figure_scene.h"
#include "tools/asset_tool/ray_marcher.h"

namespace {

using velmora::Holder;

// The part of the 640-pixel background compared, in its pixels.
constexpr QRectF kCompared(150, 40, 300, 275);

// The screenshot is closer than the stretched picture by at least this
// share of the stretched picture's difference.
constexpr double kRequiredGain = 0.2;

// Form1 with only its Activate: enough to lay the scene out.
class Activation : public velmora::Form1Events {
 public:
  explicit Activation(velmora::Form1& form) : form_(form) {}
  void Load() override {}
  void Activate() override { form_.Activate(); }
  void KeyDown() override {}
  void MouseMove() override {}
  void Timer1Timer() override {}
  void Timer2Timer() override {}
  void Timer3Timer() override {}

 private:
  velmora::Form1& form_;
};

// Where the saver draws the background on this screen, in device pixels:
// the scene's own Activate on the virtual runtime, its twips turned into
// pixels as the X11 runtime does.
QRect backgroundOnScreen(QSize screen) {
  velmora::VirtualRuntime runtime;
  runtime.setScreenSizePixels(screen.width(), screen.height());
  velmora::Form1 form(runtime);
  Activation window(form);
  runtime.run(velmora::ProgramDescription{&window, nullptr, velmora::Form1::timers()});
  for (const auto& draw : runtime.draws())
    if (draw.picture.holder == Holder::Imag && draw.width) {
      const velmora::TwipScale scale(96, 96, 1);
      return QRect(scale.devicePoint(draw.x, draw.y), scale.deviceSize(*draw.width, *draw.height));
    }
  return {};
}

double meanDifference(const QImage& a, const QImage& b) {
  double sum = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
             std::abs(qBlue(p) - qBlue(q));
    }
  return sum / (3.0 * a.width() * a.height());
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (!(args.size() == 2 || (args.size() == 4 && args[2] == "--crops"))) {
    std::fprintf(stderr, "usage: sharpness_check SHOT.png [--crops DIR]\n");
    return 2;
  }
  const QImage shot = QImage(args[1]).convertToFormat(QImage::Format_RGB32);
  if (shot.isNull()) {
    std::fprintf(stderr, "cannot read %s\n", qPrintable(args[1]));
    return 2;
  }
  const QRect background = backgroundOnScreen(shot.size());
  if (background.isEmpty()) {
    std::fprintf(stderr, "the scene drew no background\n");
    return 2;
  }
  const double perPixel = double(background.width()) / 640;
  const QRect crop = QRectF(background.x() + kCompared.x() * perPixel, kCompared.y() * perPixel,
                            kCompared.width() * perPixel, kCompared.height() * perPixel)
                         .toAlignedRect();

  // Screen pixel (X, Y) shows the background around ((X - left + 0.5) / perPixel, ...).
  const velmora::asset_tool::Region region{(crop.x() - background.x()) / perPixel,
                                           crop.y() / perPixel, crop.width() / perPixel,
                                           crop.height() / perPixel};
  const QImage render = velmora::asset_tool::renderRegion(velmora::asset_tool::FigureScene({}),
                                                          region, crop.width(), crop.height())
                            .convertToFormat(QImage::Format_RGB32);
  const auto asset = velmora::assets::findPicture(Holder::Imag, 0);
  const QImage stretched =
      QImage(QString::fromUtf8(velmora::assets::kResourcePrefix.data(),
                               velmora::assets::kResourcePrefix.size()) +
             QString::fromUtf8(asset->file.data(), asset->file.size()))
          .convertToFormat(QImage::Format_RGB32)
          .scaled(background.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
          .copy(crop.translated(-background.topLeft()));
  const QImage shown = shot.copy(crop);

  const double shotDifference = meanDifference(shown, render);
  const double stretchedDifference = meanDifference(stretched, render);
  std::printf("%d x %d, %d x %d pixels compared: screenshot %.3f, stretched 640-pixel picture "
              "%.3f, margin %.3f (%.0f%%)\n",
              shot.width(), shot.height(), crop.width(), crop.height(), shotDifference,
              stretchedDifference, stretchedDifference - shotDifference,
              100 * (stretchedDifference - shotDifference) / stretchedDifference);
  if (args.size() == 4) {
    const QDir dir(args[3]);
    shown.save(dir.filePath("shot.png"));
    stretched.save(dir.filePath("stretched.png"));
    render.save(dir.filePath("render.png"));
  }
  return shotDifference <= (1 - kRequiredGain) * stretchedDifference ? 0 : 1;
}
