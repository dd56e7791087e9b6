// The time of one clock tick, one mouth step and one head step of the
// saver window on the Qt runtime, at full HD and at 4K (and 4K as a
// 1920 x 1080 screen at device pixel ratio 2).
//
//   velmora_scene_bench [--screen=WxH[@DPR]] [--xvfb] [Google Benchmark flags]
//
// Each case runs the handler on the saver window brought up as `/s` brings
// it up, after its Activate, and then lets Qt deliver the push the
// handler asked for, so the figure holds the drawing on the canvas and the
// push of the changed pixels to the window. The ".../draw" cases time the
// handler alone: the repaint still runs after each step, off the clock,
// so that no dirty region piles up. A tick starts from cold caches, as it
// does after the second the saver slept, and samples the second after the
// last one, so the second hand moves as on the screen; the animation steps
// follow each other 100 ms apart and start warm.
//
// By default the window is on Qt's offscreen platform. With --xvfb it is
// on a real X server, an Xvfb of the screen's size that the bench starts
// for each screen (a ratio above 1 through QT_SCALE_FACTOR, as a user
// would set it), and each repaint also waits for the X server to have
// taken the pixels in: the figure is then what a user's machine pays for
// the step, the X server's share included as far as it is done before it
// answers.
//
// The platform fixes its screen when the application starts, so without
// --screen every size runs in a child process of its own.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <xcb/xcb.h>

#include <QApplication>
#include <QGuiApplication>
#include <QWindow>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/program.h"
#include "platform/qt/qt_runtime.h"
#include "platform/qt/saver_window.h"
#include "scene/form1.h"

namespace velmora {
namespace {

// A screen by its size in device pixels and its device pixel ratio.
struct Screen {
  int width;
  int height;
  double pixelRatio;

  std::string name() const {
    std::string text = std::to_string(width) + "x" + std::to_string(height);
    if (pixelRatio != 1) text += "@" + std::to_string(int(pixelRatio));
    return text;
  }
};

const std::vector<Screen> kScreens = {
    {1920, 1080, 1}, {3840, 2160, 1}, {3840, 2160, 2}};

// The X server's connection when the window is on one.
xcb_connection_t* xConnection() {
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

// A request with a reply: once it comes, the server has handled every
// request sent before it, the pushed pixels included.
void waitForXServer() {
  if (xcb_connection_t* connection = xConnection())
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

// The pushes to the screen and the logical pixels they cover, so a case
// shows how much of the window each step sends.
struct PushCounter {
  double pushes = 0;
  double pixels = 0;
  int seen = 0;

  static SaverWindow* saverWindow() {
    for (QWindow* window : QGuiApplication::topLevelWindows())
      if (auto* saver = dynamic_cast<SaverWindow*>(window)) return saver;
    return nullptr;
  }

  void count() {
    const SaverWindow* saver = saverWindow();
    if (!saver || saver->pushCount() == seen) return;
    seen = saver->pushCount();
    ++pushes;
    for (const QRect& area : saver->lastPush()) pixels += double(area.width()) * area.height();
  }
};

PushCounter* pushes = nullptr;

// The saver's clock: the real time at the start, one second on for each
// tick.
std::int64_t clockMs = wallClockMs();

void deliverRepaint() {
  QApplication::processEvents();
  waitForXServer();
  if (pushes) pushes->count();
}

void repaintAfterStep(benchmark::State& state, bool timed) {
  if (timed) {
    deliverRepaint();
    return;
  }
  state.PauseTiming();
  deliverRepaint();
  state.ResumeTiming();
}

// As the runtime raises a timer's event: the drawings go out together as
// the handler returns. Measured without the push, they wait for the event
// loop, which delivers them off the clock.
template <typename Handler>
void raise(Handler handler, bool repaint) {
  if (!repaint) return handler();
  const SaverWindow::Handling handling(*PushCounter::saverWindow());
  handler();
}

void startCounting() { pushes->pushes = pushes->pixels = 0; }

void reportCounts(benchmark::State& state) {
  using benchmark::Counter;
  state.counters["pushes"] = Counter(pushes->pushes, Counter::kAvgIterations);
  state.counters["pixels"] = Counter(pushes->pixels, Counter::kAvgIterations);
}

// A tick comes after a second in which the saver slept and the machine
// ran other work: the canvas, the pictures and Qt's own data are no longer
// in the processor's caches. Writing a buffer twice the size of the last
// cache level, off the clock, leaves them as cold as that.
void forgetCaches() {
  static std::vector<char> buffer = [] {
    const long cache = sysconf(_SC_LEVEL3_CACHE_SIZE);
    return std::vector<char>(std::size_t(std::max(cache, 32L << 20)) * 2);
  }();
  for (std::size_t i = 0; i < buffer.size(); i += 64) buffer[i] = char(buffer[i] + 1);
  benchmark::DoNotOptimize(buffer.data());
  benchmark::ClobberMemory();
}

// Every tick lays the hands anew from the clock, a second later than the
// last: the dial patch and the hands' balls, the settings read and a
// random number drawn.
void tick(benchmark::State& state, Form1* form1, bool repaint) {
  startCounting();
  for (auto _ : state) {
    state.PauseTiming();
    forgetCaches();
    clockMs += 1000;
    state.ResumeTiming();
    raise([form1] { form1->Timer1Timer(); }, repaint);
    repaintAfterStep(state, repaint);
  }
  reportCounts(state);
}

// Frames 1 to 8 in turn: the step never reaches its end, so every
// iteration paints one frame.
void mouthStep(benchmark::State& state, Form1* form1, bool repaint) {
  std::int16_t frame = 0;
  startCounting();
  for (auto _ : state) {
    form1->state().mouthFrame = frame;
    raise([form1] { form1->Timer2Timer(); }, repaint);
    repaintAfterStep(state, repaint);
    frame = std::int16_t((frame + 1) % 8);
  }
  reportCounts(state);
}

// Frames 5 to 8 in turn, moving outwards: every iteration paints one frame.
void headStep(benchmark::State& state, Form1* form1, bool repaint) {
  std::int16_t step = 0;
  startCounting();
  for (auto _ : state) {
    SaverState& s = form1->state();
    s.headIdle = 0;
    s.headStep = 1;
    s.headFrame = std::int16_t(4 + step);
    raise([form1] { form1->Timer3Timer(); }, repaint);
    repaintAfterStep(state, repaint);
    step = std::int16_t((step + 1) % 4);
  }
  reportCounts(state);
}

// An Xvfb of the screen's size, on a display number it picks itself; its
// pid, or 0 if it did not start.
pid_t startXServer(const Screen& screen) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return 0;
  const pid_t server = fork();
  if (server == 0) {
    close(pipeEnds[0]);
    const std::string fd = std::to_string(pipeEnds[1]);
    const std::string size = std::to_string(screen.width) + "x" + std::to_string(screen.height) + "x24";
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", size.c_str(), "-nolisten",
           "tcp", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipeEnds[1]);
  char number[32] = {};
  const ssize_t got = server > 0 ? read(pipeEnds[0], number, sizeof number - 1) : 0;
  close(pipeEnds[0]);
  if (got <= 0) {
    std::fprintf(stderr, "Xvfb did not start\n");
    if (server > 0) kill(server, SIGTERM);
    return 0;
  }
  setenv("DISPLAY", (":" + std::string(number, std::strcspn(number, "\n"))).c_str(), 1);
  return server;
}

// A private runtime folder and settings folder, so the bench neither meets
// a saver running beside it nor reads the user's switches, and a screen of
// the size asked for: on an X server already started, or offscreen.
std::string prepareEnvironment(const Screen& screen, bool onX) {
  char folder[] = "/tmp/velmora-bench-XXXXXX";
  if (!mkdtemp(folder)) std::perror("mkdtemp");
  const std::string base = folder;
  if (onX) {
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    if (screen.pixelRatio != 1)
      setenv("QT_SCALE_FACTOR", std::to_string(screen.pixelRatio).c_str(), 1);
    else
      unsetenv("QT_SCALE_FACTOR");
  } else {
    const std::string config = base + "/screens.json";
    // The plugin takes the screen's size in logical pixels.
    std::ofstream(config) << "{\"screens\":[{\"name\":\"bench\",\"x\":0,\"y\":0,"
                          << "\"width\":" << screen.width / screen.pixelRatio
                          << ",\"height\":" << screen.height / screen.pixelRatio
                          << ",\"logicalDpi\":96,\"logicalBaseDpi\":96,\"dpr\":"
                          << screen.pixelRatio << "}]}\n";
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).c_str(), 1);
  }
  setenv("XDG_RUNTIME_DIR", base.c_str(), 1);
  setenv("XDG_CONFIG_HOME", base.c_str(), 1);
  return base;
}

// Enough cold ticks for a steady median, which wall-clock time alone would
// never limit: the cache clearing between them is off the clock.
constexpr benchmark::IterationCount kColdTicks = 300;

void registerCases(const Screen& screen, Form1* form1) {
  const std::string size = screen.name();
  benchmark::AddCustomContext("screen", size);
  for (bool repaint : {true, false}) {
    const std::string suffix = repaint ? "" : "/draw";
    // Making the caches cold takes a hundred times longer than the tick
    // itself: left to pick its own count, a case would run for minutes.
    benchmark::RegisterBenchmark(("Timer1Timer/" + size + suffix).c_str(),
                                 tick, form1, repaint)
        ->Iterations(kColdTicks);
    benchmark::RegisterBenchmark(("Timer2Timer/" + size + suffix).c_str(),
                                 mouthStep, form1, repaint);
    benchmark::RegisterBenchmark(("Timer3Timer/" + size + suffix).c_str(),
                                 headStep, form1, repaint);
  }
}

// The saver comes up as `/s` brings it up: run() raises Load, shows the
// window and raises Activate before it enters the event loop. The cases
// run from the loop's first turn, with the window's own timers stopped so
// that only the handler under measure draws.
int runAt(const Screen& screen, bool onX, int argc, char** argv) {
  const pid_t xServer = onX ? startXServer(screen) : 0;
  if (onX && !xServer) return 1;
  const std::string folder = prepareEnvironment(screen, onX);
  static char programName[] = "velmora";
  static char saverArgument[] = "/s";
  static char* qtArgv[] = {programName, saverArgument, nullptr};
  static int qtArgc = 2;
  QtRuntime runtime(qtArgc, qtArgv, [] { return clockMs; });
  Program program(runtime);
  Form1* form1 = &program.form1();
  // The runtime starts Qt, its own way, at the first call that needs the
  // window system; the timer below needs the application already.
  runtime.screenWidth();
  // A timer event, not a posted one: inside the delivery of a posted event
  // Qt would hold back the repaints the cases post.
  QTimer::singleShot(1, [&] {
    if (form1->state().sceneScale == 0) {
      std::fprintf(stderr, "the saver window was not activated\n");
      QCoreApplication::exit(1);
      return;
    }
    for (TimerId id : {TimerId::Timer1, TimerId::Timer2, TimerId::Timer3})
      runtime.setTimerEnabled(id, kFalse);
    // The sounds and the head off, in the bench's own settings: no tick
    // starts a chime or the head, whose timers would then draw beside the
    // case measured. The tick still reads the switches and draws its
    // random number; the mouth stays on for its own case.
    for (const char* key : {"1", "2", "3", "4"})
      runtime.writeSetting("velmora", "settings", key, "0");
    deliverRepaint();
    PushCounter counter;
    pushes = &counter;
    registerCases(screen, form1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    QCoreApplication::exit(0);
  });
  const int status = runtime.run(program.description());
  std::filesystem::remove_all(folder);
  if (xServer) kill(xServer, SIGTERM);
  return status;
}

bool parseScreen(const char* text, Screen& screen) {
  screen.pixelRatio = 1;
  return std::sscanf(text, "%dx%d@%lf", &screen.width, &screen.height,
                     &screen.pixelRatio) >= 2;
}

}  // namespace
}  // namespace velmora

int main(int argc, char** argv) {
  using velmora::Screen;
  std::vector<char*> rest;
  std::vector<Screen> screens;
  bool onX = false;
  for (int i = 0; i < argc; ++i) {
    Screen screen;
    if (std::strcmp(argv[i], "--xvfb") == 0) {
      onX = true;
    } else if (std::strncmp(argv[i], "--screen=", 9) == 0) {
      if (!velmora::parseScreen(argv[i] + 9, screen)) {
        std::fprintf(stderr, "--screen=WIDTHxHEIGHT[@RATIO]\n");
        return 2;
      }
      screens.push_back(screen);
    } else {
      rest.push_back(argv[i]);
    }
  }
  int restCount = int(rest.size());
  rest.push_back(nullptr);
  if (screens.size() == 1)
    return velmora::runAt(screens[0], onX, restCount, rest.data());
  if (screens.empty()) screens = velmora::kScreens;
  int status = 0;
  for (const Screen& screen : screens) {
    std::fflush(stdout);
    pid_t child = fork();
    if (child == 0) _exit(velmora::runAt(screen, onX, restCount, rest.data()));
    int childStatus = 0;
    waitpid(child, &childStatus, 0);
    if (!WIFEXITED(childStatus) || WEXITSTATUS(childStatus) != 0) status = 1;
  }
  return status;
}
