#include "tools/asset_tool/render_queue.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <numeric>
#include <thread>

#include "tools/asset_tool/ray_marcher.h"

namespace velmora::asset_tool {
namespace {

// One picture on its way: the scene at its pose, the pixels, and how many
// of its rows are still to come.
struct PictureInProgress {
  explicit PictureInProgress(const RenderJob& job)
      : job(job), scene(job.pose), image(job.width, job.height, QImage::Format_RGB888),
        rowsLeft(job.height) {
    // Taken here, on one thread: scanLine() of a shared image may copy it.
    for (int y = 0; y < job.height; ++y) rows.push_back(image.scanLine(y));
  }

  const RenderJob& job;
  FigureScene scene;
  QImage image;
  std::vector<uchar*> rows;
  std::atomic<int> rowsLeft;
  QByteArray bytes;
};

struct Row {
  PictureInProgress* picture;
  int y;
};

}  // namespace

AssetFiles renderAll(const std::vector<RenderJob>& jobs, int threads) {
  std::vector<std::size_t> order(jobs.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return qint64(jobs[a].width) * jobs[a].height > qint64(jobs[b].width) * jobs[b].height;
  });
  std::vector<std::unique_ptr<PictureInProgress>> pictures;
  std::vector<Row> queue;
  for (std::size_t i : order) {
    pictures.push_back(std::make_unique<PictureInProgress>(jobs[i]));
    for (int y = 0; y < jobs[i].height; ++y) queue.push_back({pictures.back().get(), y});
  }

  std::atomic<std::size_t> next{0};
  std::mutex failureLock;
  std::exception_ptr failure;
  auto work = [&] {
    for (std::size_t i = next++; i < queue.size(); i = next++) {
      PictureInProgress& p = *queue[i].picture;
      renderRows(p.scene, p.job.region, p.job.width, p.job.height, queue[i].y, queue[i].y + 1,
                 p.rows.data());
      if (--p.rowsLeft > 0) continue;
      try {
        p.bytes = p.job.encode(p.image);
      } catch (...) {
        const std::lock_guard<std::mutex> hold(failureLock);
        if (!failure) failure = std::current_exception();
      }
      p.image = QImage();  // the pixels are in the file now
    }
  };
  std::vector<std::thread> pool;
  for (int i = 1; i < threads; ++i) pool.emplace_back(work);
  work();
  for (auto& t : pool) t.join();
  if (failure) std::rethrow_exception(failure);

  AssetFiles files;
  for (const auto& p : pictures) files[p->job.file] = p->bytes;
  return files;
}

}  // namespace velmora::asset_tool
