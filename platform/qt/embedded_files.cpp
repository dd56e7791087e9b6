#include "platform/qt/embedded_files.h"

#include <sys/mman.h>
#include <unistd.h>

#include <QDirIterator>
#include <QResource>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/qt/asset_path.h"

namespace velmora {
namespace {

struct Span {
  std::uintptr_t begin, end;
};

// Between two files the resource data holds only the next one's length
// (and, compressed, its size unpacked): such neighbours form one span.
constexpr std::uintptr_t kMostBytesBetween = 16;

std::vector<Span> embeddedSpans() {
  std::vector<Span> files;
  QDirIterator found(assetPath({}), QDir::Files, QDirIterator::Subdirectories);
  while (found.hasNext()) {
    const QResource file(found.next());
    if (!file.isValid() || !file.data() || file.size() <= 0) continue;
    const auto begin = reinterpret_cast<std::uintptr_t>(file.data());
    files.push_back({begin, begin + std::uintptr_t(file.size())});
  }
  std::sort(files.begin(), files.end(), [](const Span& a, const Span& b) { return a.begin < b.begin; });
  std::vector<Span> spans;
  for (const Span& file : files) {
    if (!spans.empty() && file.begin <= spans.back().end + kMostBytesBetween)
      spans.back().end = std::max(spans.back().end, file.end);
    else
      spans.push_back(file);
  }
  return spans;
}

}  // namespace

void letGoOfEmbeddedFiles() {
  static const std::vector<Span> spans = embeddedSpans();
  const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
  for (const Span& span : spans) {
    // Only whole pages inside a span: a page it shares holds other data.
    const std::uintptr_t first = (span.begin + page - 1) / page * page;
    const std::uintptr_t last = span.end / page * page;
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
  }
}

}  // namespace velmora
