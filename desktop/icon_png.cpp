// Writes one image of the program's icon file as PNG, for the desktop's
// icon theme, which takes no .ico.
//
// Usage: icon_png ICON.ico SIZE OUT.png   (SIZE: the side in pixels of one
// of the images the icon file holds)
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s ICON.ico SIZE OUT.png\n", argv[0]);
    return 2;
  }
  const int side = std::atoi(argv[2]);
  QImageReader reader(QString::fromLocal8Bit(argv[1]));
  for (int i = 0; i < reader.imageCount(); ++i) {
    if (!reader.jumpToImage(i)) break;
    const QImage image = reader.read();
    if (image.width() == side && image.height() == side)
      return image.save(QString::fromLocal8Bit(argv[3]), "PNG") ? 0 : 1;
  }
  std::fprintf(stderr, "%s holds no %d x %d image\n", argv[1], side, side);
  return 1;
}
