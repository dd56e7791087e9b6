// The time of one clock tick, one mouth step and one head step of the
// saver window on the Qt runtime, with the offscreen platform, at full HD
// and at 4K (and 4K as a 1920 x 1080 screen at device pixel ratio 2).
//
//   velmora_scene_bench [--screen=WxH[@DPR]] [Google Benchmark flags]
//
// Each case runs the handler on the saver window brought up as `/s` brings
// it up, after its Activate, and then lets Qt deliver the repaint the
// handler asked for, so the figure holds the drawing on the canvas and the
// push of the changed pixels to the window. The ".../draw" cases time the
// handler alone: the repaint still runs after each step, off the clock,
// so that no dirty region piles up.
//
// The offscreen platform fixes its screen when the application starts, so
// without --screen every size runs in a child process of its own.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QPaintEvent>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/program.h"
#include "platform/qt/qt_runtime.h"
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

void deliverRepaint() { QApplication::processEvents(); }

void repaintAfterStep(benchmark::State& state, bool timed) {
  if (timed) {
    deliverRepaint();
    return;
  }
  state.PauseTiming();
  deliverRepaint();
  state.ResumeTiming();
}

// Counts the repaints Qt delivers and the logical pixels they cover, so a
// case shows how much of the window each step pushes.
class RepaintCounter : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      ++paints;
      for (const QRect& area : static_cast<QPaintEvent*>(event)->region())
        pixels += double(area.width()) * area.height();
    }
    return false;
  }
  double paints = 0;
  double pixels = 0;
};

RepaintCounter* repaints = nullptr;

void startCounting() { repaints->paints = repaints->pixels = 0; }

void reportCounts(benchmark::State& state) {
  using benchmark::Counter;
  state.counters["repaints"] = Counter(repaints->paints, Counter::kAvgIterations);
  state.counters["pixels"] = Counter(repaints->pixels, Counter::kAvgIterations);
}

// Every tick lays the hands anew from the real clock: the dial patch and
// the hands' balls, the settings read and a random number drawn.
void tick(benchmark::State& state, Form1* form1, bool repaint) {
  startCounting();
  for (auto _ : state) {
    form1->Timer1Timer();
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
    form1->Timer2Timer();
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
    form1->Timer3Timer();
    repaintAfterStep(state, repaint);
    step = std::int16_t((step + 1) % 4);
  }
  reportCounts(state);
}

// A private runtime folder and settings folder, so the bench neither meets
// a saver running beside it nor reads the user's switches, and an offscreen
// screen of the size asked for.
std::string prepareEnvironment(const Screen& screen) {
  char folder[] = "/tmp/velmora-bench-XXXXXX";
  if (!mkdtemp(folder)) std::perror("mkdtemp");
  const std::string base = folder;
  const std::string config = base + "/screens.json";
  // The plugin takes the screen's size in logical pixels.
  std::ofstream(config) << "{\"screens\":[{\"name\":\"bench\",\"x\":0,\"y\":0,"
                        << "\"width\":" << screen.width / screen.pixelRatio
                        << ",\"height\":" << screen.height / screen.pixelRatio
                        << ",\"logicalDpi\":96,\"logicalBaseDpi\":96,\"dpr\":"
                        << screen.pixelRatio << "}]}\n";
  setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).c_str(), 1);
  setenv("XDG_RUNTIME_DIR", base.c_str(), 1);
  setenv("XDG_CONFIG_HOME", base.c_str(), 1);
  return base;
}

void registerCases(const Screen& screen, Form1* form1) {
  const std::string size = screen.name();
  benchmark::AddCustomContext("screen", size);
  for (bool repaint : {true, false}) {
    const std::string suffix = repaint ? "" : "/draw";
    benchmark::RegisterBenchmark(("Timer1Timer/" + size + suffix).c_str(),
                                 tick, form1, repaint);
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
int runAt(const Screen& screen, int argc, char** argv) {
  const std::string folder = prepareEnvironment(screen);
  static char programName[] = "velmora";
  static char saverArgument[] = "/s";
  static char* qtArgv[] = {programName, saverArgument, nullptr};
  static int qtArgc = 2;
  QtRuntime runtime(qtArgc, qtArgv);
  Program program(runtime);
  Form1* form1 = &program.form1();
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
    RepaintCounter counter;
    repaints = &counter;
    qApp->installEventFilter(&counter);
    registerCases(screen, form1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    QCoreApplication::exit(0);
  });
  const int status = runtime.run(program.description());
  std::filesystem::remove_all(folder);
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
  for (int i = 0; i < argc; ++i) {
    Screen screen;
    if (std::strncmp(argv[i], "--screen=", 9) == 0) {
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
    return velmora::runAt(screens[0], restCount, rest.data());
  if (screens.empty()) screens = velmora::kScreens;
  int status = 0;
  for (const Screen& screen : screens) {
    std::fflush(stdout);
    pid_t child = fork();
    if (child == 0) _exit(velmora::runAt(screen, restCount, rest.data()));
    int childStatus = 0;
    waitpid(child, &childStatus, 0);
    if (!WIFEXITED(childStatus) || WEXITSTATUS(childStatus) != 0) status = 1;
  }
  return status;
}
