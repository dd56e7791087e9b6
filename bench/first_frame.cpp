// Measures the time from exec to the first frame a program puts on screen.
//
//   velmora_first_frame [--runs N] [--timeout S] -- program [args...]
//
// Before each run the probe reads the screen's middle row and middle
// column from the root window; it then starts the program (fork and exec)
// and reads them again, as fast as the X server answers, until a pixel
// differs. A window that only fills itself with black on a black root does
// not count: the first frame is the first content. The program is then
// ended with SIGTERM and the probe waits for the screen to be bare again.
// Prints each run's milliseconds and their median ("median_ms=...").
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

double nowMs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

void pauseMs(double ms) {
  timespec t{0, static_cast<long>(ms * 1e6)};
  nanosleep(&t, nullptr);
}

// The middle row and the middle column of the screen, pixel by pixel.
class ScreenCross {
 public:
  explicit ScreenCross(Display* display)
      : display_(display),
        root_(DefaultRootWindow(display)),
        width_(DisplayWidth(display, DefaultScreen(display))),
        height_(DisplayHeight(display, DefaultScreen(display))) {}

  std::vector<unsigned long> read() const {
    std::vector<unsigned long> pixels;
    pixels.reserve(width_ + height_);
    append(0, height_ / 2, width_, 1, pixels);
    append(width_ / 2, 0, 1, height_, pixels);
    return pixels;
  }

 private:
  void append(int x, int y, int w, int h,
              std::vector<unsigned long>& pixels) const {
    XImage* image = XGetImage(display_, root_, x, y, w, h, AllPlanes, ZPixmap);
    if (!image) return;
    for (int row = 0; row < h; ++row)
      for (int column = 0; column < w; ++column)
        pixels.push_back(XGetPixel(image, column, row));
    XDestroyImage(image);
  }

  Display* display_;
  Window root_;
  int width_;
  int height_;
};

pid_t start(char** program) {
  pid_t pid = fork();
  if (pid == 0) {
    execvp(program[0], program);
    std::fprintf(stderr, "cannot run %s: %s\n", program[0],
                 std::strerror(errno));
    _exit(127);
  }
  return pid;
}

// Milliseconds from exec to the first changed pixel, or a negative value if
// nothing showed within the timeout or the program ended first.
double measureOnce(const ScreenCross& screen, char** program,
                   double timeoutMs) {
  const auto bare = screen.read();
  const double begin = nowMs();
  const pid_t pid = start(program);
  double shown = -1;
  while (nowMs() - begin < timeoutMs) {
    if (screen.read() != bare) {
      shown = nowMs() - begin;
      break;
    }
    int status;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      std::fprintf(stderr, "%s ended before showing anything\n", program[0]);
      return -1;
    }
    pauseMs(0.5);
  }
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  const double left = nowMs();
  while (screen.read() != bare && nowMs() - left < 5000) pauseMs(10);
  pauseMs(300);  // let the X server settle before the next start
  return shown;
}

[[noreturn]] void usage() {
  std::fprintf(stderr,
               "usage: velmora_first_frame [--runs N] [--timeout S] -- "
               "program [args...]\n");
  std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 5;
  double timeoutMs = 10000;
  int first = 1;
  for (; first < argc; ++first) {
    std::string arg = argv[first];
    if (arg == "--") break;
    if (first + 1 >= argc) usage();
    if (arg == "--runs") runs = std::atoi(argv[++first]);
    else if (arg == "--timeout") timeoutMs = std::atof(argv[++first]) * 1e3;
    else usage();
  }
  if (first + 1 >= argc || runs < 1) usage();
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "velmora_first_frame: no X display\n");
    return 1;
  }
  ScreenCross screen(display);
  std::vector<double> times;
  for (int run = 0; run < runs; ++run) {
    double ms = measureOnce(screen, argv + first + 1, timeoutMs);
    if (ms < 0) return 1;
    std::printf("run_ms=%.1f\n", ms);
    std::fflush(stdout);
    times.push_back(ms);
  }
  std::sort(times.begin(), times.end());
  double median = times.size() % 2
                      ? times[times.size() / 2]
                      : (times[times.size() / 2 - 1] + times[times.size() / 2]) / 2;
  std::printf("median_ms=%.1f\n", median);
  XCloseDisplay(display);
  return 0;
}
