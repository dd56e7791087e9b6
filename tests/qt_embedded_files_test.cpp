// Letting go of the embedded files: every page that holds only their
// bytes leaves the program's memory, and what is read afterwards is what
// was read before. The pages the program holds come from the kernel's
// own account of this process, /proc/self/pagemap.
#include "platform/qt/embedded_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <QByteArray>
#include <QDirIterator>
#include <QResource>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

#include "platform/qt/asset_path.h"

namespace velmora {
namespace {

struct File {
  QString path;
  const uchar* data;
  qint64 size;
};

std::vector<File> storedFiles() {
  std::vector<File> files;
  QDirIterator found(assetPath({}), QDir::Files, QDirIterator::Subdirectories);
  while (found.hasNext()) {
    const QString path = found.next();
    const QResource file(path);
    if (file.compressionAlgorithm() == QResource::NoCompression)
      files.push_back({path, file.data(), file.size()});
  }
  return files;
}

// How many pages lying wholly within the files are in this process's
// memory; -1 where the kernel does not say.
int pagesHeld(const std::vector<File>& files) {
  const int pagemap = open("/proc/self/pagemap", O_RDONLY);
  if (pagemap < 0) return -1;
  const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
  int held = 0;
  for (const File& file : files) {
    const auto begin = reinterpret_cast<std::uintptr_t>(file.data);
    for (std::uintptr_t at = (begin + page - 1) / page * page; at + page <= begin + file.size; at += page) {
      std::uint64_t entry = 0;
      if (pread(pagemap, &entry, sizeof entry, off_t(at / page * sizeof entry)) != sizeof entry) {
        close(pagemap);
        return -1;
      }
      if (entry >> 63) ++held;
    }
  }
  close(pagemap);
  return held;
}

TEST(EmbeddedFilesTest, PagesReadAreGivenBackAndReadTheSameAgain) {
  const std::vector<File> files = storedFiles();
  ASSERT_GT(files.size(), 10u) << "the assets are not embedded";
  std::vector<QByteArray> before;
  for (const File& file : files) before.emplace_back(reinterpret_cast<const char*>(file.data), file.size);
  const int heldAfterReading = pagesHeld(files);
  if (heldAfterReading < 0) GTEST_SKIP() << "the kernel does not tell which pages this process holds";
  ASSERT_GT(heldAfterReading, 0);

  letGoOfEmbeddedFiles();
  EXPECT_EQ(pagesHeld(files), 0);
  for (std::size_t i = 0; i < files.size(); ++i)
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(files[i].data), files[i].size), before[i])
        << files[i].path.toStdString();
}

}  // namespace
}  // namespace velmora
