/*
 * Builds images on page-aligned anonymous mappings and fills fresh buffers with pages ahead of
 * drawing. hugePageImage() computes the byte size, maps an aligned block, passes it to
 * prepareFreshPixels() and hands it to a QImage along with the function that unmaps it. Small,
 * empty or unmappable images take Qt's ordinary allocation.
 */
#include "platform/qt/huge_page_image.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

namespace velmora {
namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;

// QImage's cleanup function receives a single pointer, but munmap needs the length as well.
struct Mapping {
  void* start;
  std::size_t length;
};

void unmap(void* info) {
  const auto* mapping = static_cast<Mapping*>(info);
  munmap(mapping->start, mapping->length);
  delete mapping;
}

std::size_t roundUp(std::size_t value, std::size_t step) { return (value + step - 1) / step * step; }

// A mapping of length bytes starting on a huge page boundary: one huge
// page more is mapped, and what lies before the boundary and after the
// end is given back at once.
void* mapAligned(std::size_t length) {
  void* mapped = mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  const auto base = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t start = roundUp(base, kHugePage);
  // With base at 3 MiB and a length of 3 MiB, the mapping ends at 8 MiB: start becomes 4 MiB, and
  // 3 to 4 and 7 to 8 MiB are returned. length must be a multiple of the page size, or the tail's
  // address is not one munmap accepts.
  if (start > base) munmap(mapped, start - base);
  const std::uintptr_t end = base + length + kHugePage;
  if (end > start + length) munmap(reinterpret_cast<void*>(start + length), end - start - length);
  return reinterpret_cast<void*>(start);
}

}  // namespace

void prepareFreshPixels(void* start, std::size_t bytes) {
  const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
  // Rounds inward, so neighbouring data sharing the edge pages is not touched. With 4096-byte
  // pages, start 5000 and 10000 bytes leave only 8192 to 12288.
  const auto first = roundUp(reinterpret_cast<std::uintptr_t>(start), page);
  const auto end = (reinterpret_cast<std::uintptr_t>(start) + bytes) / page * page;
  if (end <= first) return;
  void* pages = reinterpret_cast<void*>(first);
  // Must precede the populate call, which would otherwise fill the range with ordinary pages. Both
  // results are ignored, since the buffer works without either.
  madvise(pages, end - first, MADV_HUGEPAGE);
  madvise(pages, end - first, MADV_POPULATE_WRITE);
}

QImage hugePageImage(QSize size, QImage::Format format) {
  const int depth = QImage::toPixelFormat(format).bitsPerPixel();
  // Rows are padded to 32 bits: 5 pixels of 24 bits are 120 bits, giving 16 bytes.
  const qsizetype bytesPerLine = (qsizetype(size.width()) * depth + 31) / 32 * 4;
  const std::size_t bytes = std::size_t(bytesPerLine) * std::size_t(qMax(size.height(), 0));
  if (size.isEmpty() || bytes < kHugePage) return QImage(size, format);
  const std::size_t length = roundUp(bytes, std::size_t(sysconf(_SC_PAGESIZE)));
  void* start = mapAligned(length);
  if (!start) return QImage(size, format);
  prepareFreshPixels(start, length);
  return QImage(static_cast<uchar*>(start), size.width(), size.height(), bytesPerLine, format,
                unmap, new Mapping{start, length});
}

}  // namespace velmora
