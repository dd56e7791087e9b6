/*
 * Composes one sheet entirely from file contents held in memory, looked up by the names in the
 * asset table; a name absent from the map throws. contactSheet first has clockScene build the full
 * clock picture, which then serves as the ground for each face tile. Only when the tiles are
 * counted can the sheet be sized, so painting comes last: scene, icons, tiles. The input map is
 * only read.
 */
#include "tools/asset_tool/contact_sheet.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "assets/asset_table.h"
#include "tools/asset_tool/scene_layout.h"

namespace velmora::asset_tool {
namespace {

constexpr int kGap = 8;
constexpr int kColumns = 4;
constexpr int kIconZoom = 4;
// In background pixels, so the crop must be taken after a frame is pasted at its region, not
// before.
const QRect kFaceCrop(184, 26, 236, 170);

QImage decode(const AssetFiles& files, Holder holder, int index) {
  const auto asset = assets::findPicture(holder, static_cast<std::int16_t>(index));
  QImage image = QImage::fromData(files.at(std::string(asset->file)));
  if (image.isNull()) throw std::runtime_error("cannot decode " + std::string(asset->file));
  // One format for pictures with and without alpha, so the marker's transparent pixels stay
  // transparent when drawn.
  return image.convertToFormat(QImage::Format_ARGB32);
}

QRectF rectOf(Region r) { return {r.x, r.y, r.width, r.height}; }

// Every image of an icon file, in file order.
std::vector<QImage> iconImages(const AssetFiles& files, std::string_view file) {
  // QBuffer keeps a pointer to this array, so it must be a named variable that outlives the
  // reader.
  QByteArray bytes = files.at(std::string(file));
  QBuffer buffer(&bytes);
  QImageReader reader(&buffer, "ico");
  std::vector<QImage> images;
  // An unreadable icon gives an empty list; a failed jump ends the loop with the images read so
  // far.
  for (int i = 0; i < reader.imageCount() && reader.jumpToImage(i); ++i)
    images.push_back(reader.read());
  return images;
}

// The program icon's drawn images (not the smooth large ones, which the
// 32-pixel one shows) and the three markers, four times enlarged pixel for
// pixel, their masked pixels showing the sheet's own ground.
void drawIcons(QPainter& p, const AssetFiles& files, QPoint at) {
  std::vector<QImage> icons = iconImages(files, assets::kProgramIcon);
  std::erase_if(icons, [](const QImage& icon) { return icon.width() > 32; });
  for (Holder h : {Holder::Image1, Holder::Image2, Holder::Image3})
    icons.push_back(decode(files, h, 0));
  int x = at.x();
  for (const QImage& icon : icons) {
    // No smoothing hint is set on this painter, which keeps pixel edges hard. A 32-pixel icon
    // covers 128 pixels and the next starts 136 further right.
    p.drawImage(QRect(x, at.y(), icon.width() * kIconZoom, icon.height() * kIconZoom), icon);
    x += icon.width() * kIconZoom + kGap;
  }
}

// The balls of a hand at the angle value, top-left corner at each ball's
// point, as the clock lays them on a screen of the background's size.
void drawHand(QPainter& p, const AssetFiles& files, layout::ClockHand which, double angleValue) {
  const layout::HandLayout& hand = layout::handLayout(which);
  const QImage marker = decode(files, hand.marker, 0);
  const double angle = angleValue * std::numbers::pi / hand.divisor;
  const double radius = toPixels(hand.radius);
  // Sine for x and minus cosine for y put angle 0 straight up and turn clockwise, as y grows
  // downwards.
  const double tipX = kDialCentreX + radius * std::sin(angle);
  const double tipY = kDialCentreY - radius * std::cos(angle);
  // Ball i lies i / lastBall of the way from the centre, so the last one is exactly at the tip.
  // The product is a double before the division, so no fraction is lost.
  for (int i = hand.firstBall; i <= hand.lastBall; ++i)
    p.drawImage(QPointF(kDialCentreX + (tipX - kDialCentreX) * i / hand.lastBall,
                        kDialCentreY + (tipY - kDialCentreY) * i / hand.lastBall),
                marker);
}

QImage clockScene(const AssetFiles& files) {
  QImage scene = decode(files, Holder::Imag, 0);
  QPainter p(&scene);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(rectOf(kDialPatchRegion), decode(files, Holder::Image7, 0));
  // The clock at 10:35:20.
  drawHand(p, files, layout::ClockHand::hour, 10 + 3.0 / 6);
  drawHand(p, files, layout::ClockHand::minute, 35);
  drawHand(p, files, layout::ClockHand::second, 20);
  return scene;
}

QImage withFrame(const QImage& scene, const QImage& frame, Region region) {
  // A deep copy keeps each frame out of the shared scene and thus out of the following tiles.
  QImage copy = scene.copy();
  QPainter p(&copy);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(rectOf(region), frame);
  p.end();
  return copy.copy(kFaceCrop);
}

}  // namespace

QImage contactSheet(const AssetFiles& files) {
  const QImage scene = clockScene(files);
  std::vector<QImage> tiles;
  for (const auto& asset : assets::kPictures) {
    if (asset.holder == Holder::Image4)
      tiles.push_back(withFrame(scene, decode(files, asset.holder, asset.index), kMouthRegion));
    if (asset.holder == Holder::Image5)
      tiles.push_back(withFrame(scene, decode(files, asset.holder, asset.index), kHeadRegion));
  }
  // Rounds up, so a part-filled row counts: 9 tiles give (9 + 3) / 4 = 3 rows.
  const int rows = (static_cast<int>(tiles.size()) + kColumns - 1) / kColumns;
  const int tilesLeft = scene.width() + 2 * kGap;
  const int width = tilesLeft + kColumns * kFaceCrop.width() + (kColumns - 1) * kGap;
  const int height = std::max(scene.height(), rows * kFaceCrop.height() + (rows - 1) * kGap);
  QImage sheet(width, height, QImage::Format_RGB32);
  sheet.fill(QColor(40, 40, 40));
  QPainter p(&sheet);
  p.drawImage(0, 0, scene);
  const int iconRow = 32 * kIconZoom;
  // Centres the icon row in the strip that the tile rows leave below the scene. Five rows are 882
  // high; under a 640-pixel scene that leaves 242, so the icons start at 640 + (242 - 128) / 2 =
  // 697.
  drawIcons(p, files, QPoint(kGap, scene.height() + (height - scene.height() - iconRow) / 2));
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    // Fills row by row in table order: tile 5 goes to column 1, row 1, which is 244 right of
    // tilesLeft and 178 down.
    const int column = static_cast<int>(i) % kColumns, row = static_cast<int>(i) / kColumns;
    p.drawImage(tilesLeft + column * (kFaceCrop.width() + kGap),
                row * (kFaceCrop.height() + kGap), tiles[i]);
  }
  return sheet;
}

}  // namespace velmora::asset_tool
