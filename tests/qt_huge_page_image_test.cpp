// Images in memory of their own, for huge pages: the pixels start on a
// 2 MiB boundary, hold what is written to them at every line's end, and
// their memory is given back when the last copy of the image goes, not
// before.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <QImage>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/qt/huge_page_image.h"

namespace velmora::testing {
namespace {

constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;

// Whether the page at address is mapped in this process.
bool mapped(const void* address) {
  unsigned char resident;
  void* page = reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(address) & ~std::uintptr_t(4095));
  if (mincore(page, 4096, &resident) == 0) return true;
  EXPECT_EQ(errno, ENOMEM);
  return false;
}

struct Case {
  int width, height;
  QImage::Format format;
  bool ownMemory;  // large enough for a mapping of its own
};

TEST(HugePageImage, LargeImagesStartOnAHugePageAndHoldTheirPixels) {
  const Case cases[] = {
      {2167, 2167, QImage::Format_RGB32, true},
      {1253, 1073, QImage::Format_ARGB32_Premultiplied, true},
      {3001, 800, QImage::Format_Grayscale8, true},  // lines padded to 3004 bytes
      {64, 64, QImage::Format_RGB32, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    QImage image = hugePageImage(QSize(c.width, c.height), c.format);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(c.width, c.height));
    EXPECT_EQ(image.format(), c.format);
    // Lines as long as Qt makes them, so every part of Qt reads them right.
    EXPECT_EQ(image.bytesPerLine(), QImage(c.width, 1, c.format).bytesPerLine());
    if (c.ownMemory) {
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(image.constBits()) % kHugePage, 0u);
    }
    image.fill(Qt::black);
    image.setPixelColor(c.width - 1, c.height - 1, Qt::white);
    image.setPixelColor(0, c.height / 2, Qt::white);
    EXPECT_EQ(image.pixelColor(c.width - 1, c.height - 1), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(0, c.height / 2), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(c.width - 1, c.height / 2 - 1), QColor(Qt::black));
  }
}

TEST(HugePageImage, MemoryGoesBackWithTheLastCopy) {
  const void* pixels = nullptr;
  std::optional<QImage> copy;
  {
    QImage image = hugePageImage(QSize(2167, 2167), QImage::Format_RGB32);
    ASSERT_FALSE(image.isNull());
    image.fill(Qt::gray);
    pixels = image.constBits();
    copy = image;
  }
  EXPECT_TRUE(mapped(pixels)) << "the copy still uses it";
  EXPECT_EQ(copy->constBits(), pixels);
  EXPECT_EQ(copy->pixelColor(2166, 2166), QColor(Qt::gray));
  copy.reset();
  EXPECT_FALSE(mapped(pixels));
}

// The pages of a buffer that lie wholly inside it are put in place, and
// nothing outside it is touched: the canvas's memory is Qt's, and what
// lies around it may be anybody's.
TEST(PrepareFreshPixels, PutsInPlaceOnlyTheWholePagesInsideAndKeepsWhatTheyHold) {
  const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
  struct Case {
    const char* what;
    std::size_t offset, bytes;
    int firstResident, lastResident;  // pages of the mapping; -1: none
  };
  const Case cases[] = {
      {"whole pages", 0, 4 * page, 0, 3},
      {"a buffer starting and ending inside pages", 100, 3 * page, 1, 2},
      {"less than a page", 8, page - 16, -1, -1},
  };
  {
    void* probe = mmap(nullptr, page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(probe, MAP_FAILED);
    const bool known = madvise(probe, page, MADV_POPULATE_WRITE) == 0;
    munmap(probe, page);
    // A kernel without the request leaves every page to its first write.
    if (!known) GTEST_SKIP() << "this kernel cannot put pages in place ahead";
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    constexpr int kPages = 5;
    auto* mapping = static_cast<unsigned char*>(
        mmap(nullptr, kPages * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(mapping, MAP_FAILED);
    prepareFreshPixels(mapping + c.offset, c.bytes);
    unsigned char resident[kPages];
    ASSERT_EQ(mincore(mapping, kPages * page, resident), 0);
    for (int i = 0; i < kPages; ++i) {
      const bool inside = c.firstResident >= 0 && i >= c.firstResident && i <= c.lastResident;
      EXPECT_EQ(bool(resident[i] & 1), inside) << "page " << i;
    }
    for (std::size_t i = 0; i < kPages * page; ++i) {
      if (mapping[i] != 0) ADD_FAILURE() << "byte " << i << " is no longer zero";
    }
    munmap(mapping, kPages * page);
  }
}

TEST(PrepareFreshPixels, WrittenPixelsStayAsTheyWere) {
  QImage image(640, 480, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x % 256, y % 256, (x ^ y) % 256));
  const QImage before = image.copy();
  prepareFreshPixels(image.bits(), std::size_t(image.sizeInBytes()));
  EXPECT_EQ(image, before);
}

TEST(HugePageImage, EmptySizesGiveNullImages) {
  EXPECT_TRUE(hugePageImage(QSize(0, 100), QImage::Format_RGB32).isNull());
  EXPECT_TRUE(hugePageImage(QSize(-1, -1), QImage::Format_RGB32).isNull());
}

}  // namespace
}  // namespace velmora::testing
